# SPDX-License-Identifier: MIT
# Shared by the install tests: what an installed tree must hold.

# installed_files ROOT: every file and link under ROOT.
installed_files() {
    find "$1" \( -type f -o -type l \) | sort
}

# check_installed_files LIST: LIST holds the paths of an installed tree,
# relative to its prefix, one a line. Calls fail for what is wrong.
check_installed_files() {
    local list=$1 f
    for f in bin/readfile bin/readfile-headless bin/vgldemo bin/crunch bin/mkgif bin/plates bin/vglfont \
        bin/readfile-check share/man/man5/package.ini.5.gz share/readfile/package/package.ini bin/readfile-pack \
        libexec/readfile/readfile-window.so share/readfile/package/splash.gif share/readfile/package/intro.txt \
        share/readfile/vgldemo/DEMO.FNT share/readfile/vgldemo/PLASMA.GIF share/applications/readfile.desktop \
        share/icons/hicolor/256x256/apps/readfile.png share/doc/readfile/copyright; do
        grep -qx "$f" "$list" || fail "not installed: $f"
    done
    # A manual page for every program.
    for f in $(grep '^bin/' "$list"); do
        grep -qx "share/man/man1/${f#bin/}.1.gz" "$list" || fail "no manual page for $f"
    done
    # Nothing of the tests, benchmarks, fuzz targets or build tools (but the
    # icon drawer, which readfile-site runs beside the web page).
    if grep -E '(test|bench|fuzz|makeicon|fontconv|probe|closewindow|shotcompare|-headless$)' "$list" |
        grep -vx -e 'bin/readfile-headless' -e 'libexec/readfile/makeicon'; then
        fail "installed, but not for users (above)"
    else
        ok "the installed files: $(wc -l <"$list") of them, nothing from the tests"
    fi
}
