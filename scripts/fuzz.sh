#!/usr/bin/env bash
# Builds the fuzz preset (clang, libFuzzer, ASan, UBSan) and runs every target:
# first each saved crash input of tests/fuzz/crashes/<target>/ once, as a
# regression case, then SECONDS of fuzzing from a corpus seeded with the
# shipped content and tests/fuzz/seeds/<target>/.
#
#   bash scripts/fuzz.sh [SECONDS] [TARGET...]     (30 s each, every target by default)
#   FUZZ_WORKERS=2 bash scripts/fuzz.sh 600 csv    (parallel workers of one target)
#
# The corpora grow in build/fuzz/corpus/<target>; a new crash is written to
# build/fuzz/artifacts/<target>/ and fails the run: copy it into
# tests/fuzz/crashes/<target>/ with the fix so that it stays a regression case.
# The last line per target gives its executions and crashes.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-30}"
shift || true
workers="${FUZZ_WORKERS:-1}"
build=build/fuzz
launcher=()
if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
cmake --preset fuzz "${launcher[@]}" >/dev/null
cmake --build --preset fuzz -j "${SCHOOL_JOBS:-$(nproc)}"

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for bin in "$build"/tests/fuzz/fuzz_*; do [ -x "$bin" ] && targets+=("${bin##*/fuzz_}"); done
fi

# Seeds from the shipped content, written again each run (they are cheap).
seed() {
  local target=$1 dir=$build/corpus/$1
  mkdir -p "$dir"
  if [ -d "tests/fuzz/seeds/$target" ]; then cp -f tests/fuzz/seeds/"$target"/* "$dir"/; fi
  case "$target" in
    csv)
      for f in assets/AssetsPackage/Excels/*.csv; do
        name=$(basename "$f" .csv)
        { printf '%s\n' "$name"; cat "$f"; } >"$dir/shipped-$name"
      done ;;
    template)
      find assets/AssetsPackage/GUI assets/AssetsPackage/Scenes assets/AssetsPackage/Charactors \
        assets/AssetsPackage/Effect -name '*.json' | while read -r f; do
        { printf '\x00'; cat "$f"; } >"$dir/shipped-$(echo "$f" | tr '/' '_')"
      done
      { printf '\x01'; cat assets/manifest.json; } >"$dir/shipped-manifest" ;;
    settings)
      cp -f assets/AssetsPackage/settings.json "$dir/shipped-settings" ;;
  esac
}

status=0
for target in "${targets[@]}"; do
  bin=$build/tests/fuzz/fuzz_$target
  if [ ! -x "$bin" ]; then echo "fuzz.sh: no target $target" >&2; exit 2; fi
  crashes=(tests/fuzz/crashes/"$target"/*)
  if [ -e "${crashes[0]}" ]; then
    echo "== $target: ${#crashes[@]} saved crash inputs"
    if ! "$bin" -runs=1 "${crashes[@]}" >"$build/fuzz-$target-regressions.log" 2>&1; then
      echo "fuzz.sh: $target fails on a saved crash input (see $build/fuzz-$target-regressions.log)" >&2
      status=1
    fi
  fi
  seed "$target"
  artifacts=$build/artifacts/$target
  mkdir -p "$artifacts"
  log=$build/fuzz-$target.log
  count() { find "$artifacts" -type f \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' -o -name 'oom-*' \) | wc -l; }
  before=$(count)
  echo "== $target: ${seconds} s"
  rc=0
  # -rss_limit_mb: ASan's shadow counts; -max_len keeps the large shipped tables as seeds without
  # making every mutation that long.
  if [ "$workers" -gt 1 ]; then
    "$bin" -max_total_time="$seconds" -max_len=65536 -rss_limit_mb=4096 -print_final_stats=1 \
      -artifact_prefix="$artifacts/" -jobs="$workers" -workers="$workers" "$build/corpus/$target" >"$log" 2>&1 || rc=$?
    cat fuzz-*.log >>"$log" 2>/dev/null && rm -f fuzz-*.log
  else
    "$bin" -max_total_time="$seconds" -max_len=65536 -rss_limit_mb=4096 -print_final_stats=1 \
      -artifact_prefix="$artifacts/" "$build/corpus/$target" >"$log" 2>&1 || rc=$?
  fi
  execs=$(grep -o 'stat::number_of_executed_units: [0-9]*' "$log" | awk '{s += $2} END {print s + 0}')
  found=$(($(count) - before))
  echo "$target: $execs executions, $found crashes (exit $rc; log $log)"
  if [ "$rc" -ne 0 ] || [ "$found" -ne 0 ]; then status=1; fi
done
exit "$status"
