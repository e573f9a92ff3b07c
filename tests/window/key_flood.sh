#!/bin/bash
# SPDX-License-Identifier: MIT
# A flood of keys at the window's gallery: memory stays bounded, and Ctrl+C
# ends the program (status 130) at once although the keyboard buffer is
# full of Enter ahead of it.
#
#   key_flood.sh BIN_DIR PACKAGE_DIR
set -u
bin=$1 package=$2
readfile=$bin/readfile
[ -x "$readfile" ] || { echo "SKIP: readfile is not built yet"; exit 77; }
source "$(dirname "$0")/xsession.sh"

start_readfile "$package"
press Space
sleep 1.5
press Space
sleep 1.5
press Down Down Down Down Enter
sleep 1
xdotool key --delay 0 $(printf 'Return %.0s' $(seq 1500))
xdotool key ctrl+c
status=
for _ in $(seq 100); do
    kill -0 "$pid" 2>/dev/null || { wait "$pid"; status=$?; break; }
    rss=$(awk '/VmHWM/ { print $2 }' /proc/"$pid"/status 2>/dev/null)
    sleep 0.05
done
pid_was=$pid
pid=
if [ "$status" != 130 ]; then
    echo "FAIL: Ctrl+C behind a flood of keys: ${status:-still running after 5 s}"
    kill "$pid_was" 2>/dev/null
    exit 1
fi
if [ "${rss:-0}" -gt 131072 ]; then
    echo "FAIL: peak RSS $((rss / 1024)) MB under a flood of keys"
    exit 1
fi
echo "window key flood: Ctrl+C acted, peak RSS $((${rss:-0} / 1024)) MB"
