#!/bin/bash
# SPDX-License-Identifier: MIT
# Bells on the wire: a document whose lines hold many 07h bytes rings the
# bell once per screen drawn (bells rung within a frame merge into one),
# not once per byte; and a screen without them rings none.
#
# usage: bells.sh READFILE PACKAGE_DIR
set -eu
readfile=$(realpath "$1") package=$2
here=$(cd "$(dirname "$0")" && pwd)
ptyrun=$here/../../bench/terminal/ptyrun.py
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cp -r "$package" "$work/package"
bells=$(printf '\a%.0s' $(seq 70))
for i in $(seq 1 60); do
    if ((i % 20 == 3)); then printf 'ring %s\r\n' "$bells"; else printf 'line %d\r\n' "$i"; fi
done > "$work/package/intro.txt"

# Splash, intro page, main menu, entry I, the document, a page down (a
# screen with bells), a line down onto a line without them.
(cd "$work/package" && TERM=xterm-256color LANG=C.UTF-8 LC_ALL=C.UTF-8 PTYRUN_DUMP="$work/step" \
    READFILE_FRONTEND=terminal python3 "$ptyrun" 80 25 400 '\r' '\r' '\x1b[B' '\r' '\x1b[6~' '\x1b[A' -- "$readfile") >/dev/null
count() { tr -cd '\a' < "$work/step.$1" | wc -c; }
failures=0
for want in 4:1 5:1 6:0; do
    n=$(count "${want%:*}")
    [[ $n == "${want#*:}" ]] || { echo "FAIL: step ${want%:*} sent $n bells, wanted ${want#*:}"; failures=1; }
done
((failures)) || echo "bells: all passed"
exit $failures
