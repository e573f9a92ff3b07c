#!/bin/bash
# SPDX-License-Identifier: MIT
# The terminal front end in a real terminal (tmux): the screen's characters
# against the harness's text dump for the same keys, the too-small notice
# and its recovery, the 80x24 view through a menu, a document and the
# gallery, the mouse, and the terminal put back after the program ends by
# Escape, by Ctrl-C and by SIGTERM.
#
# usage: e2e.sh READFILE READFILE_HEADLESS PACKAGE_DIR
set -u
readfile=$1 headless=$2 package=$3
source "$(dirname "$0")/tmux.sh"

# Harness key tokens -> tmux key names.
tmuxKey() {
    case $1 in
        Esc) echo Escape ;; PgUp) echo PPage ;; PgDn) echo NPage ;;
        CtrlHome) echo C-Home ;; CtrlEnd) echo C-End ;; CtrlPgUp) echo C-PPage ;;
        CtrlPgDn) echo C-NPage ;; CtrlC) echo C-c ;; *) echo "$1" ;;
    esac
}

# Starts readfile in a fresh tmux session of the given size (and with the
# environment settings that follow). The pane's shell records the tty modes
# before and after, and the exit status.
start() {
    local cols=$1 rows=$2
    shift 2
    rm -f "$work"/before "$work"/after "$work"/status
    newServer "$cols" "$rows" \
        "cd '$package'; ulimit -c 0; stty -g > '$work/before'; env READFILE_FRONTEND=terminal $* '$readfile'; echo \$? > '$work/status'; stty -g > '$work/after'; sleep 600"
    # Keys typed before the program has the terminal are kept for it, but the
    # terminal still in its normal mode echoes them (and reads Ctrl-C itself):
    # wait for the program's screen so that each key lands where a person's would.
    for _ in $(seq 100); do
        [[ $(tm display-message -p -t rf '#{alternate_on}' 2>/dev/null) == 1 || -s $work/after ]] && break
        sleep 0.05
    done
    sleep 0.2
}

send() {
    for key in "$@"; do
        tm send-keys -t rf "$(tmuxKey "$key")"
        sleep 0.5  # longer than a fade, so each key lands where a person's would
    done
}


# Waits for the pane to show `expected` (trailing blanks aside).
showsWithin() {
    local expected=$1
    for _ in $(seq 50); do
        [[ "$(screen)" == "$expected" ]] && return 0
        sleep 0.1
    done
    return 1
}

compareWith() {
    local name=$1
    shift
    local want
    want=$(harnessText "$@")
    if ! showsWithin "$want"; then
        fail "$name: the terminal shows something else than the harness"
        diff <(echo "$want") <(screen) | head -20
    fi
}

waitExit() {
    for _ in $(seq 50); do
        [[ -s $work/after ]] && return 0
        sleep 0.1
    done
    return 1
}

# The terminal is as it was: tty modes, main screen, cursor shown, no
# scrolling region, keypad or mouse mode left behind.
checkRestored() {
    local name=$1 status=$2
    waitExit || { fail "$name: the program did not end"; return; }
    [[ $(cat "$work/status") == "$status" ]] || fail "$name: exit status $(cat "$work/status"), wanted $status"
    cmp -s "$work/before" "$work/after" || fail "$name: tty modes not restored"
    local flags
    flags=$(tm display-message -p -t rf '#{alternate_on} #{cursor_flag} #{keypad_cursor_flag} #{scroll_region_upper} #{scroll_region_lower} #{mouse_any_flag} #{mouse_sgr_flag}')
    local bottom=$(($(tm display-message -p -t rf '#{pane_height}') - 1))
    [[ $flags == "0 1 0 0 $bottom 0 0" ]] ||
        fail "$name: terminal flags '$flags' (alternate, cursor, keypad, region, mouse)"
}

# 0. Without a terminal, or in one that cannot place the cursor: one line
# on stderr and status 1.
msg=$(cd "$package" && READFILE_FRONTEND=terminal setsid "$readfile" </dev/null 2>&1 >/dev/null)
rc=$?
[[ $rc == 1 && $msg == "readfile: no terminal"* ]] || fail "no terminal: status $rc, '$msg'"

