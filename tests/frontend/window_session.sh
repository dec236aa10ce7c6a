#!/usr/bin/env bash
# A session of the real program in its window, on a private X display: the
# keys of a key script typed with xdotool, the window's screenshot compared
# with the virtual PC's own picture of the same moment, then sign-off.
#
#   window_session.sh DESIGNER SCREEN_PICTURE KEYS FILES SCALE [designer options]
#
# Run it through run_under_xvfb.sh. The key script holds plain lines, each
# typed and followed by Enter: those before a line "---" lead to the moment
# compared, those after it end the program. FILES is a folder copied into
# the working folder first (- for none).
set -euo pipefail
designer=$(realpath "$1") picture=$(realpath "$2") keys=$(realpath "$3") files=$4 scale=$5
[ "$files" != - ] && files=$(realpath "$files")
shift 5
work=$(mktemp -d "${TMPDIR:-/tmp}/designer-window.XXXXXX")
pid=
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
cd "$work"
fail() { echo "FAIL: $*" >&2; exit 1; }
[ "$files" != - ] && cp -r "$files/." .
sed '/^---$/,$d' "$keys" > to-moment.keys
sed '1,/^---$/d' "$keys" > to-end.keys
type_lines() {
  local line
  while IFS= read -r line; do
    [ -n "$line" ] && xdotool type --delay 5 -- "$line"
    xdotool key Return
  done < "$1"
}

# Patience for the desktop: the test never waits longer than it must.
until_true() {  # seconds command...
  local deadline=$((SECONDS + $1))
  shift
  until "$@"; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.05
  done
}

"$picture" to-moment.keys "$scale" expected "$@"
"$designer" --frontend sdl --scale "$scale" "$@" 2> stderr.txt &
pid=$!
window=$(timeout 10 xdotool search --sync --name '^designer$' | head -1) || fail "no window appeared"
xdotool windowfocus --sync "$window"

type_lines to-moment.keys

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
type_lines to-end.keys
ended() { xdotool search --name '^designer \(ended' >/dev/null; }
until_true 10 ended || fail "the program did not end"
xdotool key space
status=0
wait "$pid" || status=$?
pid=
[ "$status" = 0 ] || { cat stderr.txt >&2; fail "exit status $status"; }
echo "window session: ok"
