#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The programmer's examples of vgl/README.md: hello, the same program as the
# page shows, run on the headless machine as built in the tree; then both
# examples built as a project outside the tree against the library installed
# to a scratch prefix with cmake --install, hello run the same way, and the
# tour run headless, in a terminal (tmux) and in a window (Xvfb).
#   example_test.sh BUILD_DIR SOURCE_DIR IN_TREE_EXAMPLE [LINKER_FLAGS]
set -u
build=$1
source_dir=$2
in_tree=$3
linker_flags=${4:-}
source "$(dirname "$0")/../support/check.sh"

# The program on the page is the one that is built (but for the tree's own
# licence line, which a program of one's own need not carry).
page_program() { awk '/^```cpp$/ { on = 1; next } /^```$/ { on = 0 } on' "$source_dir/vgl/README.md"; }
check "vgl/README.md shows vgl/example/hello.cpp" \
  diff <(page_program) <(grep -v 'SPDX-License-Identifier' "$source_dir/vgl/example/hello.cpp")

# Row y of the picture is colour y; the fade-in ends at 31/32 of grey y / 4;
# a key ends it, after the fade-out, in text mode with status 0.
runs_as_shown() {  # runs_as_shown <what> <program>
  "$2" --keys Space --vram "$work/vram" --log "$work/log" >/dev/null 2>&1
  check "$1: ends with status 0" [ $? = 0 ]
  check "$1: row 150 is colour 150" [ "$(od -An -tu1 -j $((150 * 320 + 7)) -N 1 "$work/vram" | tr -d ' ')" = 150 ]
  check "$1: 32 steps in, 32 out, one black load first" [ "$(grep -c ' dac 0 256 ' "$work/log")" = 65 ]
  # Step 31 of the fade-in: register 150 (grey 37) at 37 * 31 / 32 = 35.
  local step31
  step31=$(grep ' dac 0 256 ' "$work/log" | sed -n 33p | awk '{ print $5 }')
  check "$1: the last step of the fade-in" [ "${step31:$((150 * 6)):6}" = 232323 ]
  check "$1: back in text mode" [ "$(tail -n 2 "$work/log" | head -n 1 | cut -d' ' -f2-)" = "mode 3" ]
}
runs_as_shown "in the tree" "$in_tree"

prefix=$work/prefix
if cmake --install "$build" --prefix "$prefix" --component vgl >"$work/install.out" 2>&1; then
  check "the package's config is installed" test -f "$prefix/lib/cmake/readfile/readfileConfig.cmake"
  # No two of its archives define the same symbol, but for the entries'
  # main: a program links one entry.
  dupes=$(for a in "$prefix"/lib/*.a; do
            nm --defined-only "$a" 2>/dev/null | awk -v lib="${a##*/}" '$2 ~ /^[TDRB]$/ { print $3, lib }' | sort -u
          done | awk '{ n[$1]++ } END { for (s in n) if (n[s] > 1 && s != "main") print s }')
  check "no symbol is defined by two of the package's archives: ${dupes//$'\n'/ }" [ -z "$dupes" ]
  if cmake -S "$source_dir/vgl/example" -B "$work/hello" -DCMAKE_PREFIX_PATH="$prefix" \
       -DCMAKE_EXE_LINKER_FLAGS="$linker_flags" >"$work/hello.out" 2>&1 &&
     cmake --build "$work/hello" >>"$work/hello.out" 2>&1; then
    runs_as_shown "outside the tree" "$work/hello/hello"
    source "$(dirname "$0")/tour_checks.sh"
    tour_checks "$work/hello"
  else
    cat "$work/hello.out"
    check "the example builds against the installed package" false
  fi
else
  cat "$work/install.out"
  check "cmake --install of the vgl component" false
fi

if [ "$fails" -ne 0 ]; then
  echo "$fails check(s) failed"
  exit 1
fi
echo "all example checks passed"