# 1. Title screen and main menu, then a document after scrolls, then back.
start 80 25
send Enter Enter
compareWith "main menu" Enter Enter
send Down Enter Down Down Up
compareWith "document after scrolls" Enter Enter Down Enter Down Down Up
send PgDn Up CtrlEnd
compareWith "document after page moves" Enter Enter Down Enter Down Down Up PgDn Up CtrlEnd
send CtrlHome Esc
compareWith "back in the menu" Enter Enter Down Enter Down Down Up PgDn Up CtrlEnd CtrlHome Esc
send Esc
checkRestored "Escape" 0

# 2. Ctrl-C ends the program with status 130.
start 80 25
send Enter Enter CtrlC
checkRestored "Ctrl-C" 130

# 3. Signals from outside: termination, hang-up and a crash end it with the
# signal's status; an interrupt acts as Ctrl-Break (status 130).
for sig in TERM:143 HUP:129 SEGV:139 INT:130; do
    start 80 25
    send Enter Enter
    pid=$(pgrep -P "$(tm display-message -p -t rf '#{pane_pid}')" -x readfile)
    kill -"${sig%:*}" "$pid"
    checkRestored "SIG${sig%:*}" "${sig#*:}"
done

# 4. Too small: a notice with the size needed, and the screen back on
# resize. The splash picture shows at any size, so the first Enter acts;
# the second, typed behind the notice, is not acted on.
start 60 20
send Enter
noticeShows() {
    for _ in $(seq 30); do
        shown=$(screen)
        [[ $shown == *80x24* && $shown == *$1* ]] && return 0
        sleep 0.1
    done
    return 1
}
noticeShows 60x20 || fail "too small: no notice with the sizes: $shown"
send Enter
tm resize-window -t rf -x 80 -y 25
compareWith "after resize" Enter
send Enter
compareWith "main menu after resize" Enter Enter

# 5. A dumb terminal: refused, with the terminal as it was.
start 80 25 TERM=dumb
waitExit || fail "dumb terminal: the program did not end"
[[ $(cat "$work/status") == 1 ]] || fail "dumb terminal: status $(cat "$work/status")"
cmp -s "$work/before" "$work/after" || fail "dumb terminal: tty modes not restored"

# 6. Without a UTF-8 locale the glyphs are ASCII stand-ins: the status
# bar's arrows as ^v<>.
start 80 25 LC_ALL=C LANG=C
send Enter Enter Down Enter
for _ in $(seq 30); do
    [[ $(screen | head -1) == "Commands: ^v<> PgUp/PgDown"* ]] && break
    sleep 0.1
done
[[ $(screen | head -1) == "Commands: ^v<> PgUp/PgDown"* ]] || fail "ASCII stand-ins: $(screen | head -1)"

# 7. An 80x24 terminal shows 24 of the page's 25 rows (see the README):
# the window on rows 1-24 or 2-25 follows what is new, and the row it
# hides shows for a while over its neighbour when it changes.
# The pane should show the harness's page through window FIRST (0: rows
# 1-24, 1: rows 2-25), with PEEK: row 1 over row 2 (or 25 over 24).
compareView() {
    local name=$1 first=$2 peek=$3 want k from
    shift 3
    mapfile -t page < <(harnessText "$@"; echo)
    want=$(for k in $(seq 0 23); do
        from=$((first + k))
        ((peek && k == 0 && first == 1)) && from=0
        ((peek && k == 23 && first == 0)) && from=24
        echo "${page[$from]}"
    done)
    if ! showsWithin "$want"; then
        fail "$name: the 80x24 view shows something else"
        diff <(echo "$want") <(screen) | head -20
    fi
}
peekEnds() { sleep 2.3; }
start 80 24
keys=(Enter Enter)
send "${keys[@]}"
compareView "80x24 main menu" 0 0 "${keys[@]}"
keys+=(Down Enter)
send Down Enter
compareView "80x24 document: the status bar over the first line" 1 1 "${keys[@]}"
peekEnds
compareView "80x24 document: its 24 lines" 1 0 "${keys[@]}"
keys+=(CtrlEnd)
send CtrlEnd
peekEnds
# Where the page's last row is blank (the document ends), the window shows
# rows 1-24: the status bar and every line.
last=$(harnessText "${keys[@]}" | sed -n 25p)
compareView "80x24 document's last page" $([[ -z $last ]] && echo 0 || echo 1) 0 "${keys[@]}"
keys+=(Up)
send Up
compareView "80x24 a line up shows the new line and the status bar" 0 0 "${keys[@]}"
keys+=(CtrlHome)
send CtrlHome
peekEnds
compareView "80x24 back at the first page" 1 0 "${keys[@]}"
keys+=(Esc Down Down Down Enter)
send Esc Down Down Down Enter
compareView "80x24 the gallery" 0 0 "${keys[@]}"
send Down Enter
sleep 1.5
[[ $(screen) == *▀* && $(screen) != *Commands:* ]] || fail "80x24 gallery picture: $(screen | head -3)"
keys+=(Down Enter Space)
send Space
compareView "80x24 back in the gallery" 0 0 "${keys[@]}"
send Esc Esc
checkRestored "80x24" 0

