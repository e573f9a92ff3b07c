#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# readfile installed as a user installs it, run from elsewhere, then moved.
#
#   install_test.sh BUILD_DIR SOURCE_DIR
set -u
build=$1 source=$2
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
ok() { echo "ok: $*"; }

cmake --install "$build" --prefix "$work/a" >/dev/null || { echo "FAIL: cmake --install"; exit 1; }

# What is installed, and nothing of the tests, benchmarks or build tools.
source "$here/installed.sh"
installed_files "$work/a" | sed "s|^$work/a/||" | sort >"$work/files"
check_installed_files "$work/files"
file "$work/a/share/icons/hicolor/256x256/apps/readfile.png" | grep -q 'PNG image data, 256 x 256' &&
    ok "a 256x256 PNG icon" || fail "the icon is $(file -b "$work/a/share/icons/hicolor/256x256/apps/readfile.png")"

# main_menu PREFIX [ARGS...]: the installed harness, started in a folder
# with no package, shows the bundled package's main menu after the splash
# and the quotation; prints its text page.
mkdir "$work/elsewhere"
main_menu() {
    local prefix=$1
    shift
    (cd "$work/elsewhere" && "$prefix/bin/readfile-headless" --keys "Enter Enter" --text /dev/stdout "$@")
}
# first_document PREFIX [ARGS...]: the second row of the first document.
first_document() {
    local prefix=$1
    shift
    (cd "$work/elsewhere" && "$prefix/bin/readfile-headless" --keys "Enter Enter Down Enter" --text /dev/stdout "$@") |
        sed -n 2p | sed 's/ *$//'
}
want_menu=$("$build/bin/readfile-headless" --dir "$source/package" --keys "Enter Enter" --text /dev/stdout)

cp -r "$source/package" "$work/copy"
printf 'A CHANGED COPY\r\n' >"$work/copy/intro.txt"

check_prefix() {
    local prefix=$1 what=$2
    [ "$(main_menu "$prefix")" = "$want_menu" ] && ok "$what: the bundled package's main menu" ||
        fail "$what: not the bundled package's main menu"
    [ "$(first_document "$prefix")" = "A Short History of Roughness" ] && ok "$what: the bundled document" ||
        fail "$what: the first document is '$(first_document "$prefix")'"
    [ "$(first_document "$prefix" --dir "$work/copy")" = "A CHANGED COPY" ] && ok "$what: a package named by --dir" ||
        fail "$what: --dir shows '$(first_document "$prefix" --dir "$work/copy")'"
    # readfile finds its window module beside it: with a display that does
    # not answer, it gets as far as asking SDL for a window.
    local dead=:4999 err
    err=$(env -u WAYLAND_DISPLAY DISPLAY=$dead "$prefix/bin/readfile" --frontend window "$work/copy" 2>&1 | head -n 1)
    [ "$err" = "readfile: cannot open a window on DISPLAY=$dead" ] && ok "$what: the window module loads" ||
        fail "$what: readfile --frontend window says '$err'"
    # And the terminal front end runs the bundled package.
    local run
    run=$(cd "$work/elsewhere" && env -u DISPLAY -u WAYLAND_DISPLAY "$source/tests/entry/terminal_run.py" "$prefix/bin/readfile")
    [ "$run" = 130 ] && ok "$what: readfile in a terminal" || fail "$what: readfile in a terminal: $run"
}

# The checker, installed, on the bundled package it is installed with.
check=$("$work/a/bin/readfile-check" "$work/a/share/readfile/package")
[ "$check" = "readfile-check: $work/a/share/readfile/package: 0 errors, 0 warnings" ] &&
    ok "readfile-check on the installed package" || fail "readfile-check says: $check"

check_prefix "$work/a" "installed"
mv "$work/a" "$work/moved"
check_prefix "$work/moved" "moved elsewhere"

if ((failures)); then
    echo "$failures failures"
    exit 1
fi
echo "all install checks passed"
