#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The GIF decoder's figures, all from one build (a Release build is best):
#   1. bench_gif: MB/s of vglGif, giflib and stb_image on every picture, from
#      memory and from the file, best of REPS repetitions run interleaved;
#   2. callgrind: instructions and conditional branches per decode from
#      memory, and the branches its simulated predictor misses;
#   3. perf stat: the processor's own branch misses per decode, where the
#      machine lets perf count them.
#   bench/gif.sh [BUILD_DIR] [REPS]      (default: build, 5)
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-$here/build}
reps=${2:-5}
bin=$build/bin
for tool in bench_gif bench_gif_decode; do
  [[ -x $bin/$tool ]] || { echo "gif.sh: no $bin/$tool (build with READFILE_BENCH=ON)" >&2; exit 1; }
done
work=$(mktemp -d /tmp/readfile-gif-sh-XXXXXX)
trap 'rm -rf "$work"' EXIT

"$bin/bench_gif" --benchmark_repetitions="$reps" --benchmark_enable_random_interleaving=true \
  --benchmark_min_time=0.05s 2>/dev/null | sed -n '/^from /,$p'

"$bin/bench_gif" --inputs "$work"
count=5
perf_works=0
if command -v perf >/dev/null &&
   perf stat -x, -e branch-misses true 2>&1 >/dev/null | grep -q '^[0-9]*,,branch-misses'; then
  perf_works=1
fi
if ! command -v valgrind >/dev/null; then
  echo "gif.sh: valgrind is not installed; no instruction counts" >&2
  exit 0
fi

# Branch misses counted by perf for COUNT decodes, less those of none.
perf_misses() {
  local n0 n1
  n0=$(perf stat -x, -e branch-misses "$bin/bench_gif_decode" "$1" 0 2>&1 >/dev/null | cut -d, -f1)
  n1=$(perf stat -x, -e branch-misses "$bin/bench_gif_decode" "$1" 200 2>&1 >/dev/null | cut -d, -f1)
  echo $(((n1 - n0) / 200))
}

echo
printf '%-16s %12s %12s %14s %12s\n' "per decode" "instructions" "cond. branch" "missed (sim.)" "missed (perf)"
for file in "$work"/*; do
  out=$work/callgrind.out
  valgrind --tool=callgrind --branch-sim=yes --collect-atstart=no --toggle-collect='vglGifMemory*' \
    --callgrind-out-file="$out" "$bin/bench_gif_decode" "$file" "$count" >/dev/null 2>&1
  # events: Ir Bc Bcm Bi Bim
  read -r ir bc bcm < <(awk '/^summary:/ { print $2, $3, $4 }' "$out")
  rm -f "$out"
  misses=-
  ((perf_works)) && misses=$(perf_misses "$file")
  printf '%-16s %12d %12d %14d %12s\n' "$(basename "$file")" $((ir / count)) $((bc / count)) $((bcm / count)) "$misses"
done
((perf_works)) || echo "(perf cannot count branch misses on this machine: the simulated ones only)"
