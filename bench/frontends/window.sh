#!/bin/bash
# SPDX-License-Identifier: MIT
# The window front end at rest and under keys, in a private X server:
# wake-ups a second at the idle main menu (context switches of all its
# threads), while the cursor blinks and over SECONDS once the rest holds it
# steady, and key to the end of the next present (p50, p99,
# from READFILE_LATENCY_LOG) for Down and Up alternating in a document, then
# the same for wheel notches and for clicks on the page's halves.
#
# usage: window.sh READFILE PACKAGE_DIR [SECONDS] [KEYS]
set -u
readfile=$1 package=$2 seconds=${3:-20} keys=${4:-200}
source "$(dirname "$0")/../../tests/window/xsession.sh"

switches() {
    cat /proc/"$1"/task/*/status | awk '/ctxt_switches/ { n += $2 } END { print n }'
}

rate() { awk -v n="$1" -v s="$2" -v what="$3" 'BEGIN { printf "window, idle main menu, %s: %.1f wake-ups a second over %.0f s\n", what, n / s, s }'; }

start_readfile "$package" READFILE_LATENCY_LOG="$work/latency.log"
press Space
sleep 1.5
press Space
# While the cursor blinks (the first 10 s of rest), then once it is held
# steady: the figure of an idle menu.
sleep 3
a=$(switches "$pid")
sleep 7
b=$(switches "$pid")
rate $((b - a)) 7 "cursor blinking"
sleep 2
b=$(switches "$pid")
sleep "$seconds"
c=$(switches "$pid")
rate $((c - b)) "$seconds" "cursor held"

press Down Enter
sleep 2
: >"$work/latency.log"
for _ in $(seq $((keys / 2))); do xdotool key --delay 40 Down Up; done
sleep 1
# latency WHAT: the figures of the log so far, which is then emptied.
latency() {
    sort -n "$work/latency.log" | awk -v what="$1" '{ v[NR] = $1 } END {
        if (NR == 0) { print "window: no latency samples"; exit 1 }
        i50 = int(0.50 * NR); i99 = int(0.99 * NR); if (i50 < 1) i50 = 1; if (i99 < 1) i99 = 1
        printf "window, %s to present over %d: p50 %.2f ms, p99 %.2f ms\n", what, NR, v[i50] / 1000, v[i99] / 1000
    }'
    : >"$work/latency.log"
}
latency "key"
# The pointer's path to the same keys: wheel notches down and up (three
# lines each), then clicks on the lower and the upper half (PgDn, PgUp).
read -r w h < <(xwininfo -id "$wid" | awk '/Width:/ {w = $2} /Height:/ {h = $2} END {print w, h}')
for _ in $(seq $((keys / 2))); do
    xdotool mousemove --window "$wid" $((w / 2)) $((h / 2)) click 5 sleep 0.04 click 4 sleep 0.04
done
sleep 1
latency "wheel notch"
for _ in $(seq $((keys / 2))); do
    xdotool mousemove --window "$wid" $((w / 2)) $((h * 3 / 4)) click 1 sleep 0.04 \
        mousemove --window "$wid" $((w / 2)) $((h / 4)) click 1 sleep 0.04
done
sleep 1
latency "click"
