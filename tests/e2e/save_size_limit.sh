#!/usr/bin/env bash
# Saving past the file-size limit of the process: the save fails with
# "Disk full" and the program goes on, the old file stays as it was and no
# part of the new one is left behind.
#
#   save_size_limit.sh DESIGNER
set -euo pipefail
designer=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
work=$(mktemp -d "${TMPDIR:-/tmp}/designer-limit.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"

# A data set of 40 points, about 1.7 KB as the program writes it.
{
  printf ' 40, 5, 10\r\n'
  for k in $(seq 1 40); do
    printf ' %d\r\n .5,-45\r\n .05, 40\r\n 4, 90\r\n .6,-30\r\n' $((k * 100))
  done
} > BIG.DAT
printf 'old\r\n' > OUT.DAT
cat > keys <<'KEYS'
d
gg

BIG
s
OUT
{SPACE}{NOENTER}
t
q
KEYS

set +e
(ulimit -f 1 && exec "$designer" --headless --no-runtime --keys keys --transcript /dev/null) 2> stderr.txt
status=$?
set -e
fail=0
[ "$status" = 0 ] || { echo "FAIL: exit status $status, expected 0" >&2; fail=1; }
grep -qx 'designer: run-time failure: Disk full: OUT.DAT' stderr.txt ||
  { echo "FAIL: no Disk full reported" >&2; cat stderr.txt >&2; fail=1; }
[ "$(cat OUT.DAT)" = $'old\r' ] || { echo "FAIL: OUT.DAT changed" >&2; fail=1; }
left=$(ls -A | grep -v -x -e BIG.DAT -e OUT.DAT -e keys -e stderr.txt -e printer.txt || true)
[ -z "$left" ] || { echo "FAIL: left behind: $left" >&2; fail=1; }
exit $fail
