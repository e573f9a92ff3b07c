# SPDX-License-Identifier: MIT
# Shared by the window scripts: a private X server, readfile in it, and key
# presses by the harness's key names. Source it; it sets $work, $DISPLAY,
# $pid (readfile) and $wid (its window), and cleans up on exit.

for tool in Xvfb xdotool import; do
    if ! command -v "$tool" >/dev/null; then
        echo "$tool is missing: scripts/deps.sh lists the packages the window tests need" >&2
        exit 1
    fi
done

work=$(mktemp -d)
pid=
xvfb=

cleanup() {
    [ -n "$pid" ] && kill "$pid" 2>/dev/null
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
    wait 2>/dev/null
    if [ -n "${keep_work:-}" ]; then echo "files kept in $work" >&2; else rm -rf "$work"; fi
}
trap cleanup EXIT

# Xvfb picks a free display and writes its number to fd 3.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
for _ in $(seq 200); do [ -s "$work/display" ] && break; sleep 0.05; done
if [ ! -s "$work/display" ]; then
    echo "Xvfb did not start:" >&2
    cat "$work/xvfb.log" >&2
    exit 1
fi
export DISPLAY=":$(head -n 1 "$work/display")"
unset WAYLAND_DISPLAY

# start_readfile DIR [VAR=VALUE...]: runs readfile in DIR with the window
# front end and waits for its window.
start_readfile() {
    local dir=$1
    shift
    (cd "$dir" && exec env READFILE_FRONTEND=window SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$@" "$readfile") \
        2>"$work/readfile.err" &
    pid=$!
    wid=$(timeout 10 xdotool search --sync --name '^readfile$' | head -n 1)
    if [ -z "$wid" ]; then
        echo "readfile opened no window:" >&2
        cat "$work/readfile.err" >&2
        exit 1
    fi
    xdotool windowfocus --sync "$wid" 2>/dev/null || xdotool windowfocus "$wid"
}

# The X key for a key name of readfile-headless's --keys.
keysym() {
    case $1 in
        Enter) echo Return ;;
        Esc) echo Escape ;;
        Space) echo space ;;
        Backspace) echo BackSpace ;;
        PgUp) echo Prior ;;
        PgDn) echo Next ;;
        Ins) echo Insert ;;
        Del) echo Delete ;;
        CtrlHome) echo ctrl+Home ;;
        CtrlEnd) echo ctrl+End ;;
        CtrlPgUp) echo ctrl+Prior ;;
        CtrlPgDn) echo ctrl+Next ;;
        CtrlLeft) echo ctrl+Left ;;
        CtrlRight) echo ctrl+Right ;;
        CtrlC) echo ctrl+c ;;
        CtrlBreak) echo ctrl+Pause ;;
        *) echo "$1" ;;  # Up, Down, Tab, F1..F12, letters and digits
    esac
}

# press NAME...: real key presses, as a user makes them.
press() {
    local syms=()
    for k in "$@"; do syms+=("$(keysym "$k")"); done
    xdotool key --delay 80 "${syms[@]}"
}
