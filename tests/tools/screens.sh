#!/bin/bash
# SPDX-License-Identifier: MIT
# Dumps what the harness shows across the program: every menu at each of its
# entries, every document at its first screen and after the scrolls and page
# moves, and every picture of the gallery. Two builds' dumps compared with
# `diff -r` show whether a change altered any screen the program draws.
#
# usage: tests/tools/screens.sh READFILE_HEADLESS PACKAGE_DIR OUT_DIR
set -eu
harness=$1 package=$2 out=$3
mkdir -p "$out"

n=0
dump() {  # name, keys; a picture is dumped as the screen's PNG
    local name=$1 keys=$2
    n=$((n + 1))
    "$harness" --dir "$package" --keys "$keys" --text "$out/$name.txt" --attrs "$out/$name.hex" \
        --png "$out/$name.png" >/dev/null 2>&1 || true
}

downs() { local k=""; for _ in $(seq "$1"); do k+=" Down"; done; echo "$k"; }

start="Space Space"
pagerMoves=("" "Down" "Down Down Up" "PgDn" "PgDn PgDn Up" "PgDn Space Enter" "CtrlEnd" "CtrlEnd Up"
    "CtrlEnd PgUp" "CtrlPgDn CtrlPgUp" "Home End")

# A menu reached by `path`, highlighting entry 0 on entry, with entries 1 to
# `count`, of which those in `docs` open documents and `pics` pictures.
menu() {
    local tag=$1 path=$2 count=$3 docs=$4 pics=$5
    for i in $(seq 0 "$count"); do
        local at="$path$(downs "$i")"
        dump "$tag-menu-$i" "$at"
        if [[ " $docs " == *" $i "* ]]; then
            for m in "${!pagerMoves[@]}"; do dump "$tag-doc-$i-$m" "$at Enter ${pagerMoves[$m]}"; done
        fi
        if [[ " $pics " == *" $i "* ]]; then dump "$tag-pic-$i" "$at Enter"; fi
    done
    dump "$tag-up" "$path Up"
}

menu main "$start" 10 "1 3 5 6 7 9" ""
menu tales "$start$(downs 2) Enter" 10 "1 2 3 4 5 6 7 8 9" ""
menu records "$start$(downs 8) Enter" 11 "2 3 4 5 6 7 8 9 10" ""
menu dossier "$start$(downs 8) Enter Down Enter" 12 "1 2 3 4 5 6 7 8 9 10 11" ""
menu gallery "$start$(downs 4) Enter" 10 "" "1 2 3 4 5 6 7 8 9"
dump intro "Space"
echo "$n screens in $out"
