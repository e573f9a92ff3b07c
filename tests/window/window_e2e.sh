#!/bin/bash
# SPDX-License-Identifier: MIT
# readfile in its window under a private X server, driven by real key and
# mouse events, screen by screen against readfile-headless's pictures of the
# same keys (and taps);
# then the three ways out and their exit status, and the bell.
#
#   window_e2e.sh BIN_DIR PACKAGE_DIR
#
# BIN_DIR holds readfile, readfile-headless, window_shotcompare and
# window_closewindow. Exit 77 (skipped) while readfile-headless is not built.
set -u
bin=$1
package=$2
readfile=$bin/readfile
headless=$bin/readfile-headless
if [ ! -x "$headless" ] || [ ! -x "$readfile" ]; then
    echo "SKIP: readfile and readfile-headless are not built yet"
    exit 77
fi
source "$(dirname "$0")/xsession.sh"

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
    keep_work=1
}

# check NAME: after the keys pressed so far, the window comes to show what the
# harness shows for them. Fades and pictures take real time, the more on a
# busy machine, so the window is looked at until it matches or 15 s pass.
keys=()
check() {
    local name=$1 status
    "$headless" --dir "$package" --keys "${keys[*]}" --png "$work/$name.ref.png" \
        --attrs "$work/$name.attrs" --dac "$work/$name.dac"
    status=$?
    [ "$status" = 100 ] || fail "$name: the harness ended with $status instead of waiting for a key"
    for _ in $(seq 50); do
        sleep 0.3
        import -window "$wid" -depth 8 "PNG24:$work/$name.window.png" || continue
        if "$bin/window_shotcompare" "$work/$name.window.png" "$work/$name.ref.png" "$work/$name.attrs" \
            "$work/$name.dac" >"$work/$name.compare" 2>&1; then
            echo "ok: $name ($(head -n 1 "$work/$name.compare"))"
            return
        fi
    done
    fail "$name: the window differs from the harness"
    cat "$work/$name.compare"
}
step() {
    local name=$1
    shift
    press "$@"
    keys+=("$@")
    check "$name"
}

# expect_exit STATUS WHAT: readfile must end, with STATUS.
expect_exit() {
    local want=$1 what=$2 status
    for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    if kill -0 "$pid" 2>/dev/null; then
        fail "$what: readfile is still running"
        return
    fi
    wait "$pid"
    status=$?
    pid=
    if [ "$status" = "$want" ]; then echo "ok: $what, status $status"; else fail "$what: status $status, not $want"; fi
    if [ -s "$work/readfile.err" ]; then
        echo "readfile wrote on stderr:"
        cat "$work/readfile.err"
    fi
}

# window_size: the window's width and height, "W H".
window_size() {
    xwininfo -id "$wid" | awk '/Width:/ {w = $2} /Height:/ {h = $2} END {print w, h}'
}
# expect_size "W H" WHAT: the window comes to that size within 10 s.
expect_size() {
    for _ in $(seq 50); do
        [ "$(window_size)" = "$1" ] && { echo "ok: $2"; return; }
        sleep 0.2
    done
    fail "$2: the window is $(window_size), not $1"
}

# A whole visit: the splash, the intro page, the main menu with a highlight,
# a document after Page Down, the gallery and one of its pictures, and out.
start_readfile "$package"
check splash
# The window has the program's icon and a minimum size.
if xprop -id "$wid" _NET_WM_ICON | grep -q 'Icon (64 x 64)'; then echo "ok: a 64x64 icon"; else fail "no icon"; fi
if xprop -id "$wid" WM_NORMAL_HINTS | grep -q 'minimum size: 320 by 240'; then
    echo "ok: minimum size 320x240"
else
    fail "no minimum size of 320x240"
