#!/usr/bin/env bash
# Measures the survey of many devices: COUNT generated Touchstone files of
# POINTS frequencies (scripts/make_survey_files.py, 400 by default, the size
# of a data set), surveyed at one frequency between their points by
#   - designer survey, one process per file, as a shell loop over a folder
#     would run it;
#   - designer survey, all the files in one process;
#   - a scikit-rf script (scripts/survey_skrf.py) looping over the same files
#     in one Python process, computing the same figures;
# side by side in each of ROUNDS rounds, so that all three meet the same
# load on a shared machine. CPU time (user and system, as the kernel counted
# it for the children), the median round of each, and the ratios.
#
#   scripts/measure-survey.sh [DESIGNER] [COUNT] [POINTS] [ROUNDS]
#
# DESIGNER defaults to build/src/frontend/designer; COUNT to 100, ROUNDS to 5.
# The scikit-rf script runs with /usr/bin/python3 (Debian's
# python3-scikit-rf). ./test.sh does not run this: timings on a shared
# machine are no test.
set -euo pipefail
cd "$(dirname "$0")/.."
designer=$(realpath "${1:-build/src/frontend/designer}")
count=${2:-100}
points=${3:-400}
rounds=${4:-5}
scripts=$(pwd)/scripts
[ -x "$designer" ] || { echo "build designer first (cmake --build build --target designer)" >&2; exit 2; }
/usr/bin/python3 -c 'import skrf' 2>/dev/null || { echo "scikit-rf is missing: apt-get install python3-scikit-rf" >&2; exit 2; }
work=$(mktemp -d "${TMPDIR:-/tmp}/designer-measure-survey.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"
/usr/bin/python3 "$scripts/make_survey_files.py" files "$count" "$points" 1
files=(files/*.s2p)
at=2345.6

each() { local f; for f in "${files[@]}"; do "$designer" survey --csv --at "$at" "$f" > /dev/null 2>&1; done; }
together() { "$designer" survey --csv --at "$at" "${files[@]}" > /dev/null 2>&1; }
peer() { /usr/bin/python3 "$scripts/survey_skrf.py" "$at" "${files[@]}" > /dev/null 2>&1; }

# The same figures from both, before anything is timed.
"$designer" survey --csv --at "$at" "${files[@]}" > designer.csv 2>/dev/null
peer_out=$(/usr/bin/python3 "$scripts/survey_skrf.py" "$at" "${files[@]}")
/usr/bin/python3 - designer.csv <(printf '%s\n' "$peer_out") <<'PY'
import csv, sys
# (scikit-rf says on standard output that it has no matplotlib: not a row.)
a, b = ([r for r in csv.reader(open(p)) if len(r) == 15] for p in sys.argv[1:3])
assert len(a) == len(b), "not the same number of rows"
for ra, rb in zip(a[1:], b[1:]):
    for x, y in zip(ra[1:], rb[1:]):
        try:
            # K of the classic survey, in singles, near 0: to 2e-5.
            assert abs(float(x) - float(y)) <= 1e-4 * abs(float(y)) + 2e-5, (ra[0], x, y)
        except ValueError:
            assert x == y, (ra[0], x, y)
print(f"designer and scikit-rf agree on {len(a) - 1} files (to 1e-4, or 2e-5 near 0)")
PY

# Milliseconds of CPU of one run of a command: what bash's `times` says its
# children took (asked in this shell itself).
cpu_ms() {  # command
  times > before.txt
  "$1"
  times > after.txt
  awk 'FNR == 2 { split($1, u, "m"); split($2, s, "m"); t[FILENAME] = u[1] * 60 + u[2] + s[1] * 60 + s[2] }
    END { printf "%.1f\n", (t["after.txt"] - t["before.txt"]) * 1000 }' before.txt after.txt
}
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

: > each.txt
: > together.txt
: > peer.txt
for ((r = 0; r < rounds; r++)); do
  cpu_ms each >> each.txt
  cpu_ms together >> together.txt
  cpu_ms peer >> peer.txt
done
e=$(median < each.txt)
t=$(median < together.txt)
p=$(median < peer.txt)
echo "$count files of $points points, CPU time, median of $rounds rounds:"
awk -v e="$e" -v t="$t" -v p="$p" -v n="$count" 'BEGIN {
  printf "  designer survey, a process a file:  %8.1f ms  (%.2f ms a file)\n", e, e / n
  printf "  designer survey, one process:       %8.1f ms  (%.3f ms a file)\n", t, t / n
  printf "  scikit-rf script, one process:      %8.1f ms  (%.2f ms a file)\n", p, p / n
  printf "scikit-rf / designer: %.1f times with a process a file, %.1f times in one process\n", p / e, p / t
}'
