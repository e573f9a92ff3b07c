#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Sets up, builds the reader alone (not the tests and benchmarks) and starts
# it on the bundled package, or on the package folder given.
#   scripts/run.sh [--frontend window|terminal] [PACKAGE_DIR]
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
READFILE_TARGETS=readfile "$here/scripts/setup.sh"
exec "${BUILD_DIR:-$here/build}/bin/readfile" "$@"
