#!/usr/bin/env bash
# Installs what is missing, builds with the sanitizers and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
bash scripts/check_content.sh
cmake --preset asan
cmake --build --preset asan
ctest --preset asan -j "$(nproc)"
