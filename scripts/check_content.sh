#!/usr/bin/env bash
# Reruns the content generator into a scratch folder and fails when its checks
# fail or the committed tables, system configuration, floor slot lists and
# templates, generated panel and character templates, manifest or economy table
# (docs/ECONOMY.md) differ from it; a committed file the generator no longer makes
# counts as a difference (under the wholly generated folders).
set -euo pipefail
cd "$(dirname "$0")/.."
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
python3 tools/gen_content.py --out "$scratch" --docs "$scratch/docs"
status=0
for path in AssetsPackage/Excels AssetsPackage/Maps manifest.json; do
  if ! diff -r -q "$scratch/$path" "assets/$path"; then
    status=1
  fi
done
if ! diff -q "$scratch/docs/ECONOMY.md" docs/ECONOMY.md; then
  status=1
fi
# generated panel and character templates live among hand-made ones: compare each
while IFS= read -r -d '' file; do
  rel="${file#"$scratch"/}"
  if ! cmp -s "$file" "assets/$rel"; then
    echo "differs: assets/$rel" >&2
    status=1
  fi
done < <(find "$scratch/AssetsPackage" -type f -not -path "*/Excels/*" -not -path "*/Maps/*" -print0)
if [ "$status" -ne 0 ]; then
  echo "content is stale: run python3 tools/gen_content.py and commit assets/" >&2
fi
exit "$status"
