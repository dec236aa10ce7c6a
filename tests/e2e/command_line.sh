#!/usr/bin/env bash
# The command line and the exit statuses of a headless run, as the README
# gives them: each case a command, the status it must end with and what it
# must say. Then what the program is linked with, and the README's "Using
# it" forms, which must be --help's.
#
#   command_line.sh DESIGNER README
set -uo pipefail
designer=$(realpath "$1")
readme=$(realpath "$2")
work=$(mktemp -d "${TMPDIR:-/tmp}/designer-command-line.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"

printf 'q\n' > signs-off.keys          # the main menu's word for sign-off
printf 'r\n' > runs-out.keys           # device entry then waits for a key
printf 'r\n{UPP}\n' > unknown.keys
printf 'r\n{RIGHT\n' > unclosed.keys
mkdir folder.keys

fail=0
check() {  # status text command...: exit with `status`, saying `text` on either output
  local want=$1 text=$2 got
  shift 2
  "$@" > out.txt 2> err.txt < /dev/null
  got=$?
  if [ "$got" != "$want" ]; then
    echo "FAIL: $*: exit status $got, expected $want" >&2
    cat err.txt >&2
    fail=1
  fi
  if [ -n "$text" ] && ! grep -qF -- "$text" out.txt err.txt; then
    echo "FAIL: $*: does not say: $text" >&2
    cat out.txt err.txt >&2
    fail=1
  fi
}
run=("$designer" --headless --no-runtime)

check 0 "usage: designer" "$designer" --help
check 0 "designer 1." "$designer" --version
check 0 "" "${run[@]}" --keys signs-off.keys
check 1 "" "${run[@]}" --video none --keys signs-off.keys
check 2 "unknown argument: --bogus" "$designer" --bogus
check 2 "survey needs one data file at least" "$designer" survey
check 0 "designer survey [--at MHZ] [--csv] FILE..." "$designer" survey --help
check 1 "designer: survey: missing.s2p: no such file" "$designer" survey missing.s2p
check 2 "cannot read key script missing.keys: No such file or directory" "${run[@]}" --keys missing.keys
check 2 "cannot read key script folder.keys: it is a folder" "${run[@]}" --keys folder.keys
check 2 "cannot read key script -: it is a folder" sh -c '"$@" --keys - < folder.keys' sh "${run[@]}"
check 2 "unknown key {UPP}" "${run[@]}" --keys unknown.keys
check 2 "unclosed {" "${run[@]}" --keys unclosed.keys
check 3 "" "${run[@]}" --keys runs-out.keys
check 4 "cannot write /dev/full: No space left on device" "${run[@]}" --keys signs-off.keys --transcript /dev/full
check 4 "cannot write /dev/full: No space left on device" "${run[@]}" --keys signs-off.keys --screens /dev/full
check 4 "cannot write no-folder/screens.txt" "${run[@]}" --keys signs-off.keys --screens no-folder/screens.txt
check 4 "cannot write pictures into signs-off.keys" "${run[@]}" --keys signs-off.keys --png-dir signs-off.keys

# A headless run loads neither the window's SDL2 nor the terminal's chafa.
if command -v ldd >/dev/null && ldd "$designer" | grep -E "libSDL2|libchafa" >&2; then
  echo "FAIL: the program is linked with SDL2 or chafa: every run loads them" >&2
  fail=1
fi

# The forms of the command line in the README's "Using it" are --help's.
awk '/^## Using it/ { on = 1; next } on && /^```/ { if (block) exit; block = 1; next } block' "$readme" > readme-forms.txt
"$designer" --help | sed -n '1,/^$/p' | sed '$d' > help-forms.txt
if ! diff -u readme-forms.txt help-forms.txt >&2; then
  echo "FAIL: the README's forms of the command line are not --help's" >&2
  fail=1
fi
# Every exit status of a headless run is in the README.
for status in 0 1 2 3 4; do
  grep -A12 '^Exit status of a headless run' "$readme" | grep -q "^| $status |" ||
    { echo "FAIL: the README does not give exit status $status" >&2; fail=1; }
done
# And every exit status of a survey.
for status in 0 1 2; do
  grep -A6 '^Exit status of a survey' "$readme" | grep -q "^| $status |" ||
    { echo "FAIL: the README does not give the survey's exit status $status" >&2; fail=1; }
done
[ "$fail" = 0 ] && echo "command line: ok"
exit $fail
