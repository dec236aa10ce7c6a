#!/usr/bin/env bash
# Measures what a hostile file within the size bound costs: 32 MB of one
# line, "# Hz S MA R 50" then "1 " sixteen million times, read by the data
# menu's Touchstone read (refused) and by the listing of the folder's
# Touchstone files ("ts" and Enter, which reads each file through to count
# its frequencies). Its CPU time per megabyte beside the reader's on a
# network analyser's 16,001-point sweep (scripts/big-touchstone.py) in the
# same run, a session that reads nothing taken off both; and the most
# memory the process held, beside the file's size.
#
#   scripts/measure-hostile-file.sh [DESIGNER] [ROUNDS]
#
# DESIGNER defaults to build/src/frontend/designer; ROUNDS defaults to 5.
set -euo pipefail
cd "$(dirname "$0")/.."
designer=$(realpath "${1:-build/src/frontend/designer}")
rounds=${2:-5}
scripts=$(pwd)/scripts
[ -x "$designer" ] || { echo "build designer first (cmake --build build --target designer)" >&2; exit 2; }
work=$(mktemp -d "${TMPDIR:-/tmp}/designer-measure.XXXXXX")
trap 'rm -rf "$work"' EXIT
# shellcheck source=measure_cpu.sh
. "$scripts/measure_cpu.sh"
cd "$work"

mkdir hostile sweep
{
  printf '# Hz S MA R 50\n'
  awk 'BEGIN { s = "1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 "; for (i = 0; i < 1000000; i++) printf "%s", s }'
} > hostile/ONELINE.s2p
"$scripts/big-touchstone.py" MA > sweep/SWEEP.s2p
printf 'd\nts\nONELINE.s2p\n' > read.keys   # refused: the reason, and a key
printf 'd\nts\n\n' > list.keys                # the listing
printf 'd\nts\nSWEEP.s2p\nn\n' > sweep.keys   # read, 400 of them declined
printf 'd\n' > nothing.keys
run() {  # folder keys
  (cd "$1" && "$designer" --headless --no-runtime --keys "../$2" --printer /dev/null >/dev/null 2>&1) || true
}
read_hostile() { run hostile read.keys; }
list_hostile() { run hostile list.keys; }
read_sweep() { run sweep sweep.keys; }
nothing() { run sweep nothing.keys; }
hostile_bytes=$(wc -c < hostile/ONELINE.s2p)
sweep_bytes=$(wc -c < sweep/SWEEP.s2p)
run hostile list.keys >/dev/null
if ! (cd hostile && "$designer" --headless --no-runtime --keys ../list.keys --screens ../screens.txt >/dev/null 2>&1); then :; fi
grep -q "ONELINE.s2p *cannot be read: line 2" screens.txt || { echo "the listing did not refuse the file at line 2" >&2; exit 1; }

peak_mb() {  # folder keys: the most memory the process held, MB
  (cd "$1" && /usr/bin/time -f '%M' "$designer" --headless --no-runtime --keys "../$2" --printer /dev/null \
    2>&1 >/dev/null | tail -1) | awk '{ printf "%.1f", $1 / 1024 }'
}
echo "ONELINE.s2p: $hostile_bytes bytes; SWEEP.s2p: $sweep_bytes bytes (16001 points)"
echo "peak memory: refused $(peak_mb hostile read.keys) MB, listed $(peak_mb hostile list.keys) MB," \
  "a session that reads nothing $(peak_mb sweep nothing.keys) MB; the file $(awk -v b="$hostile_bytes" 'BEGIN { printf "%.1f", b / 1048576 }') MB"

# The megabytes a second of CPU that reading a file takes, a session that
# reads nothing taken off (the times measured go to stderr).
rate() {  # label command runs bytes
  side_by_side "$rounds" "nothing read" 10 nothing "$1" "$3" "$2" > side.txt
  head -2 side.txt >&2
  awk -v t="$median_b" -v base="$median_a" -v bytes="$4" 'BEGIN { print (t > base) ? bytes / 1e3 / (t - base) : 0 }'
}
sweep_rate=$(rate "the sweep read" read_sweep 10 "$sweep_bytes")
refused_rate=$(rate "ONELINE.s2p refused" read_hostile 2 "$hostile_bytes")
listed_rate=$(rate "ONELINE.s2p listed" list_hostile 2 "$hostile_bytes")
awk -v s="$sweep_rate" -v r="$refused_rate" -v l="$listed_rate" 'BEGIN {
  printf "reader on the sweep %.0f MB/s; the hostile file refused at %.0f MB/s, listed at %.0f MB/s\n", s, r, l
  if (s > 0) printf "ratio: the hostile file at %.2f (refused) and %.2f (listed) of the reader'"'"'s rate\n", r / s, l / s }'
