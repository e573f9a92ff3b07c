#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Debian package: built by CPack from this build, its files, its
# Depends, what lintian says of it, and its programs run from a root it is
# unpacked into.
#
#   deb_test.sh BUILD_DIR SOURCE_DIR VERSION
set -u
build=$1 source=$2 version=$3
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
ok() { echo "ok: $*"; }

(cd "$build" && cpack -G DEB -B "$work/out" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; exit 1; }
deb=$(ls "$work"/out/readfile_"$version"_*.deb 2>/dev/null | head -n 1)
[ -n "$deb" ] || { echo "FAIL: no package built"; cat "$work/cpack.log"; exit 1; }
ok "built $(basename "$deb"), $(stat -c %s "$deb") bytes"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = readfile ] && [ "$(field Version)" = "$version" ] && [ "$(field Section)" = education ] &&
    [ -n "$(field Maintainer)" ] && ok "name, version, section, maintainer" || fail "control: $(dpkg-deb -f "$deb")"
depends=$(field Depends)
for lib in libsdl2-2.0-0 libpng16-16 libtinfo6; do
    [[ $depends == *"$lib "* || $depends == *"$lib," || $depends == *"$lib" ]] || fail "Depends lacks $lib: $depends"
done
ok "Depends: $depends"

source "$here/installed.sh"
dpkg-deb -c "$deb" | awk '{print $NF}' | grep -v '/$' | sed 's|^\./usr/||' | sort >"$work/files"
check_installed_files "$work/files"

if command -v lintian >/dev/null; then
    lintian --tag-display-limit 0 "$deb" >"$work/lintian" 2>&1
    if grep -q '^E:' "$work/lintian"; then
        fail "lintian reports errors"
        cat "$work/lintian"
    else
        ok "lintian: no errors ($(grep -c '^W:' "$work/lintian") warnings)"
    fi
else
    fail "lintian is missing: scripts/deps.sh lists it"
fi

# Unpacked into a throwaway root, without a display.
dpkg-deb -x "$deb" "$work/root"
mkdir "$work/elsewhere"
row=$(cd "$work/elsewhere" && "$work/root/usr/bin/readfile-headless" --keys "Enter Enter Down Enter" --text /dev/stdout |
    sed -n 2p | sed 's/ *$//')
[ "$row" = "A Short History of Roughness" ] && ok "the unpacked harness shows the bundled package" ||
    fail "the unpacked harness shows '$row'"
run=$(cd "$work/elsewhere" && env -u DISPLAY -u WAYLAND_DISPLAY "$source/tests/entry/terminal_run.py" \
    "$work/root/usr/bin/readfile")
[ "$run" = 130 ] && ok "the unpacked readfile runs in a terminal" || fail "the unpacked readfile: $run"

if ((failures)); then
    echo "$failures failures"
    exit 1
fi
echo "all package checks passed"
