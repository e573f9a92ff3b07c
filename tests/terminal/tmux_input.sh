#!/bin/bash
# SPDX-License-Identifier: MIT
# The terminal front end and its terminal, in tmux: keys typed before the
# program starts reach it, the pane's title is left alone, and Ctrl-Z
# suspends to the shell and `fg` brings the screen back.
#
# usage: tmux_input.sh READFILE READFILE_HEADLESS PACKAGE_DIR
set -u
readfile=$1 headless=$2 package=$3
source "$(dirname "$0")/tmux.sh"

# A fresh tmux server with one 80x25 pane running `command`.
start() { newServer 80 25 "$1"; }

flag() { tm display-message -p -t rf "#{$1}"; }

# Waits up to five seconds for `test` (a command) to succeed.
within() {
    for _ in $(seq 50); do
        "$@" && return 0
        sleep 0.1
    done
    return 1
}
alternate() { [[ $(flag alternate_on) == "$1" ]]; }
shows() { [[ "$(screen)" == "$1" ]]; }

run="cd '$package'; env READFILE_FRONTEND=terminal '$readfile'; echo \$? > '$work/status'"

# 1. Type-ahead: two keys typed while the program is still loading end the
# splash and the intro page, as on a PC, and the answers to the start-up
# queries are not taken for keys.
start "sleep 1; $run; sleep 600"
tm send-keys -t rf x y
within alternate 1 || fail "type-ahead: the program did not start"
want=$(harnessText x y)
within shows "$want" || {
    fail "type-ahead: the keys typed before the start were lost"
    diff <(echo "$want") <(screen) | head -10
}

# 2. The pane's title is what it was: no query that tmux would take for one.
start "$run; sleep 600"
tm select-pane -t rf -T before
within alternate 1 || fail "title: the program did not start"
sleep 0.5
tm send-keys -t rf x x Escape
within test -s "$work/status" || fail "title: the program did not end"
[[ $(flag pane_title) == before ]] || fail "title: the pane's title became '$(flag pane_title)'"

# 3. Ctrl-Z: the shell's prompt with the terminal put back; `fg` redraws.
rm -f "$work/status"
start "env PS1='$ ' bash --norc --noprofile -i"
within shows '$' || fail "suspend: no shell prompt"
tm send-keys -t rf "stty -g > '$work/before'; cd '$package'; READFILE_FRONTEND=terminal '$readfile'" Enter
within alternate 1 || fail "suspend: the program did not start"
sleep 0.5
tm send-keys -t rf x x
sleep 1
tm send-keys -t rf C-z
within alternate 0 || fail "suspend: Ctrl-Z left the program's screen up"
within eval '[[ $(screen) == *Stopped* ]]' || fail "suspend: no job stopped in the shell: $(screen | tail -3)"
tm send-keys -t rf "stty -g > '$work/stopped'" Enter
within test -s "$work/stopped"
cmp -s "$work/before" "$work/stopped" || fail "suspend: tty modes not restored while stopped"
[[ $(flag mouse_any_flag) == 0 ]] || fail "suspend: mouse reports left on for the shell"
tm send-keys -t rf "fg; echo \$? > '$work/status'" Enter
within alternate 1 || fail "suspend: fg did not bring the program back"
within eval '[[ $(flag mouse_any_flag) == 1 ]]' || fail "suspend: mouse reports not back on after fg"
want=$(harnessText x x)
within shows "$want" || {
    fail "suspend: fg did not redraw the menu"
    diff <(echo "$want") <(screen) | head -10
}
tm send-keys -t rf Escape
within test -s "$work/status" || fail "suspend: the program did not end after fg"
[[ $(cat "$work/status" 2>/dev/null) == 0 ]] || fail "suspend: exit status $(cat "$work/status" 2>/dev/null)"

if ((failures)); then
    echo "$failures failed"
    exit 1
fi
echo "terminal input in tmux: all passed"