# 8. Just too small (79x24): the notice, and keys typed behind it (here an
# Escape, which would quit) are not acted on.
start 80 25
send Enter Enter
tm resize-window -t rf -x 79 -y 24
noticeShows 79x24 || fail "79x24: no notice: $shown"
send Esc Down
[[ -s $work/after ]] && fail "79x24: a key typed behind the notice acted"
tm resize-window -t rf -x 80 -y 24
compareView "80x24 after the notice" 0 0 Enter Enter
send Esc
checkRestored "after the notice" 0
# ... but Ctrl-C still ends the program.
start 80 25
send Enter Enter
tm resize-window -t rf -x 79 -y 24
noticeShows 79x24 || fail "79x24 at the main menu: no notice: $shown"
send CtrlC
checkRestored "Ctrl-C behind the notice" 130

# 9. In a larger terminal the page sits centred on black, whatever the
# terminal's own background: the row above it is painted black.
start 90 27
send Enter Enter
top=$(tm capture-pane -e -p -t rf | head -1)
[[ $top == *$'\e[40m'* || $top == *$'\e[48;5;16m'* || $top == *$'\e[48;2;0;0;0m'* ]] ||
    fail "the surround is not black: $(echo "$top" | cat -v)"

# 10. The mouse, as the terminal reports it (SGR form; COL ROW 1-based
# terminal cells, then the button: 0 the first, 2 the right, 65 the wheel
# down). A click on a label of a page centred in a larger terminal opens
# its entry; in the document the wheel scrolls three lines a notch, a
# click on the lower half pages down, and a right click does nothing.
click() {
    tm send-keys -t rf -l $'\e[<'"${3:-0};$1;$2M"$'\e[<'"${3:-0};$1;$2m"
    sleep 0.5
}
start 90 27
send Enter Enter
[[ $(tm display-message -p -t rf '#{mouse_any_flag} #{mouse_sgr_flag}') == "1 1" ]] ||
    fail "mouse reports are not on while the program runs"
click 30 14  # the label "III)  Timeline" on page row 13, the page at column 6, row 2
tm resize-window -t rf -x 80 -y 25
compareWith "a click on a label" Enter Enter tap:25,13
click 40 10 65
click 40 10 65
compareWith "two notches of the wheel" Enter Enter tap:25,13 scroll:6
click 40 20
compareWith "a click on the lower half" Enter Enter tap:25,13 scroll:6 tap:40,20
click 40 20 2
compareWith "a right click" Enter Enter tap:25,13 scroll:6 tap:40,20
send Esc Esc
checkRestored "after the mouse" 0
# In 80x24 a document shows page rows 2-25: terminal row 13 is page row 14,
# on the lower half.
start 80 24
keys=(Enter Enter Down Enter)
send "${keys[@]}"
peekEnds
click 40 13
keys+=(tap:40,14)
compareView "80x24 a click below the middle" 1 1 "${keys[@]}"
send Esc Esc
checkRestored "80x24 after the mouse" 0

if ((failures)); then
    echo "$failures failed"
    exit 1
fi
echo "terminal end to end: all passed"
