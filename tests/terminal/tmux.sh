# SPDX-License-Identifier: MIT
# Sourced by the terminal's tmux tests, after `readfile`, `headless` and
# `package` are set: skips when a program is not built, and gives a scratch
# folder $work, a tmux server of the test's own (`tm`, a new one for each
# `newServer`), failures counted by `fail`, the pane's text and the
# harness's text for the same keys.
for bin in "$readfile" "$headless"; do
    [[ -x $bin ]] || { echo "SKIP: $bin is not built"; exit 77; }
done
command -v tmux >/dev/null || { echo "tmux is missing"; exit 1; }

work=$(mktemp -d)
runs=0
sock="$work/tmux0.sock"
tm() { tmux -S "$sock" -f /dev/null "$@"; }
trap 'tm kill-server 2>/dev/null; rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# newServer COLS ROWS COMMAND: a server of its own with one pane running
# COMMAND (a new session on a server that is still shutting down can fail).
newServer() {
    tm kill-server 2>/dev/null
    runs=$((runs + 1))
    sock="$work/tmux$runs.sock"
    tm new-session -d -s rf -x "$1" -y "$2" "$3"
    tm set-option -t rf window-size manual >/dev/null
}

screen() { tm capture-pane -p -t rf | sed 's/ *$//'; }

# The harness's text page after the same keys.
harnessText() {
    "$headless" --dir "$package" --keys "$*" --text "$work/want.txt" >/dev/null 2>&1
    sed 's/ *$//' "$work/want.txt"
}