fi
step intro Enter
step menu Enter Down Down
# Any window size: the picture stays 4:3, centred.
xdotool windowsize "$wid" 1100 620
check menu-resized
# Full screen and back, with no window manager to help: the window covers
# the screen, then has its size again and the picture is laid out for it.
press alt+Return
expect_size "1280 1024" "full screen"
press alt+Return
expect_size "1100 620" "back from full screen"
check menu-after-full-screen
# A window larger than the screen is brought back to the screen's size, so
# that its picture costs no more memory than the screen's.
xdotool windowsize "$wid" 10000 10000
expect_size "1280 1024" "a huge window shrinks to the screen"
rss=$(awk '/VmHWM/ {print $2}' "/proc/$pid/status")
[ "$rss" -lt 102400 ] && echo "ok: peak memory ${rss} kB" || fail "peak memory ${rss} kB after a huge window"
xdotool windowsize "$wid" 1100 620
check menu-after-huge
step pager Down Enter PgDn
step gallery Esc Down Enter
step picture Down Enter
step gallery-again Space
press Esc Esc
expect_exit 0 "Escape from the main menu"

# The mouse: a click at the splash and at the intro page goes on, a click on
# a label opens its entry (the harness's tap:COL,ROW, 1-based cells), the
# wheel scrolls three lines a notch (button 5: down), a click on the lower
# half of a document pages down and a right click does nothing.
# click_cell COL ROW [BUTTON]: a click at the middle of that 1-based cell of
# the 4:3 picture, which fills the window at its first size.
click_cell() {
    local w h
    read -r w h < <(window_size)
    xdotool mousemove --window "$wid" $(((2 * $1 - 1) * w / 160)) $(((2 * $2 - 1) * h / 50)) click "${3:-1}"
}
start_readfile "$package"
keys=()
check splash-before-clicks
click_cell 40 12
keys+=(tap:40,12)
check click-at-splash
click_cell 70 3
keys+=(tap:70,3)
check click-at-intro
click_cell 25 13
keys+=(tap:25,13)
check click-on-a-label
click_cell 40 10 5
click_cell 40 10 5
keys+=(scroll:6)
check two-wheel-notches
click_cell 40 20
keys+=(tap:40,20)
check click-on-the-lower-half
click_cell 40 20 3
check right-click
press Esc Esc
expect_exit 0 "Escape after the mouse"

# Ctrl+C at the menu's key check ends the program.
start_readfile "$package"
press Enter
sleep 1
press Enter Down CtrlC
expect_exit 130 "Ctrl+C"

# So does closing the window.
start_readfile "$package"
sleep 0.5
"$bin/window_closewindow" "$wid"
expect_exit 130 "closing the window"

# SIGTERM ends it as a shell reports a termination: 143.
start_readfile "$package"
sleep 0.5
kill -TERM "$pid"
expect_exit 143 "SIGTERM"

# expect_message TEXT: readfile's stderr is that one line.
expect_message() {
    if [ "$(cat "$work/readfile.err")" = "$1" ]; then echo "ok: says '$1'"; else fail "stderr is not '$1'"; fi
}

# The window destroyed, or the connection cut, by another client: one plain
# line and status 69, no dump of Xlib's.
start_readfile "$package"
sleep 0.5
"$bin/window_closewindow" --destroy "$wid"
expect_exit 69 "the window destroyed by another client"
expect_message "readfile: the window went away"
start_readfile "$package"
sleep 0.5
"$bin/window_closewindow" --kill "$wid"
expect_exit 69 "the connection cut by another client"
expect_message "readfile: the display went away"

# The bell: a document with a BEL in it beeps through SDL audio, here SDL's
# disk driver, which writes what it plays to a file.
bells=$work/bells
mkdir "$bells"
cp "$package"/* "$bells"/
printf 'A line with a bell: \a\n' >"$bells/intro.txt"
start_readfile "$bells" SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/bell.raw"
press Enter
sleep 1
press Enter Down Enter
sleep 1
if [ -s "$work/bell.raw" ] && [ "$(tr -d '\0' <"$work/bell.raw" | wc -c)" -gt 0 ]; then
    echo "ok: the bell sounds"
else
    fail "the bell made no sound"
fi
press Esc Esc
expect_exit 0 "Escape after the bell"

# Last, as it ends this X server: the server killed under the window.
start_readfile "$package"
sleep 0.5
kill "$xvfb"
wait "$xvfb" 2>/dev/null
xvfb=
expect_exit 69 "the X server killed"
expect_message "readfile: the display went away"

if [ "$failures" -gt 0 ]; then
    echo "$failures failures"
    exit 1
fi
echo "all window checks passed"
