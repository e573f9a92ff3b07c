#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Start-up time and memory of readfile's front ends against their peers,
# measured in one run: the terminal against less (time to the first byte on
# a pseudo-terminal), the window against a minimal SDL2 program (time to
# its window on a private X server). Each figure is the median of RUNS
# starts; memory is read once the program has settled (1 s).
#
#   bench/startup/startup.sh [BIN_DIR] [RUNS]     (default: build/bin, 9)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
bin=$(cd "${1:-$root/build/bin}" && pwd)
runs=${2:-9}
package=$root/package
document=$package/glossary.txt

# median COMMAND...: runs COMMAND $runs times; prints the median of each
# column of its one-line output.
median() {
    for _ in $(seq "$runs"); do "$@"; done | python3 -c '
import statistics, sys
rows = [list(map(float, l.split())) for l in sys.stdin if l.strip()]
print(" ".join("%g" % statistics.median(c) for c in zip(*rows)))'
}

printf '%-30s %10s %10s %10s %6s\n' "" "ms" "peak KB" "RSS KB" "libs"
row() {
    local name=$1
    shift
    read -r ms peak rss libs < <(median "$@")
    printf '%-30s %10s %10s %10s %6s\n' "$name" "$ms" "$peak" "$rss" "$libs"
    local var=${name// /_}
    eval "${var}_ms=$ms ${var}_peak=$peak"
}

export TERM=xterm-256color LANG=C.UTF-8
row "less" env -u DISPLAY -u WAYLAND_DISPLAY python3 "$here/ptystart.py" 1000 less "$document"
row "readfile terminal" env -u DISPLAY -u WAYLAND_DISPLAY python3 "$here/ptystart.py" 1000 \
    "$bin/readfile" --frontend terminal "$package"
python3 -c "import sys; l, r, lp, rp = map(float, sys.argv[1:]); \
print('terminal: %.2fx less to the first byte, %.2fx its peak memory' % (r / l, rp / lp))" \
    "$less_ms" "$readfile_terminal_ms" "$less_peak" "$readfile_terminal_peak"

if ! command -v Xvfb >/dev/null || [ ! -x "$bin/bench_mapwatch" ]; then
    echo "window: skipped (Xvfb or bench_mapwatch missing)"
    exit 0
fi
work=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
export DISPLAY=:$(head -n 1 "$work/display") SDL_AUDIODRIVER=dummy
row "minimal sdl" "$bin/bench_mapwatch" 1000 "$bin/bench_sdlmin"
row "readfile window" "$bin/bench_mapwatch" 1000 "$bin/readfile" --frontend window "$package"
python3 -c "import sys; s, r, sp, rp = map(float, sys.argv[1:]); \
print('window: %.2fx a minimal SDL2 program to its window, %.2fx its peak memory' % (r / s, rp / sp))" \
    "$minimal_sdl_ms" "$readfile_window_ms" "$minimal_sdl_peak" "$readfile_window_peak"
