#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The licence line every source file of the tree opens with:
#   scripts/spdx.sh          adds it where it is missing (after a #! line or a
#                            page's doctype)
#   scripts/spdx.sh --check  names each source file without it; status 1 if any
# Source files: C++, JavaScript, HTML templates, shell, Python and CMake files
# that git tracks (the package's documents and pictures are not code).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
tag='SPDX-License-Identifier: MIT'

comment_for() {
  case $1 in
    *.cpp | *.h | *.c | *.js) echo "// $tag" ;;
    *.html | *.html.in) echo "<!-- $tag -->" ;;
    *) echo "# $tag" ;;
  esac
}

sources() {
  git ls-files -- '*.cpp' '*.h' '*.c' '*.js' '*.html' '*.html.in' '*.sh' '*.py' \
    'CMakeLists.txt' '*/CMakeLists.txt' '*.cmake' '*.cmake.in' '.ci/run'
}

# The tag stands in the first line, or the second after a #! line or a
# page's doctype.
tagged() { head -n 2 "$1" | grep -q "$tag"; }

missing=0
while IFS= read -r file; do
  [ -f "$file" ] || continue
  tagged "$file" && continue
  if [ "${1:-}" = --check ]; then
    echo "$file: no '$tag' in its first lines"
    missing=1
    continue
  fi
  line=$(comment_for "$file")
  if head -n 1 "$file" | grep -q -i -E '^(#!|<!doctype)'; then
    sed -i "1a $line" "$file"
  else
    sed -i "1i $line" "$file"
  fi
done < <(sources)
exit $missing
