#!/usr/bin/env bash
# Installs what the build needs (as root; otherwise prints the apt-get line
# to run), then configures and builds readfile into build/ (or $BUILD_DIR).
# Extra arguments go to cmake's configure step. READFILE_TARGETS="T ..."
# builds only those targets (and what they need) instead of everything.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$here/scripts/deps.sh"

missing=()
for pkg in "${READFILE_DEPS[@]}"; do
  dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
done
if ((${#missing[@]})); then
  if [[ $(id -u) -eq 0 ]]; then
    export DEBIAN_FRONTEND=noninteractive
    apt-get install -y --no-install-recommends "${missing[@]}" ||
      { apt-get update && apt-get install -y --no-install-recommends "${missing[@]}"; }
  else
    echo "readfile needs these Debian packages; install them with:" >&2
    echo "  sudo apt-get install -y --no-install-recommends ${missing[*]}" >&2
    exit 1
  fi
fi

build=${BUILD_DIR:-$here/build}
cmake -S "$here" -B "$build" "$@" >/dev/null
targets=()
for t in ${READFILE_TARGETS:-}; do targets+=(--target "$t"); done
cmake --build "$build" -j"$(nproc)" "${targets[@]}"
