#!/bin/bash
# SPDX-License-Identifier: MIT
# What the window costs, measured under a private X server:
#  - CPU of readfile (and of the X server) over 10 s with the main menu up;
#  - key-to-present latency over 200 keys in the pager (READFILE_LATENCY_LOG:
#    from the key event reaching readfile to the end of the next present);
#  - how long the exit fade takes in real time;
#  - the renderer's frame time (bench_render).
#
#   measure.sh BIN_DIR PACKAGE_DIR
set -u
bin=$1
package=$2
readfile=$bin/readfile
source "$(dirname "$0")/xsession.sh"

cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
hz=$(getconf CLK_TCK)

start_readfile "$package" READFILE_LATENCY_LOG="$work/latency.log"
press Enter
sleep 1
press Enter Down
sleep 2
a=$(cpu_ticks "$pid") xa=$(cpu_ticks "$xvfb")
sleep 10
b=$(cpu_ticks "$pid") xb=$(cpu_ticks "$xvfb")
awk -v t=$((b - a)) -v x=$((xb - xa)) -v hz="$hz" \
    'BEGIN { printf "idle menu, 10 s: readfile %.2f%% of one core, X server %.2f%%\n", 100 * t / hz / 10, 100 * x / hz / 10 }'

# The pager on the timeline; Down and Up alternate so that every key changes the screen.
press Down Enter
sleep 1
: >"$work/latency.log"
for _ in $(seq 100); do xdotool key --delay 40 Down Up; done
sleep 1
sort -n "$work/latency.log" | awk '{ v[NR] = $1 } END {
    if (NR == 0) { print "no latency samples"; exit 1 }
    i50 = int(0.50 * NR + 0.5); i99 = int(0.99 * NR + 0.5); if (i50 < 1) i50 = 1; if (i99 < 1) i99 = 1
    printf "key to present over %d keys: p50 %.1f ms, p99 %.1f ms, max %.1f ms\n", NR, v[i50] / 1000, v[i99] / 1000, v[NR] / 1000
}'
# The fade at exit runs on the retrace clock: 32 frames.
press Esc
sleep 1
start=$(date +%s%N)
press Esc
while kill -0 "$pid" 2>/dev/null; do sleep 0.005; done
end=$(date +%s%N)
pid=
echo "Escape to exit (the 32-frame fade, 457 ms at 70.086 Hz, and the key's way in): $(((end - start) / 1000000)) ms"

if [ -x "$bin/bench_render" ]; then
    "$bin/bench_render" --benchmark_min_time=0.5 2>/dev/null | grep BM_
fi
