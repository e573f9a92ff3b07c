#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The README's "Making your own package", step by step, with the tools a
# user has installed: an author's folder (long names, UTF-8, a PNG and a
# JPEG, a sub-menu, a gallery, a document longer than the line pool) packed,
# checked, read through the harness and made a web site; the folder as it
# was.
#
#   walkthrough_test.sh BIN_DIR SOURCE_DIR
set -u
bin=$(cd "$1" && pwd) source=$(cd "$2" && pwd)
source "$source/tests/support/check.sh"
export PATH="$bin:$PATH"
cd "$work"

# The README's commands, as they are run here.
pack='readfile-pack lighthouses lighthouses-package'
checker='readfile-check lighthouses-package'
shot='readfile-headless --dir lighthouses-package --keys "Enter Enter Down Down Down Enter Down Down Enter" --png hercules.png'
site='readfile-site lighthouses-package lighthouses-site'
for command in "$pack" "$checker" "$shot" "$site"; do
  check "the README says: $command" grep -qF -- "$command" "$source/README.md"
done

# 1. The author's folder, with a log of 700 lines.
cp -r "$source/tests/pack/author" lighthouses
for day in $(seq 1 700); do
  echo "Day $day. Wind south-west; the lamp lit at dusk, trimmed at midnight."
  ((day % 50)) || echo
done >"lighthouses/The keeper's log.txt"

# 2. The manifest the README shows is the folder's own, but for its comment.
check "the README's manifest is the folder's" diff <(grep -v '^;' "$source/tests/pack/author/package.ini" | grep .) \
  <(sed -n '/^2\. \*\*The manifest/,/^   A label is shown/s/^       //p' "$source/README.md")

before=$(cd lighthouses && find . -type f -printf '%p %s %T@\n' | sort && cat ./* | sha1sum)

# 3. Pack it.
eval "$pack" >pack.out 2>pack.err
check "readfile-pack succeeds" [ $? = 0 ]
check "readfile-pack warns of nothing" [ ! -s pack.err ]
for name in package.ini awordfro.txt whylight.txt ligheddy.txt lighherc.txt thekeepe.pt1 thekeepe.pt2 \
  eddyston.gif towerofh.gif; do
  check "it writes $name and says so" grep -q "^lighthouses-package/$name: from '" pack.out
done
check "nothing else is written" [ "$(ls lighthouses-package | wc -l)" = 9 ]
check "the log is split in two parts" grep -q "^lighthouses-package/thekeepe.pt1: from 'The keeper's log.txt', part 1 of 2" pack.out
check "the JPEG is fitted at its shape" grep -q "^lighthouses-package/towerofh.gif: .*90x120 JPEG fitted to 180x200" pack.out
check "it sums up what it checked" grep -q '^readfile-pack: lighthouses-package: 9 files written, checked: 0 errors' pack.out
check "the manifest names the parts" grep -q "^doc = IV)   The Keeper's Log, 1882, part 2 | thekeepe.pt2" \
  lighthouses-package/package.ini
printf 'The Tower of Hercules\r\n\r\nAt La Coru\xa4a, in Galicia' >start
check "documents are code page 437 with CR LF" cmp -n "$(stat -c %s start)" start lighthouses-package/lighherc.txt
check "no line is longer than 78 columns" [ "$(tr -d '\r' <lighthouses-package/whylight.txt | awk 'length > 78' | wc -l)" = 0 ]

# 4. Check it.
eval "$checker" >check.out 2>&1
check "readfile-check finds no error" [ $? = 0 ]
check "... and says so" grep -q 'lighthouses-package: 0 errors' check.out

# 5. Read it through the harness: the screenshot, the menus, the parts.
eval "$shot --log shot.log"
check "the harness waits for a key at the picture" [ $? = 100 ]
check "the screenshot is made" [ -s hercules.png ]
check "the second picture is the JPEG's" grep -q ' open towerofh.gif binary ok' shot.log
screen() { readfile-headless --dir lighthouses-package --keys "$1" --text screen.txt >/dev/null; cat screen.txt; }
main=$(screen "Enter Enter")
check "the title line is converted" grep -q 'from Eddystone to La Coruña -- 1698 to 1900' <<<"$main"
check "the main menu lists both parts" grep -q "IV)   The Keeper's Log, 1882, part 2" <<<"$main"
check "the intro page shows the keeper's words" \
  grep -q '"A light must burn from dusk to dawn' <(screen "Enter")
check "the sub-menu opens" grep -q 'II)    The Tower of Hercules' <(screen "Enter Enter Down Down Enter")
part2=$(screen "Enter Enter Down Down Down Down Down Enter")
check "part 2 goes on where part 1 ends" grep -q "^Day $(($(tr -d '\r' <lighthouses-package/thekeepe.pt1 | grep -c Day) + 1))\." <<<"$part2"

# 6. The web site, from an installed tree (the page is installed when the
# build had emscripten; without it there is no site to make).
if [ -d "$bin/../web/site" ]; then
  cmake --install "$bin/.." --prefix "$work/prefix" >/dev/null
  PATH="$work/prefix/bin:$PATH" eval "$site" >site.out 2>&1
  check "readfile-site succeeds" [ $? = 0 ]
  for name in index.html readfile.js readfile.wasm sw.js package/package.ini package/ligheddy.txt package/towerofh.gif; do
    check "the site holds $name" [ -s "lighthouses-site/$name" ]
  done
  check "the site's package is the package" diff -r lighthouses-package lighthouses-site/package
else
  echo "skipped: the site (no web page built)"
fi

# The author's folder is as it was.
check "the source folder is untouched" [ "$before" = "$(cd lighthouses && find . -type f -printf '%p %s %T@\n' | sort && cat ./* | sha1sum)" ]

echo "$fails failed"
[ "$fails" = 0 ]
