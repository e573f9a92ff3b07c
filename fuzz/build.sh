#!/usr/bin/env bash
# Builds every fuzz target with Debian's clang, libFuzzer and the address and
# undefined-behaviour sanitizers, and lays out each target's seed corpus:
#   fuzz/build.sh [OUTDIR]          (default: build-fuzz in the tree)
# gives OUTDIR/<target>_fuzz and OUTDIR/corpus/<target>/ for each target.
set -euo pipefail
src=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
out=${1:-$src/build-fuzz}
mkdir -p "$out/obj"
out=$(cd "$out" && pwd)
cxx=${FUZZ_CXX:-clang++-14}
flags=(-std=c++20 -g -O1 -fno-omit-frame-pointer -fno-sanitize-recover=undefined -I"$src")

# Each target: its own source, then the modules it tests, on the machine.
machine="pc/video.cpp pc/clock.cpp pc/keyqueue.cpp pc/files.cpp pc/heap.cpp pc/host.cpp pc/keyboard.cpp pc/cp437.cpp"
declare -A sources=(
  [gif]="fuzz/gif/gif_fuzz.cpp vgl/vglgif.cpp $machine"
  [getfile]="fuzz/getfile/getfile_fuzz.cpp list/pool.cpp $machine"
  [font]="fuzz/font/font_fuzz.cpp vgl/vglfonts.cpp vgl/vgl286.cpp vgl/vglline.cpp $machine"
  [uncrunch]="fuzz/uncrunch/uncrunch_fuzz.cpp uncrunch/uncrunch.cpp uncrunch/imagedata.cpp $machine"
  [termkeys]="fuzz/termkeys/termkeys_fuzz.cpp pc/terminal/input.cpp pc/terminal/decoder.cpp pc/terminal/keys.cpp $machine"
)
# Seeds: the package's own files and the small fixtures kept in fuzz/.
declare -A seeds=(
  [gif]="package/splash.gif package/*.pic fuzz/gif/seeds/*"
  [getfile]="package/*.txt package/*.pt? package/*.faq package/*.doc fuzz/getfile/seeds/*"
  [font]="demo/DEMO.FNT"
  [uncrunch]="fuzz/uncrunch/seeds/*"
  [termkeys]="fuzz/termkeys/seeds/*"
)

object() { echo "$out/obj/${1//\//_}.o"; }

# Every source once, in parallel. Only the modules under test carry the
# coverage instrumentation that guides the fuzzer: the targets' own checks
# and models would only slow it down.
all=$(for t in "${!sources[@]}"; do echo "${sources[$t]}"; done | tr ' ' '\n' | sort -u)
for s in $all; do
  sanitize=fuzzer-no-link,address,undefined
  [[ $s == fuzz/* ]] && sanitize=address,undefined
  "$cxx" "${flags[@]}" -fsanitize=$sanitize -c "$src/$s" -o "$(object "$s")" &
done
for job in $(jobs -p); do wait "$job"; done

for t in "${!sources[@]}"; do
  objs=()
  for s in ${sources[$t]}; do objs+=("$(object "$s")"); done
  "$cxx" -fsanitize=fuzzer,address,undefined "${objs[@]}" -o "$out/${t}_fuzz"
  mkdir -p "$out/corpus/$t"
  (cd "$src" && cp ${seeds[$t]} "$out/corpus/$t/")
  # Inputs that once failed stay in the corpus.
  if [[ -d $src/fuzz/$t/regressions ]]; then cp "$src/fuzz/$t/regressions/"* "$out/corpus/$t/" 2>/dev/null || true; fi
done
echo "fuzz targets in $out: ${!sources[*]}"
