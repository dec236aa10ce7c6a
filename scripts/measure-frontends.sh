#!/usr/bin/env bash
# Measures what the frontends cost while the program waits for a key: the
# CPU time the real program takes, waiting at a prompt (the cursor blinking),
# in a menu of the window runtime and in the load-picking loop (the program polls the keyboard without
# pause), in a terminal (a tmux pane) and in a window (on a private Xvfb
# display). The time from a key to the screen, and the bytes a terminal is
# sent, are measured by the benchmark bench/frontend_bench.cpp.
#
#   scripts/measure-frontends.sh [BUILD_DIR] [SECONDS]
#
# BUILD_DIR (default build/) must hold the tests (host_probe shows the
# program's Smith chart and its load picking on their own); SECONDS (default
# 10) is how long each case is measured.
set -euo pipefail
cd "$(dirname "$0")/.."
window_part=false
if [ "${1:-}" = --window-part ]; then
  window_part=true
  shift
fi
build=$(realpath "${1:-build}")
seconds=${2:-10}
designer=$build/src/frontend/designer
probe=$build/tests/frontend/host_probe
[ -x "$designer" ] && [ -x "$probe" ] || { echo "build designer and its tests in $build first" >&2; exit 2; }

# shellcheck source=until_true.sh
. "$(dirname "$0")/until_true.sh"

# The share of one core a process used over $seconds seconds.
cpu_share() {  # pid
  local hz before after
  hz=$(getconf CLK_TCK)
  before=$(awk '{print $14 + $15}' "/proc/$1/stat")
  sleep "$seconds"
  after=$(awk '{print $14 + $15}' "/proc/$1/stat")
  awk -v t=$((after - before)) -v hz="$hz" -v s="$seconds" 'BEGIN { printf "%.2f%% of a core", 100 * t / hz / s }'
}

if $window_part; then
  # Running on the private display (see below).
  cd "$(mktemp -d)"
  "$designer" --frontend sdl --no-runtime 2>/dev/null &
  pid=$!
  window=$(timeout 10 xdotool search --sync --name '^designer$' | head -1)
  xdotool windowfocus --sync "$window" type r && xdotool key Return && xdotool type n && xdotool key Return
  sleep 2  # the title pause, and the prompt coming up
  echo "window, waiting at a prompt:        $(cpu_share "$pid")"
  kill "$pid" && wait "$pid" 2>/dev/null || true
  "$designer" --frontend sdl 2>/dev/null &
  pid=$!
  timeout 10 xdotool search --sync --name '^designer$' >/dev/null
  sleep 2  # the title pause, and the main menu coming up
  echo "window, waiting in the main menu:   $(cpu_share "$pid")"
  kill "$pid" && wait "$pid" 2>/dev/null || true
  "$probe" --frontend sdl --mode 12 --title probe &
  pid=$!
  timeout 10 xdotool search --sync --name '^probe$' >/dev/null
  sleep 1
  echo "window, load-picking loop:          $(cpu_share "$pid")"
  kill "$pid" && wait "$pid" 2>/dev/null || true
  exit 0
fi

# The terminal: tmux panes running the program and the probe.
socket=designer-measure-$$
tmux() { command tmux -L "$socket" -f /dev/null "$@"; }
trap 'tmux kill-server 2>/dev/null || true' EXIT
shows() { tmux capture-pane -p -t "$1" | grep -qF -- "$2"; }
tmux new-session -d -s prompt -x 100 -y 31 "exec '$designer' --frontend tty --no-runtime"
until_true 10 shows prompt "/"
tmux send-keys -t prompt r Enter n Enter
until_true 10 shows prompt "S11 (mag, angle deg)?"
echo "terminal, waiting at a prompt:      $(cpu_share "$(tmux display -p -t prompt '#{pane_pid}')")"
tmux new-session -d -s menu -x 100 -y 31 "exec '$designer' --frontend tty"
until_true 10 shows menu "Main menu"
echo "terminal, waiting in the main menu:  $(cpu_share "$(tmux display -p -t menu '#{pane_pid}')")"
tmux new-session -d -s chart -x 100 -y 31 "exec '$probe' --frontend tty --mode 12"
until_true 10 shows chart "Point to load and press '+'"
echo "terminal, load-picking loop:        $(cpu_share "$(tmux display -p -t chart '#{pane_pid}')")"

# The window, on a display of its own.
if [ -f "$build/CMakeCache.txt" ] && grep -q "designer_frontend_sdl" "$build/src/frontend/Makefile" 2>/dev/null; then
  tests/frontend/run_under_xvfb.sh "$0" --window-part "$build" "$seconds"
else
  echo "window: this build has no window frontend"
fi
