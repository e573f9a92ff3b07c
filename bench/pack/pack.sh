#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# readfile-pack's time on two author's folders, against the same conversions
# done by hand in the same run (iconv for each document, mkgif for each
# picture): the walk-through's folder (tests/pack/author with its 700-line
# log: long names, UTF-8, a PNG and a JPEG), and the bundled package written
# in UTF-8 (47 real files). Each figure is the median of RUNS runs, in ms.
#
#   bench/pack/pack.sh [BIN_DIR] [RUNS]     (default: build/bin, 9)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
bin=$(cd "${1:-$root/build/bin}" && pwd)
runs=${2:-9}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The two folders.
cp -r "$root/tests/pack/author" "$work/lighthouses"
for day in $(seq 1 700); do echo "Day $day. Wind south-west; the lamp lit at dusk, trimmed at midnight."; done \
    >"$work/lighthouses/The keeper's log.txt"
mkdir "$work/bundled"
for f in "$root"/package/*; do
    case ${f##*/} in
        *.pic | *.gif | package.ini) cp "$f" "$work/bundled/" ;;
        *.txt | *.pt? | *.faq | *.doc) iconv -f IBM437 -t UTF-8 "$f" >"$work/bundled/${f##*/}" ;;
    esac
done

# ms COMMAND...: the median wall time of RUNS runs of COMMAND.
ms() {
    for _ in $(seq "$runs"); do
        local start end
        start=$(date +%s%N)
        "$@" >/dev/null 2>&1
        end=$(date +%s%N)
        echo $(((end - start) / 1000))
    done | sort -n | awk '{ a[NR] = $1 } END { printf "%.1f", a[int((NR + 1) / 2)] / 1000 }'
}

pack() { rm -rf "$work/out" && "$bin/readfile-pack" "$1" "$work/out"; }
# The conversions alone, file by file, as an author would run them by hand.
byhand() {
    rm -rf "$work/hand" && mkdir "$work/hand"
    local f n=0
    for f in "$1"/*; do
        n=$((n + 1))
        case ${f##*/} in
            *.png | *.jpg | *.pic | *.gif) "$bin/mkgif" "$f" "$work/hand/$n.gif" ;;
            *.txt | *.pt? | *.faq | *.doc) iconv -f UTF-8 -t IBM437//TRANSLIT "$f" >"$work/hand/$n.txt" || true ;;
        esac
    done
}

printf '%-34s %12s %20s %8s\n' "folder" "pack ms" "iconv + mkgif ms" "ratio"
for folder in lighthouses bundled; do
    p=$(ms pack "$work/$folder")
    h=$(ms byhand "$work/$folder")
    printf '%-34s %12s %20s %8s\n' "$folder ($(ls "$work/$folder" | wc -l) files)" "$p" "$h" \
        "$(awk -v p="$p" -v h="$h" 'BEGIN { printf "%.2f", p / h }')"
done
