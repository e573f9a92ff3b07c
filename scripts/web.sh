#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the web pages into build-web/site/ (or $WEB_BUILD_DIR/site/):
# index.html with readfile.js, readfile.wasm, reader.js and its service
# worker, vgldemo.html with its own, and the files each opens (package/,
# demo/). The folder is a static site: any web server can publish it as it
# is. (readfile-site makes one for any package from the installed tree.)
#
#   scripts/web.sh [--serve [PORT]]
#
# --serve then serves the folder on 127.0.0.1 (port 8000 unless given) with
# Python's http.server and prints the address. Installs what the build needs
# as root, and otherwise prints the apt-get line to run.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$here/scripts/deps.sh"

serve=0
port=8000
while (($#)); do
  case $1 in
    --serve) serve=1; if [[ ${2:-} =~ ^[0-9]+$ ]]; then port=$2; shift; fi ;;
    -h|--help) sed -n '2,12s/^# \{0,1\}//p' "$0"; exit 0 ;;
    *) echo "web.sh: unknown option '$1' (try --help)" >&2; exit 64 ;;
  esac
  shift
done

readfile_install_missing "${READFILE_WEB_DEPS[@]}"

build=${WEB_BUILD_DIR:-$here/build-web}
# Debian's emscripten runs its JavaScript tools with Debian's node modules.
NODE_PATH=${NODE_PATH:-/usr/share/nodejs} emcmake cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j"$(nproc)"
echo "The web pages are in $build/site/"

if ((serve)); then
  echo "Serving them at http://127.0.0.1:$port/ (Ctrl+C stops)"
  exec python3 -m http.server --bind 127.0.0.1 --directory "$build/site" "$port"
fi
