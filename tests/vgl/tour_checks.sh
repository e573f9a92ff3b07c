# SPDX-License-Identifier: MIT
# Sourced by example_test.sh: the tour (vgl/example/tour.cpp) as built in
# DIR against the installed package, where it runs from, in each place a
# program of one's own runs. The same keys move the marker 8 to the right
# and 4 down everywhere, and the line it prints comes after the screen.
#   tour_checks DIR

tour_keys=(Right Right Down Escape)
tour_end="the marker ended at 164,100 on the 320x200 picture"

tour_headless() {
  local dir=$1 out
  out=$(cd "$dir" && ./tour-headless --keys "Right Right Down Esc" --vram "$work/tour.vram" -- PICTURE.GIF)
  check "tour headless: ends with status 0" [ $? = 0 ]
  check "tour headless: prints where the marker ended" [ "$out" = "./tour-headless: $tour_end" ]
  # The marker, in the picture's brightest colour, at its last place.
  local marker
  marker=$(od -An -tu1 -j $((100 * 320 + 164)) -N 8 "$work/tour.vram" | xargs)
  check "tour headless: the marker is drawn at 164,100" [ "$(echo "$marker" | tr ' ' '\n' | sort -u | wc -l)" = 1 ]
  # Its own argument after --, of any length and bytes: a name that is no
  # file, reported as given, by the headless and the desktop entries.
  local err name
  name=$'no such \x01\t\xff --keys '$(head -c 20000 /dev/zero | tr '\0' x)
  local why="cannot open the file: none of that name in the current folder, or not a regular file"
  err=$(cd "$dir" && ./tour-headless --keys Esc -- "$name" 2>&1 >/dev/null)
  check "tour headless: a picture that is not there ends with status 1" [ $? = 1 ]
  check "tour headless: and says why, naming it as given" [ "$err" = "./tour-headless: $name: $why" ]
  name=${name/$'\xff'/é}  # what terminal_run.py reads back is UTF-8
  err=$(cd "$dir" && "$source_dir/tests/entry/terminal_run.py" ./tour --frontend terminal -- "$name")
  check "tour in a terminal: the same argument, the same words and status" \
    [ "$err" = "1"$'\n'"./tour: $name: $why" ]
}

# The tour in a tmux pane with the terminal front end: the keys typed, then
# the pane after it ended (the printed line is there, on the shell's screen,
# and not under the picture), and the same with READFILE_OUTPUT set.
tour_terminal() {
  local dir=$1
  command -v tmux >/dev/null || { check "tmux is installed" false; return; }
  local run
  for run in held file; do
    # A server of each run's own: a new session on one still shutting down can fail.
    local tm=(tmux -S "$work/tmux-$run.sock" -f /dev/null) env=
    [ $run = file ] && env="READFILE_OUTPUT=$work/tour.out"
    "${tm[@]}" new-session -d -s tour -x 80 -y 25 \
      "cd '$dir' && env TERM=xterm-256color $env ./tour --frontend terminal -- PICTURE.GIF; echo status=\$?; sleep 60"
    # The keys once the picture shows, and its fade-in has had time to end.
    local i
    for i in $(seq 100); do
      "${tm[@]}" capture-pane -p -t tour 2>/dev/null | grep -q '[^ ]' && break
      sleep 0.1
    done
    sleep 0.5
    local k
    for k in "${tour_keys[@]}"; do
      "${tm[@]}" send-keys -t tour "$k"
      sleep 0.3
    done
    local pane=
    for i in $(seq 50); do
      pane=$("${tm[@]}" capture-pane -p -t tour)
      grep -q '^status=' <<<"$pane" && break
      sleep 0.2
    done
    grep -qx 'status=0' <<<"$pane" || printf 'the pane:\n%s\n' "$pane"
    check "tour in tmux ($run): ends with status 0" grep -qx 'status=0' <<<"$pane"
    if [ $run = held ]; then
      check "tour in tmux: the line it printed shows after the screen is given back" \
        grep -qx "./tour: $tour_end" <<<"$pane"
    else
      check "tour in tmux: READFILE_OUTPUT keeps the line off the pane" \
        [ "$(grep -c 'marker ended' <<<"$pane")" = 0 ]
      check "tour in tmux: and in the file it names" grep -qx "./tour: $tour_end" "$work/tour.out"
    fi
    "${tm[@]}" kill-server 2>/dev/null
  done
}

# The tour in a window on a private X server, with real key presses.
tour_window() {
  local dir=$1 tool
  for tool in Xvfb xdotool; do
    command -v $tool >/dev/null || { check "$tool is installed" false; return; }
  done
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
  local xvfb=$! i
  for i in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
  local display=":$(head -n 1 "$work/display")"
  (cd "$dir" && exec env DISPLAY=$display SDL_AUDIODRIVER=dummy ./tour --frontend window -- PICTURE.GIF) \
    >"$work/window.out" 2>"$work/window.err" &
  local tour=$! wid
  wid=$(DISPLAY=$display timeout 10 xdotool search --sync --name '^tour$' | head -n 1)
  check "tour in a window: the window opens" [ -n "$wid" ]
  if [ -n "$wid" ]; then
    DISPLAY=$display xdotool windowfocus --sync "$wid" 2>/dev/null
    sleep 0.5
    DISPLAY=$display xdotool key --delay 150 "${tour_keys[@]}"
  fi
  local status=timeout
  for i in $(seq 100); do
    if ! kill -0 $tour 2>/dev/null; then wait $tour; status=$?; break; fi
    sleep 0.1
  done
  [ "$status" = timeout ] && kill $tour 2>/dev/null
  check "tour in a window: ends with status 0 (got $status)" [ "$status" = 0 ]
  check "tour in a window: prints where the marker ended" [ "$(cat "$work/window.out")" = "./tour: $tour_end" ]
  [ -s "$work/window.err" ] && cat "$work/window.err"
  kill $xvfb 2>/dev/null
  wait $xvfb 2>/dev/null
}

tour_checks() {
  tour_headless "$1"
  tour_terminal "$1"
  tour_window "$1"
}
