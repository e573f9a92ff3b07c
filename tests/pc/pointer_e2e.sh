#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The pointer through the program: each tap or scroll gives the same screen
# as the keys it stands for, on the bundled package's screens.
set -u
headless=$1
package=$2
source "$(dirname "$0")/../support/check.sh"

# screen KEYS: the text page and its attributes after KEYS (and the status).
screen() {
  "$headless" --dir "$package" --keys "$1" --text "$work/t" --attrs "$work/a" >/dev/null 2>&1
  echo "status $?"
  cat "$work/t" "$work/a"
}
same() {  # same <what> <pointer tokens> <keys>
  check "$1" [ "$(screen "$2")" = "$(screen "$3")" ]
}

start="tap:1,1 tap:40,25"  # the splash and the intro page take a tap as a key
same "a tap on a main menu label opens it" "$start tap:20,12" "a b Down Down Enter"
same "a tap on a label's last cell opens it" "$start tap:25,11" "a b Down Enter"
same "a tap after a move goes the short way" "$start Down Down Down tap:20,19" "a b Down Down Down Up Up Up Up Enter"
same "a tap in a sub-menu" "$start tap:20,12 tap:21,14" "a b Down Down Enter Down Down Down Down Enter"
same "a tap beside the labels does nothing" "$start tap:19,12 tap:70,12 tap:20,9 Down" "a b Down"
same "a tap at a gallery picture is a key" "$start tap:20,14 tap:20,11 tap:1,1" \
  "a b Down Down Down Down Enter Down Enter x"
same "the wheel scrolls a document by lines" "$start tap:20,11 scroll:3 scroll:3 scroll:-1" \
  "a b Down Enter Down Down Down Down Down Down Up"
same "the lower half pages down, the upper half up" "$start tap:20,11 tap:5,14 tap:5,14 tap:5,12" \
  "a b Down Enter PgDn PgDn PgUp"
same "the status bar is the upper half" "$start tap:20,11 PgDn PgDn tap:1,1" "a b Down Enter PgDn"

for bad in "tap:0,1" "tap:81,1" "tap:1,26" "tap:1" "tap:a,b" "tap:1,1,1" "scroll:0" "scroll:x" "scroll:1000"; do
  "$headless" --dir "$package" --keys "$bad" >/dev/null 2>&1
  check "'$bad' is refused" [ $? = 64 ]
done
exit $((fails > 0))
