#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds every fuzz target (fuzz/CMakeLists.txt, in a CMake tree of its own
# under OUTDIR) with Debian's clang, libFuzzer and the address and
# undefined-behaviour sanitizers, and lays out each target's seed corpus:
#   fuzz/build.sh [OUTDIR]          (default: build-fuzz in the tree)
# gives OUTDIR/<target>_fuzz and OUTDIR/corpus/<target>/ for each target.
set -euo pipefail
src=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
out=${1:-$src/build-fuzz}
mkdir -p "$out"
out=$(cd "$out" && pwd)
cxx=${FUZZ_CXX:-clang++-14}
cc=${FUZZ_CC:-${cxx/clang++/clang}}

# A build tree of its own, by clang with the fuzz targets on (fuzz/CMakeLists.txt).
cmake -S "$src" -B "$out/cmake" -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_C_COMPILER="$cc" \
  -DREADFILE_FUZZ=ON -DREADFILE_TESTS=OFF -DREADFILE_BENCH=OFF \
  -DCMAKE_BUILD_TYPE=Fuzz -DCMAKE_CXX_FLAGS_FUZZ="-g -O1" -DCMAKE_C_FLAGS_FUZZ="-g -O1" >/dev/null
cmake --build "$out/cmake" --target fuzz_targets -j"${FUZZ_JOBS:-8}" >/dev/null

# Seeds: the package's own files and the small fixtures kept in fuzz/.
declare -A seeds=(
  [gif]="package/splash.gif package/*.pic fuzz/gif/seeds/*"
  [getfile]="package/*.txt package/*.pt? package/*.faq package/*.doc fuzz/getfile/seeds/*"
  [font]="demo/DEMO.FNT"
  [uncrunch]="fuzz/uncrunch/seeds/*"
  [termkeys]="fuzz/termkeys/seeds/*"
  [packtext]="fuzz/packtext/seeds/*"
  [picture]="fuzz/picture/seeds/*"
  [manifest]="package/package.ini fuzz/manifest/seeds/*"
  [fontsource]="fuzz/fontsource/seeds/*"
  [crunch]="fuzz/crunch/seeds/*"
)

# The targets are those fuzz/targets.cmake lists.
targets=()
for bin in "$out"/cmake/fuzz/*_fuzz; do
  t=$(basename "$bin" _fuzz)
  targets+=("$t")
  cp "$bin" "$out/${t}_fuzz"
  mkdir -p "$out/corpus/$t"
  (cd "$src" && cp ${seeds[$t]} "$out/corpus/$t/")
  # Inputs that once failed stay in the corpus.
  if [[ -d $src/fuzz/$t/regressions ]]; then cp "$src/fuzz/$t/regressions/"* "$out/corpus/$t/" 2>/dev/null || true; fi
done
echo "fuzz targets in $out: ${targets[*]}"
