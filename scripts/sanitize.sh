#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds readfile a second time with AddressSanitizer and
# UndefinedBehaviorSanitizer, in build-asan/ (or $ASAN_BUILD_DIR), and runs
# the whole test suite on that build. Any error a sanitizer finds fails the
# test that ran into it.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${ASAN_BUILD_DIR:-$here/build-asan}
# Warnings are errors in the normal build; GCC's flow analysis under the
# sanitizers warns about the standard library's own code, so not here.
BUILD_DIR=$build "$here/scripts/setup.sh" -DREADFILE_SANITIZE=ON -DREADFILE_WERROR=OFF -DREADFILE_BENCH=OFF
export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1:detect_stack_use_after_return=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$here/tests/support/lsan.supp:print_suppressions=0}
ctest --test-dir "$build" --output-on-failure -j"$(nproc)" --timeout 600
