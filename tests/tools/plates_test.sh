#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The package's pictures are what the generator draws, byte for byte, and
# the package holds no picture that the generator does not draw.
set -eu
plates=$1 source=$2
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
"$plates" --font "$source/demo/DEMO.FNT" --out "$out"
status=0
for f in "$out"/*; do
  cmp "$f" "$source/package/${f##*/}" || status=1
done
for f in "$source"/package/*.pic "$source"/package/*.gif; do
  [[ -e $out/${f##*/} ]] || { echo "${f##*/} is not drawn by plates" >&2; status=1; }
done
exit $status
