#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Sets up, builds with warnings as errors and runs every test; then runs
# them again on a build with the address and undefined-behaviour sanitizers,
# and gives each fuzz target a short run.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${BUILD_DIR:-$here/build}
BUILD_DIR=$build "$here/scripts/setup.sh" -DREADFILE_WERROR=ON
ctest --test-dir "$build" --output-on-failure -j"$(nproc)" --timeout 300
"$here/scripts/sanitize.sh"
"$here/scripts/fuzz.sh" 12
