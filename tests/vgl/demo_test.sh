#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# vgldemo through the headless harness, scene by scene: what each drew, in
# VGA memory or the DAC, when the script runs out in it; the ship steered by
# held keys through the keyboard trap; Escape and the break keys.
#   demo_test.sh VGLDEMO-HEADLESS DEMO-DIR
set -u
demo=$1
dir=$2
source "$(dirname "$0")/../support/check.sh"
run() { "$demo" --dir "$dir" "$@" >/dev/null 2>&1; echo $?; }
pixel() { od -An -tu1 -j $(($2 * 320 + $1)) -N 1 "$work/vram" | tr -d ' '; }
loads() { grep -c " dac $1 " "$work/log"; }

# Each pass of a scene's loop polls the keyboard once and takes one token;
# Left Shift (2Ah, AAh) passes time without a key. Any key goes on to the
# next scene: the picture, the colour cycle, the ship, the text.
to_ship="Space Space"
to_text="Space Space Space"

# 1. The picture, decoded while black and faded in.
s=$(run --keys "scan:2A" --vram "$work/vram" --log "$work/log")
check "picture: the script runs out in it" [ "$s" = 100 ]
check "picture: PLASMA.GIF is opened" grep -qx '[0-9]* open PLASMA.GIF binary ok' "$work/log"
check "picture: one black load, then 32 steps of the fade" [ "$(loads '0 256')" = 33 ]
check "picture: black before the first pixel is seen" \
  grep -q " dac 0 256 $(printf '0%.0s' $(seq 1536))$" "$work/log"
colours=$(od -An -tu1 -v -N 64000 "$work/vram" | tr -s ' ' '\n' | sort -u | wc -l)
check "picture: the plasma is in VGA memory ($colours colours)" [ "$colours" -gt 100 ]

# 2. The colour cycle: two bands faded in, then turned a register a frame.
s=$(run --keys "Space scan:2A scan:AA scan:2A" --vram "$work/vram" --log "$work/log")
check "cycle: the script runs out in it" [ "$s" = 100 ]
check "cycle: bands of registers 64 and 96 in VGA memory" \
  [ "$(pixel 5 50) $(pixel 315 50) $(pixel 5 150) $(pixel 315 150) $(pixel 0 0) $(pixel 0 190)" = "64 95 96 127 64 0" ]
check "cycle: each band fades in over 32 frames, then turns once a pass" \
  [ "$(loads '64 32') $(loads '96 32')" = "35 35" ]
check "cycle: the warm band turns towards its first register" grep -q ' dac 64 32 3f04003f0800' "$work/log"
check "cycle: the cool band turns away from its first register" grep -q ' dac 96 32 00003f00003f00043f' "$work/log"

# 3. The ship, steered by held keys. Its cockpit, the only pixels of colour
# 12, starts at (241, 92); the swatch at (10, 6) shows the colour just ahead
# of its nose (the grey panel, 18, at the start).
steer() {  # steer <description> <keys> <x> <y>
  s=$(run --keys "$to_ship $2" --vram "$work/vram")
  check "ship, $1: the script runs out in the loop" [ "$s" = 100 ]
  check "ship, $1: cockpit at ($3, $4)" [ "$(pixel "$3" "$4")" = 12 ]
  if [ "$3 $4" != "241 92" ]; then
    check "ship, $1: cockpit gone from where it started" [ "$(pixel 241 92)" != 12 ]
  fi
}
steer "Right held for three passes" "scan:4D scan:2A scan:AA scan:CD scan:2A scan:AA" 247 92
steer "grey Up after its E0h prefix" "scan:E0 scan:48 scan:2A scan:E0 scan:C8 scan:AA" 241 86
steer "Left and Down together" "scan:4B scan:50 scan:CB scan:D0" 237 96
steer "Left Shift does not steer" "scan:2A scan:AA scan:2A" 241 92
check "ship: the swatch shows the panel ahead of the nose" [ "$(pixel 10 6)" = 18 ]

# 4. Text measured with the cursor: the rule under "> Plain text" (row 36)
# is as long as the cursor moved. Left Shift, remapped into Keys, makes the
# text bold while held: one pixel more for each of its 10 glyphs.
rule() { od -An -tu1 -v -j $((36 * 320)) -N 320 "$work/vram" | tr -s ' ' '\n' | grep -cx 14; }
s=$(run --keys "$to_text scan:AA" --vram "$work/vram")
check "text: the script runs out in it" [ "$s" = 100 ]
plain=$(rule)
check "text: the rule starts under the first glyph" [ "$(pixel 12 36)" = 14 ]
run --keys "$to_text scan:2A" --vram "$work/vram" >/dev/null
bold=$(rule)
check "text: bold while Left Shift is held ($plain, then $bold pixels)" [ $((bold - plain)) = 10 ]

s=$(run --keys "scan:2A Esc" --log "$work/log")
check "Escape ends the demo with 0" [ "$s" = 0 ]
check "the font is opened" grep -qx '[0-9]* open DEMO.FNT binary ok' "$work/log"
check "it ends in text mode" [ "$(tail -n 2 "$work/log" | head -n 1 | cut -d' ' -f2-)" = "mode 3" ]
check "after the last scene the tour starts again" [ "$(run --keys "Space Space Space Space scan:2A")" = 100 ]
check "Escape in the last scene ends it" [ "$(run --keys "$to_text scan:2A Esc")" = 0 ]
check "Ctrl-C and Ctrl-Break under the trap do not end it" \
  [ "$(run --keys "$to_ship CtrlC CtrlBreak scan:2A Esc")" = 0 ]

if [ "$fails" -ne 0 ]; then
  echo "$fails check(s) failed"
  exit 1
fi
echo "all demo checks passed"
