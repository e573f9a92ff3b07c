#!/bin/bash
# SPDX-License-Identifier: MIT
# Bytes on the wire: readfile's terminal front end against less, on the same
# document in the same 80x25 pseudo-terminal, for the first screen of the
# document, a line down, a line up, a page down, a line down in the middle
# of the document and a page up. The documents: a synthetic one of 100 lines
# that repeat one sentence, and some of the package's own prose, whose rows
# share few cells. less is measured twice: with -M, whose prompt with line
# numbers is the fair peer of the pager's status bar, and plain. Last,
# readfile's CPU use over 10 seconds with the main menu on screen and no
# input.
#
# usage: wire.sh [READFILE [PACKAGE_DIR]]   (defaults: $BUILD_DIR or build/)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
readfile=${1:-${BUILD_DIR:-$root/build}/bin/readfile}
package=${2:-$root/package}
[[ -x $readfile ]] || { echo "no readfile at $readfile (build it, or pass its path)"; exit 1; }
readfile=$(realpath "$readfile")  # the runs below start in other directories
command -v less >/dev/null || { echo "less is missing (apt-get install less)"; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for i in $(seq 1 100); do
    printf 'Line %d: the curve has no tangent at any point, and yet it is continuous %s\n' \
        "$i" "$(printf '%*s' $((i % 9)) '' | tr ' ' '.')"
done > "$work/synthetic.txt"
documents=(synthetic.txt glossary.txt fractals.faq timeline.txt)
cp -r "$package" "$work/package"

export TERM=xterm-256color LANG=C.UTF-8 LC_ALL=C.UTF-8
unset COLORTERM
run() { python3 "$here/ptyrun.py" 80 25 400 "$@"; }

# readfile: splash, intro page, the main menu (optionally the idle measure),
# Down to entry I (which opens intro.txt: the document is copied under that
# name), then the moves.
readfileRun() {
    local doc=$1 idle=$2
    cp "$work/$doc" "$work/package/intro.txt" 2>/dev/null || cp "$package/$doc" "$work/package/intro.txt"
    local keys=('\r' '\r')
    ((idle)) && keys+=('cpu:10')
    keys+=('\x1b[B' '\r' '\x1b[B' '\x1b[A' '\x1b[6~' '\x1b[B' '\x1b[5~')
    (cd "$work/package" && READFILE_FRONTEND=terminal run "${keys[@]}" -- "$readfile")
}
# less: the same moves by its own keys, on the document as the pager shows
# it (code page 437 in UTF-8, without carriage returns).
lessRun() {
    local doc=$1
    shift
    [[ -f $work/$doc ]] || iconv -f CP437 -t UTF-8 "$package/$doc" | tr -d '\r' > "$work/$doc"
    (cd "$work" && run 'j' 'k' ' ' 'j' 'b' -- less "$@" "$doc")
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b ? a / b : 0) }'; }
moves=("first screen" "line down" "line up" "page down" "line down, mid" "page up")
for palette in 1 0; do
    if ((palette)); then
        echo "== A terminal that takes palette changes (OSC 4): colours as palette entries"
    else
        echo "== A 256-colour terminal without palette changes: nearest of the 256"
    fi
    for doc in "${documents[@]}"; do
        idle=$([[ $doc == synthetic.txt ]] && echo 1 || echo 0)
        mapfile -t rf < <(PTYRUN_PALETTE=$palette readfileRun "$doc" "$idle")
        mapfile -t lm < <(lessRun "$doc" -M)
        mapfile -t lp < <(lessRun "$doc")
        skip=$((idle ? 4 : 3))  # splash, intro page, main menu, (idle,) entry I
        echo
        echo "$doc"
        printf '%-16s %9s %9s %9s %9s %9s\n' move readfile "less -M" less "/less -M" "/less"
        for k in "${!moves[@]}"; do
            n=${rf[$((skip + 1 + k))]}
            printf '%-16s %9s %9s %9s %9s %9s\n' "${moves[$k]}" "$n" "${lm[$k]}" "${lp[$k]}" \
                "$(ratio "$n" "${lm[$k]}")" "$(ratio "$n" "${lp[$k]}")"
        done
        ((idle)) && idleCpu=${rf[3]#cpu }
    done
    echo
    echo "readfile idle with the main menu on screen, 10 s: $idleCpu% of one core"
    echo
done
