#!/usr/bin/env bash
# Checks that every C++ file in the repository is laid out as .clang-format
# says; lists the files that are not and fails. Changes nothing: to lay a file
# out, run clang-format -i on it.
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v clang-format >/dev/null; then
  echo "check_format.sh: clang-format is not installed" >&2
  exit 2
fi
status=0
while IFS= read -r file; do
  if ! clang-format --dry-run --Werror "$file" >/dev/null 2>&1; then
    echo "$file"
    status=1
  fi
done < <(git ls-files '*.cpp' '*.h')
if [ "$status" -ne 0 ]; then echo "check_format.sh: the files above differ from .clang-format" >&2; fi
exit "$status"
