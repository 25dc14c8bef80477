#!/usr/bin/env bash
# Installs the Debian packages the build needs; does nothing when all are there.
set -euo pipefail
packages=(g++ cmake ninja-build git pkg-config ca-certificates libgtest-dev libgmock-dev
  libbenchmark-dev libsqlite3-dev nlohmann-json3-dev libcurl4-openssl-dev libprotobuf-dev
  protobuf-compiler libcpp-httplib-dev librecast-dev ccache clang-format)
missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "deps.sh: installing ${missing[*]}"
  apt-get update
  DEBIAN_FRONTEND=noninteractive apt-get install -y "${missing[@]}"
fi
