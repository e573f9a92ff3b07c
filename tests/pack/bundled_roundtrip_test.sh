#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The bundled package written as an author would write it (its documents in
# UTF-8) packs back into itself: every document and picture byte for byte,
# and the manifest but for the long names it gives, now DOS names.
#
#   bundled_roundtrip_test.sh PACK_TOOL SOURCE_DIR
set -u
pack=$1 source=$2
source "$source/tests/support/check.sh"
mkdir "$work/src"
for f in "$source"/package/*; do
  case ${f##*/} in
    *.pic | *.gif | package.ini | LICENSE) cp "$f" "$work/src/" ;;
    *) iconv -f IBM437 -t UTF-8 "$f" >"$work/src/${f##*/}" ;;
  esac
done
"$pack" "$work/src" "$work/out" >"$work/report" 2>"$work/problems"
check "it packs" [ $? = 0 ]
check "without a word on stderr" [ ! -s "$work/problems" ]
for f in "$work"/out/*; do
  [ "${f##*/}" = package.ini ] && continue
  check "${f##*/} is the bundled one" cmp -s "$f" "$source/package/${f##*/}"
done
check "the pictures are copied as they are" \
  [ "$(grep -c "copied as it was, in the reader's own GIF layout" "$work/report")" = "$(ls "$source"/package/*.pic "$source"/package/*.gif | wc -l)" ]
check "the manifest differs only in the names DOS shortens" \
  diff <(sed 's/coastline\.txt/coastlin.txt/; s/dimension\.txt/dimensio.txt/' "$source/package/package.ini") "$work/out/package.ini"
echo "$fails failed"
[ "$fails" = 0 ]
