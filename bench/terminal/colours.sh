#!/bin/bash
# SPDX-License-Identifier: MIT
# The colour error of the terminal's half-block pictures for each picture of
# the package, in each colour depth, at 80x25 and 160x50 (or the sizes given).
#
# usage: colours.sh [COLSxROWS ...]   (the build: $BUILD_DIR or build/)
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
bench=${BUILD_DIR:-$root/build}/bin/bench_colours
[[ -x $bench ]] || { echo "no bench_colours at $bench (build it)"; exit 1; }
exec "$bench" "$root/package" "$@"
