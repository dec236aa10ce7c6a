#!/usr/bin/env bash
# Runs a command on a private X display of its own (Xvfb), so that windows
# never open on the desktop of whoever runs the tests. Xvfb picks a free
# display number itself (-displayfd), so tests started side by side never
# race for one. Exits 77 (skipped) when Xvfb or the X tools the tests use
# are missing.
set -euo pipefail
for tool in Xvfb xdotool xwd convert compare; do
  command -v "$tool" >/dev/null 2>&1 || { echo "skipped: $tool is not installed" >&2; exit 77; }
done
dir=$(mktemp -d "${TMPDIR:-/tmp}/designer-xvfb.XXXXXX")
xvfb=
cleanup() {
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null || true
  rm -rf "$dir"
}
trap cleanup EXIT
mkfifo "$dir/display"
Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp 3> "$dir/display" 2> "$dir/xvfb.log" &
xvfb=$!
read -r -t 20 number < "$dir/display" || { cat "$dir/xvfb.log" >&2; echo "Xvfb did not start" >&2; exit 1; }
DISPLAY=:$number "$@"
