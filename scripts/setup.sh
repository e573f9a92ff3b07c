#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what the build needs (as root; otherwise prints the apt-get line
# to run), then configures and builds readfile into build/ (or $BUILD_DIR).
# Extra arguments go to cmake's configure step. READFILE_TARGETS="T ..."
# builds only those targets (and what they need) instead of everything.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$here/scripts/deps.sh"

readfile_install_missing "${READFILE_DEPS[@]}"

build=${BUILD_DIR:-$here/build}
cmake -S "$here" -B "$build" "$@" >/dev/null
targets=()
for t in ${READFILE_TARGETS:-}; do targets+=(--target "$t"); done
cmake --build "$build" -j"$(nproc)" "${targets[@]}"
