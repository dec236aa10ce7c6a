#!/usr/bin/env bash
# A session of the real program in its window, on a private X display: the
# keys of a key script typed with xdotool, the window's screenshot compared
# with the virtual PC's own picture of the same moment, then sign-off.
#
#   window_session.sh DESIGNER SCREEN_PICTURE KEYS [designer options]
#
# Run it through run_under_xvfb.sh. The key script holds plain lines, each
# typed and followed by Enter.
set -euo pipefail
designer=$(realpath "$1") picture=$(realpath "$2") keys=$(realpath "$3")
shift 3
work=$(mktemp -d "${TMPDIR:-/tmp}/designer-window.XXXXXX")
pid=
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
cd "$work"
fail() { echo "FAIL: $*" >&2; exit 1; }

# Patience for the desktop: the test never waits longer than it must.
until_true() {  # seconds command...
  local deadline=$((SECONDS + $1))
  shift
  until "$@"; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.05
  done
}

"$picture" "$keys" 1 expected "$@"
"$designer" --frontend sdl --scale 1 "$@" 2> stderr.txt &
pid=$!
window=$(timeout 10 xdotool search --sync --name '^designer$' | head -1) || fail "no window appeared"
xdotool windowfocus --sync "$window"

while IFS= read -r line; do
  [ -n "$line" ] && xdotool type --delay 5 -- "$line"
  xdotool key Return
done < "$keys"

shows_expected() {
  xwd -silent -id "$window" | convert xwd:- shot.png
  local want
  for want in expected-*.ppm; do
    [ "$(compare -metric AE shot.png "$want" null: 2>&1 || true)" = 0 ] && return 0
  done
  return 1
}
until_true 15 shows_expected || {
  cp shot.png "${TMPDIR:-/tmp}/designer-window-last.png"
  fail "the window does not show the virtual PC's picture (last screenshot: ${TMPDIR:-/tmp}/designer-window-last.png)"
}

# Sign off; the last screen stays up until a key is pressed.
xdotool type --delay 5 g && xdotool key Return && xdotool type --delay 5 q && xdotool key Return
ended() { xdotool search --name '^designer \(ended' >/dev/null; }
until_true 10 ended || fail "the program did not end"
xdotool key space
status=0
wait "$pid" || status=$?
pid=
[ "$status" = 0 ] || { cat stderr.txt >&2; fail "exit status $status"; }
echo "window session: ok"
