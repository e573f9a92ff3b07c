#!/bin/bash
# SPDX-License-Identifier: MIT
# The terminal front end against a terminal that answers its start-up
# queries with hostile or absurd numbers, or is absurdly large, played on a
# pseudo-terminal: through the splash, the intro page and out, the program
# must end normally, with bounded memory and bounded output.
#
# usage: answers.sh READFILE PACKAGE_DIR
set -u
readfile=$(realpath "$1") package=$2
[[ -x $readfile ]] || { echo "SKIP: $readfile is not built"; exit 77; }
here=$(cd "$(dirname "$0")" && pwd)
cd "$package" || exit 1
export TERM=xterm-256color LANG=C.UTF-8 LC_ALL=C.UTF-8
unset COLORTERM DISPLAY WAYLAND_DISPLAY

failures=0
sixel='\x1b[c=\x1b[?62;4;22c'
# what | terminal size | answers (playterm options)
cases=(
  "window of 9999999x9999999 pixels|80x25|--answer $sixel --answer \x1b[14t=\x1b[4;9999999;9999999t"
  "window of 20000x30000 pixels|80x25|--answer $sixel --answer \x1b[14t=\x1b[4;30000;20000t"
  "an 8K window|80x25|--answer $sixel --answer \x1b[14t=\x1b[4;4320;7680t"
  "sixel geometry of 9999999x9999999|80x25|--answer $sixel --answer \x1b[?2;1;0S=\x1b[?2;0;9999999;9999999S"
  "kitty graphics in an 8K window|80x25|--answer \x1b_Gi=31=\x1b_Gi=31;OK\x1b\\\\ --answer \x1b[14t=\x1b[4;4320;7680t"
  "a 3000x1000 terminal|3000x1000|"
  "a 3000x1000 sixel terminal with 8K pixels|3000x1000|--answer $sixel --answer \x1b[14t=\x1b[4;4320;7680t"
)
for c in "${cases[@]}"; do
  IFS='|' read -r what size answers <<<"$c"
  # shellcheck disable=SC2086  # the answers are separate options
  got=$(python3 "$here/playterm.py" --size "$size" --timeout 30 $answers --key ' ' --key ' ' --key '\x1b' -- \
        env READFILE_FRONTEND=terminal "$readfile")
  read -r bytes rss status < <(sed -E 's/bytes=([0-9]+) steps=[^ ]* rss_kb=([0-9]+) status=(.*)/\1 \2 \3/' <<<"$got")
  echo "$what: $got"
  [[ $status == 0 ]] || { echo "FAIL: $what: exit status $status"; failures=$((failures + 1)); }
  ((rss < 64 * 1024)) || { echo "FAIL: $what: peak RSS $rss KB"; failures=$((failures + 1)); }
  ((bytes < 4 * 1024 * 1024)) || { echo "FAIL: $what: $bytes bytes of output"; failures=$((failures + 1)); }
done
# Where erasing does not paint the background (xterm-16color has no bce),
# huge terminals cost the bytes of a terminal that just holds the largest
# half-block picture (320x121), and the memory of 80x25, each with a margin.
run16() {
  python3 "$here/playterm.py" --size "$1" --timeout 60 --key ' ' --key ' ' --key '\x1b' -- \
    env READFILE_FRONTEND=terminal TERM=xterm-16color "$readfile" |
    sed -E 's/bytes=([0-9]+) steps=[^ ]* rss_kb=([0-9]+) status=(.*)/\1 \2 \3/'
}
read -r _ base_rss _ < <(run16 80x25)
read -r base_bytes _ _ < <(run16 320x121)
echo "xterm-16color: peak RSS $base_rss KB at 80x25, $base_bytes bytes at 320x121"
for size in 3000x1500 65535x65535; do
  read -r bytes rss status < <(run16 "$size")
  echo "xterm-16color at $size: $bytes bytes, peak RSS $rss KB, status $status"
  [[ $status == 0 ]] || { echo "FAIL: xterm-16color at $size: exit status $status"; failures=$((failures + 1)); }
  ((2 * bytes <= 3 * base_bytes)) || { echo "FAIL: xterm-16color at $size: $bytes bytes"; failures=$((failures + 1)); }
  ((rss < base_rss + 16 * 1024)) || { echo "FAIL: xterm-16color at $size: peak RSS $rss KB"; failures=$((failures + 1)); }
done
((failures == 0)) && echo "all answers bounded"
exit $((failures > 0))
