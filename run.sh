#!/usr/bin/env bash
# Installs what is missing, builds and starts the game. Options go to `school`.
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/deps.sh
cmake --preset dev >/dev/null
cmake --build --preset dev --target school
exec ./build/dev/school "$@"
