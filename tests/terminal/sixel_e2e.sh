#!/bin/bash
# SPDX-License-Identifier: MIT
# The splash picture as sixel graphics in a real xterm started as a VT340,
# under a private X server. xterm keeps its window size to itself, so the
# picture's size comes from the sixel geometry it reports: the picture must
# show at 4:3, centred to within a cell, and match the harness's picture of
# the same moment. The bytes the fade-in cost are printed.
#
# usage: sixel_e2e.sh READFILE READFILE_HEADLESS PACKAGE_DIR
set -u
readfile=$(realpath "$1") headless=$2 package=$(realpath "$3")
for bin in "$readfile" "$headless"; do
    [[ -x $bin ]] || { echo "SKIP: $bin is not built"; exit 77; }
done
for tool in xterm script convert compare; do
    command -v "$tool" >/dev/null || { echo "$tool is missing: scripts/deps.sh lists the packages the tests need"; exit 1; }
done
source "$(dirname "$0")/../window/xsession.sh"

cols=100 rows=30
# xterm's default font has 6x13 cells; its text area sits 2 pixels in.
cellw=6 cellh=13 border=2
"$headless" --dir "$package" --keys '' --png "$work/ref.png"
(cd "$package" && exec env TERM=xterm LANG=C.UTF-8 READFILE_FRONTEND=terminal \
    xterm -ti vt340 -geometry ${cols}x${rows} -T readfile-sixel \
    -e script -f -q -c "$readfile" "$work/wire") 2>"$work/xterm.err" &
pid=$!
wid=$(timeout 10 xdotool search --sync --name '^readfile-sixel$' | head -n 1)
[[ -n $wid ]] || { echo "FAIL: xterm opened no window"; cat "$work/xterm.err"; exit 1; }

ok=
for _ in $(seq 40); do
    sleep 0.3
    import -window "$wid" -depth 8 "PNG24:$work/shot.png" 2>/dev/null || continue
    # The picture: what differs from the black surround, inside xterm's
    # own border (framed in black, so that the trim measures from black).
    read -r w h x y < <(convert "$work/shot.png" -shave ${border}x${border} +repage -bordercolor black -border 1 \
        -fuzz 10% -format '%@' info: | tr 'x+' '  ')
    [[ -n ${y:-} ]] || continue
    x=$((x - 1 + border)) y=$((y - 1 + border))
    convert "$work/shot.png" -crop "${w}x${h}+${x}+${y}" +repage "$work/picture.png"
    # The harness's picture scaled as the image is, each pixel from the
    # picture pixel under its centre.
    convert "$work/ref.png" -filter point -resize "${w}x${h}!" "$work/ref.scaled.png"
    error=$(compare -metric RMSE "$work/picture.png" "$work/ref.scaled.png" null: 2>&1 | sed -E 's/.*\((.*)\)/\1/')
    # Matching, at 4:3 (to a pixel), centred to within a cell across and,
    # with the bottom row kept free, down.
    left=$((x - border)) right=$((cols * cellw - left - w))
    top=$((y - border)) bottom=$((rows * cellh - top - h))
    if awk -v e="$error" 'BEGIN { exit !(e < 0.02) }' && ((${w} * 3 / 4 - h <= 1 && h - ${w} * 3 / 4 <= 1)) &&
        ((left - right <= cellw && right - left <= cellw && bottom - top <= 2 * cellh && top <= bottom)); then
        ok=1
        break
    fi
done
bytes=$(stat -c %s "$work/wire")
echo "picture ${w:-?}x${h:-?} at +${left:-?}+${top:-?} in $((cols * cellw))x$((rows * cellh)), RMSE ${error:-?} against the harness;" \
     "$bytes bytes sent up to the end of the fade-in"
xdotool windowfocus --sync "$wid" 2>/dev/null
for _ in 1 2 3; do xdotool key Escape; sleep 0.5; done  # the splash, the intro page, the main menu
for _ in $(seq 40); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$pid" 2>/dev/null; then echo "FAIL: readfile did not end on Escape"; exit 1; fi
[[ -n $ok ]] || { echo "FAIL: the picture in xterm is not the harness's, at 4:3 and centred"; keep_work=1; exit 1; }
echo "ok: sixel picture in xterm"
