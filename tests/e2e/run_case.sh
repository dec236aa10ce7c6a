#!/usr/bin/env bash
# Runs one end-to-end case: the headless program on the case's key script in
# a fresh folder, then compares what it wrote with the expected files.
#
#   run_case.sh DESIGNER CASE_DIR
#
# A case folder holds:
#   keys                 the key script
#   args                 extra command-line arguments (optional, one line)
#   files/               files copied into the working folder first (optional)
#   setup.sh             run in the working folder before the program, for what
#                        files/ cannot hold: permissions, links (optional)
#   expected.status      the exit status (default 0)
#   expected.transcript  expected.screens  expected.printer   compared when present
#   expected.files/      files the run must leave behind, compared byte for byte
#   check.sh             further checks, run in the working folder (optional)
# With UPDATE=1 the expected files are written from this run instead
# (expected.files/ too: the files of the names it already holds).
set -euo pipefail
designer=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
case_dir=$(cd "$2" && pwd)
name=$(basename "$case_dir")
work=$(mktemp -d "${TMPDIR:-/tmp}/designer-e2e-$name.XXXXXX")
trap 'rm -rf "$work"' EXIT

[ -d "$case_dir/files" ] && cp -r "$case_dir/files/." "$work/"
[ -f "$case_dir/setup.sh" ] && (cd "$work" && bash "$case_dir/setup.sh")
args=()
[ -f "$case_dir/args" ] && read -r -a args < "$case_dir/args"

cd "$work"
set +e
"$designer" --headless --keys "$case_dir/keys" --transcript transcript.txt --screens screens.txt \
  --printer printer.txt --clock "1992-02-03 14:05:09" "${args[@]}" 2> stderr.txt
status=$?
set -e

# The free space of the disk differs from machine to machine.
for f in transcript.txt screens.txt; do
  [ -f "$f" ] && sed -i -E 's/^ [0-9.E+]+ Bytes free$/ <free> Bytes free/' "$f"
done
touch printer.txt

fail=0
compare() {  # expected-file actual-file
  local expected=$case_dir/$1 actual=$2
  if [ "${UPDATE:-0}" = 1 ]; then
    cp "$actual" "$expected"
  elif [ -f "$expected" ] && ! diff -u "$expected" "$actual"; then
    echo "FAIL: $name: $1 differs" >&2
    fail=1
  fi
}
echo "$status" > status.txt
if [ "${UPDATE:-0}" = 1 ]; then
  [ "$status" != 0 ] && echo "$status" > "$case_dir/expected.status" || rm -f "$case_dir/expected.status"
  cp transcript.txt "$case_dir/expected.transcript"
  cp screens.txt "$case_dir/expected.screens"
  if [ -s printer.txt ]; then cp printer.txt "$case_dir/expected.printer"; else rm -f "$case_dir/expected.printer"; fi
  if [ -d "$case_dir/expected.files" ]; then
    for f in "$case_dir/expected.files"/*; do cp "$work/$(basename "$f")" "$f"; done
  fi
else
  expected_status=0
  [ -f "$case_dir/expected.status" ] && expected_status=$(cat "$case_dir/expected.status")
  if [ "$status" != "$expected_status" ]; then
    echo "FAIL: $name: exit status $status, expected $expected_status" >&2
    cat stderr.txt >&2
    fail=1
  fi
  compare expected.transcript transcript.txt
  compare expected.screens screens.txt
  compare expected.printer printer.txt
  if [ -d "$case_dir/expected.files" ]; then
    for f in "$case_dir/expected.files"/*; do
      if ! cmp -s "$f" "$work/$(basename "$f")"; then
        echo "FAIL: $name: file $(basename "$f") differs" >&2
        fail=1
      fi
    done
  fi
  if [ -f "$case_dir/check.sh" ]; then
    bash "$case_dir/check.sh" || { echo "FAIL: $name: check.sh" >&2; fail=1; }
  fi
fi
exit $fail
