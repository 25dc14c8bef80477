#!/usr/bin/env bash
# Installs what is missing, checks the generated content and the layout of the
# sources, builds with the sanitizers and runs every test;
# then builds the release preset and runs each benchmark once, briefly (a smoke
# run: no figure is judged); then, when clang is there, builds the fuzz preset
# and runs each fuzz target for FUZZ_SECONDS (30) after its saved crash inputs.
# SCHOOL_JOBS caps the build and test parallelism (all cores by default).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="${SCHOOL_JOBS:-$(nproc)}"
launcher=()
if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi

bash scripts/deps.sh
bash scripts/check_content.sh
bash scripts/check_format.sh

cmake --preset asan "${launcher[@]}"
cmake --build --preset asan -j "$jobs"
ctest --preset asan -j "$jobs"

cmake --preset release "${launcher[@]}"
cmake --build --preset release -j "$jobs"
for bench in build/release/bench/bench_*; do
  [ -x "$bench" ] || continue
  log="build/release/${bench##*/}.log"
  if ! "$bench" --benchmark_min_time=0.001 >"$log" 2>&1; then
    cat "$log"
    echo "test.sh: ${bench##*/} failed" >&2
    exit 1
  fi
  echo "${bench##*/}: ran"
done

if command -v clang++ >/dev/null; then
  SCHOOL_JOBS="$jobs" bash scripts/fuzz.sh "${FUZZ_SECONDS:-30}"
else
  echo "test.sh: no clang++, the fuzz targets are not built"
fi
