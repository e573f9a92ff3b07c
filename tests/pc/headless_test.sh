#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The headless harness's contract, on a probe program that echoes key codes.
set -u
probe=$1
source "$(dirname "$0")/../support/check.sh"
status() { "$probe" "$@" >/dev/null 2>"$work/stderr"; echo $?; }

# Keys arrive as the BIOS gives them; the dumps and the log are written at the end.
mkdir "$work/pkg" && : >"$work/pkg/PROBE.TXT"
s=$(status --dir "$work/pkg" --keys "a Up F12 Enter q" --text "$work/t" --attrs "$work/a" \
      --dac "$work/d" --vram "$work/v" --log "$work/l" --png "$work/p.png")
check "status is the program's own" [ "$s" = 7 ]
check "text dump shows the echoed codes" grep -q '^probe 97 0 72 0 134 13 *$' "$work/t"
check "text dump has 25 rows of 80" [ "$(awk 'length($0) == 80' "$work/t" | wc -l)" = 25 ]
check "attribute dump has 25 rows of 160 hex digits" \
  [ "$(grep -cE '^[0-9A-F]{160}$' "$work/a")" = 25 ]
check "dac dump is 768 bytes" [ "$(stat -c %s "$work/d")" = 768 ]
check "vram dump is 65536 bytes" [ "$(stat -c %s "$work/v")" = 65536 ]
check "png dump is a PNG" [ "$(head -c 4 "$work/p.png" | tail -c 3)" = PNG ]
check "log: retrace then DAC load" grep -qx '1 dac 7 1 0a141e' "$work/l"
check "log: open by the program's name" grep -qx '1 open probe.txt text ok' "$work/l"
check "log: bell" grep -qx '1 bell' "$work/l"
check "log ends with the status" [ "$(tail -n 1 "$work/l")" = "1 end 7" ]

s=$(status --keys "scan:1E scan:9E q" --text "$work/t")
check "raw scan codes are translated" grep -q '^probe 97 *$' "$work/t"

check "a used-up script ends with 100" [ "$(status --keys "a" --log "$work/l")" = 100 ]
check "... and logs it" [ "$(tail -n 1 "$work/l")" = "1 end 100" ]
check "Ctrl-C ends with 130" [ "$(status --keys "a CtrlC q")" = 130 ]
check "Ctrl-Break ends with 130" [ "$(status --keys "CtrlBreak q")" = 130 ]

# A dump that cannot be written is named on stderr and ends the run with 101,
# whether its folder is missing or its disk is full (a file size limit of
# zero stands in for a full disk; stderr goes through a pipe, which it spares).
full() { (ulimit -f 0; trap '' XFSZ; "$probe" "$@" 2>&1 >/dev/null; echo "status $?") | cat; }
for dump in text attrs png vram dac log; do
  out=$(full --keys "a q" --$dump "$work/full.$dump")
  check "--$dump on a full disk ends with 101" grep -qx "status 101" <<<"$out"
  check "--$dump on a full disk is named" grep -q "cannot write $work/full.$dump: File too large" <<<"$out"
  s=$(status --keys "a q" --$dump "$work/missing/$dump")
  check "--$dump into a missing folder ends with 101" [ "$s" = 101 ]
  check "--$dump into a missing folder is named" grep -q "cannot write $work/missing/$dump" "$work/stderr"
done
check "the other dumps are still written" \
  [ "$(status --keys "a q" --vram "$work/missing/v" --dac "$work/d2")" = 101 -a "$(stat -c %s "$work/d2")" = 768 ]

for bad in "--keys Bogus" "--keys scan:4" "--keys Ctrla" "--keys CtrlAB" "--frob x" "--heap -3" "--keys"; do
  # shellcheck disable=SC2086
  s=$(status $bad)
  check "'$bad' is refused with 64" [ "$s" = 64 ]
  check "'$bad' is named in one line on stderr" [ "$(wc -l <"$work/stderr")" = 1 ]
done
check "an unknown token is named" grep -q "Bogus" <(status --keys "a Bogus" >/dev/null; "$probe" --keys "a Bogus" 2>&1)

exit $((fails > 0))
