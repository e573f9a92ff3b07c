#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Sets up, builds and makes the Debian package of readfile, then checks it
# with lintian:
#   scripts/package.sh        -> build/packages/readfile_VERSION_ARCH.deb
# Install it with: sudo apt install ./build/packages/readfile_*.deb
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${BUILD_DIR:-$here/build}
BUILD_DIR=$build "$here/scripts/setup.sh"
(cd "$build" && cpack -G DEB -B "$build/packages")
deb=$(ls -t "$build"/packages/readfile_*.deb | head -n 1)
lintian --fail-on error "$deb"
echo "$deb"
