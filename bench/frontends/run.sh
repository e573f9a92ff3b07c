#!/bin/bash
# SPDX-License-Identifier: MIT
# Both front ends with the same keys: wake-ups a second at an idle menu and
# key latency (p50, p99). The figures of issue reports come from here.
#
# usage: bench/frontends/run.sh BIN_DIR PACKAGE_DIR [SECONDS] [KEYS]
set -u
here=$(dirname "$0")
bin=$(cd "$1" && pwd) package=$(cd "$2" && pwd)  # the window's runs start in the package
python3 "$here/terminal.py" "$bin/readfile" "$package" "${3:-20}" "${4:-200}"
"$here/window.sh" "$bin/readfile" "$package" "${3:-20}" "${4:-200}"
