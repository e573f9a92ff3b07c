#!/bin/bash
# SPDX-License-Identifier: MIT
# The mouse in a real xterm under a private X server: xterm's own reports of
# a real click reach the program, which opens the label clicked on, and the
# wheel scrolls the document; after the program ends the shell has the
# mouse no more (xterm's reports switched off).
#
# usage: xterm_mouse.sh READFILE READFILE_HEADLESS PACKAGE_DIR
set -u
readfile=$(realpath "$1") headless=$2 package=$(realpath "$3")
for bin in "$readfile" "$headless"; do
    [[ -x $bin ]] || { echo "SKIP: $bin is not built"; exit 77; }
done
for tool in xterm script; do
    command -v "$tool" >/dev/null || { echo "$tool is missing: scripts/deps.sh lists the packages the tests need"; exit 1; }
done
source "$(dirname "$0")/../window/xsession.sh"

# xterm's default font has 6x13 cells; its text area sits 2 pixels in.
cellw=6 cellh=13 border=2
# After the program, the shell reads for a second: a click then would show
# as bytes in its file.
(cd "$package" && exec env TERM=xterm LANG=C.UTF-8 READFILE_FRONTEND=terminal \
    xterm -geometry 80x25 -T readfile-mouse \
    -e script -f -q -c "$readfile; echo status \$? > '$work/status'; stty -icanon -echo; timeout --foreground 2 cat > '$work/after'" "$work/wire") \
    2>"$work/xterm.err" &
pid=$!
wid=$(timeout 10 xdotool search --sync --name '^readfile-mouse$' | head -n 1)
[[ -n $wid ]] || { echo "FAIL: xterm opened no window"; cat "$work/xterm.err"; exit 1; }
xdotool windowfocus --sync "$wid" 2>/dev/null
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); keep_work=1; }

# click COL ROW [BUTTON]: at the middle of that 1-based cell.
click() {
    xdotool mousemove --window "$wid" $((border + (2 * $1 - 1) * cellw / 2)) $((border + (2 * $2 - 1) * cellh / 2)) \
        click "${3:-1}"
    sleep 0.8
}
# The wire since byte $1 shows `text` within a few seconds.
shows() {
    for _ in $(seq 30); do
        tail -c +"$1" "$work/wire" | grep -qa -- "$2" && return 0
        sleep 0.2
    done
    return 1
}

sleep 1.5
click 40 12  # the splash
click 40 12  # the intro page
shows 1 "Picture Gallery" || fail "no main menu after two clicks"
# The longest run of text on the page's last row after the harness's KEYS:
# the screen writer sends a row that scrolls in whole.
lastText() {
    "$headless" --dir "$package" --keys "$*" --text /dev/stdout | grep -v '^ *$' | tail -1 |
        sed -E 's/  +/\n/g' | awk '{ if (length($0) > length(best)) best = $0 } END { print best }'
}
from=$(($(stat -c %s "$work/wire") + 1))
click 25 13  # "III)  Timeline, 1872 to 1990"
shows "$from" "$(lastText Enter Enter tap:25,13)" || fail "a click on a label did not open its entry"
from=$(($(stat -c %s "$work/wire") + 1))
click 40 10 5
shows "$from" "$(lastText Enter Enter tap:25,13 scroll:3)" || fail "a notch of the wheel did not scroll three lines"
xdotool key Escape
sleep 0.5
xdotool key Escape
for _ in $(seq 30); do [[ -s $work/status ]] && break; sleep 0.1; done
[[ $(cat "$work/status" 2>/dev/null) == "status 0" ]] || fail "the program did not end with 0: $(cat "$work/status" 2>/dev/null)"
click 40 12
click 40 12 5
for _ in $(seq 40); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
[[ -s $work/after ]] && fail "mouse reports reached the shell: $(od -c "$work/after" | head -3)"

if ((failures)); then
    echo "$failures failed"
    exit 1
fi
echo "ok: the mouse in xterm"
