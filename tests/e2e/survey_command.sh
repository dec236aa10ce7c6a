#!/usr/bin/env bash
# designer survey, end to end: on the sample data files its figures are
# those of the data menu's own survey of each file (run headless, printed);
# on a folder of generated files, among them damaged ones, they are
# scikit-rf's, a damaged file is one line naming it, its line and what is
# wrong, the others are surveyed all the same and the exit status says one
# failed. File names that would be formulas in a spreadsheet, or hold a
# comma or a quote, come out as text cells a CSV reader takes back whole.
#
#   survey_command.sh DESIGNER SOURCE_DIR
set -uo pipefail
designer=$(realpath "$1")
source_dir=$(realpath "$2")
check="/usr/bin/python3 $source_dir/tests/survey/survey_check.py"
work=$(mktemp -d "${TMPDIR:-/tmp}/designer-survey.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"

fail=0
say() { echo "FAIL: $*" >&2; fail=1; }

# The sample files: the data menu's survey on the printer (main menu d,
# data menu k, p for the printer, Enter at the end, then back and sign off).
cp "$source_dir"/examples/*.DAT "$source_dir"/examples/*.s2p "$source_dir"/examples/*.ts .
printf 'd\nk\np\n\nt\nq\n' > survey.keys
samples=(FET.DAT FET.s2p NPN.DAT NPN.s2p NPN5MA.ts NPNREC.DAT)
"$designer" survey --csv --at 2000 "${samples[@]}" > samples.csv 2> samples.err || say "samples: exit status $?"
pairs=()
for f in "${samples[@]}"; do
  "$designer" --headless --no-runtime --keys survey.keys --printer "printed-$f.txt" "$f" 2> /dev/null
  pairs+=("$f" "printed-$f.txt")
done
$check printed samples.csv 2000 "${pairs[@]}" || say "samples: not the data menu's survey"
$check peer samples.csv 2000 FET.s2p NPN.s2p || say "samples: not scikit-rf's figures"

# A folder of generated files, two of them damaged, one named as a formula.
/usr/bin/python3 "$source_dir/scripts/make_survey_files.py" gen 6 120 7
printf '# MHz S MA R 50\n100 .5 -60 4 100 .05 40 .6 -30\n200 .5 -60 4 100 .05 4O .6 -30\n' > gen/DAMAGED.s2p
printf ' 2 , 8 , 10\r\n 100\r\n .5,-60\r\n' > gen/SHORT.DAT
cp gen/DEV001.s2p =HYPERLINK.s2p
cp gen/DEV001.s2p ./-2+3.s2p
cp gen/DEV002.s2p 'a,"b".s2p'
files=(gen/DEV001.s2p gen/DEV002.s2p gen/DAMAGED.s2p gen/DEV003.s2p gen/DEV004.s2p gen/SHORT.DAT gen/DEV005.s2p
       gen/DEV006.s2p =HYPERLINK.s2p 'a,"b".s2p' -- -2+3.s2p)
"$designer" survey --csv --at 2345.6 "${files[@]}" > gen.csv 2> gen.err
status=$?
[ "$status" = 1 ] || say "generated: exit status $status, expected 1 (a file failed)"
grep -qxF 'designer: survey: gen/DAMAGED.s2p: Touchstone file: line 3: "4O" is not a number' gen.err ||
  { say "the damaged file is not one line naming it, its line and what is wrong"; cat gen.err >&2; }
grep -qF 'designer: survey: gen/SHORT.DAT: text data file: ' gen.err || say "the short .DAT file is not told"
grep -qF 'gen/DEV001.s2p: 2345.6 MHz is not one of its points: interpolated between' gen.err ||
  say "the interpolated frequency is not said"
[ "$(grep -c . gen.csv)" = 10 ] || say "generated: not a header and 9 rows"
$check peer gen.csv 2345.6 gen/DEV00{1,2,3,4,5,6}.s2p || say "generated: not scikit-rf's figures"
# The same device under a formula's name: one text cell, the formula
# disarmed; a comma and quotes in a name quoted as RFC 4180 says.
/usr/bin/python3 - gen.csv <<'PY' || say "CSV text cells not guarded or not quoted"
import csv, sys
rows = list(csv.reader(open(sys.argv[1], newline="")))
names = [r[0] for r in rows]
assert "'=HYPERLINK.s2p" in names and "'-2+3.s2p" in names, names
assert 'a,"b".s2p' in names, names
assert all(len(r) == 15 for r in rows)
byname = {r[0]: r[1:] for r in rows}
assert byname["'=HYPERLINK.s2p"] == byname["'-2+3.s2p"] == byname["gen/DEV001.s2p"]
assert byname['a,"b".s2p'] == byname["gen/DEV002.s2p"]
PY
# The first 400-point file of the data menu's survey, as a generated one.
/usr/bin/python3 "$source_dir/scripts/make_survey_files.py" big 1 400 3
"$designer" survey --csv big/DEV001.s2p > big.csv || say "big: exit status $?"
"$designer" --headless --no-runtime --keys survey.keys --printer printed-big.txt big/DEV001.s2p 2> /dev/null
$check printed big.csv "" big/DEV001.s2p printed-big.txt || say "big: not the data menu's survey"

# The aligned table: a row a file, the interpolated frequency marked, one
# outside the band said so.
"$designer" survey --at 150 NPN.s2p FET.s2p > table.txt 2> table.err
[ "$(head -1 table.txt | awk '{print $1, $2}')" = "file points" ] || say "the table has no header"
grep -q '^NPN.s2p .* 150\* ' table.txt || say "the interpolated frequency is not marked"
grep -qF '* not one of the file' table.txt || say "the mark is not explained"
"$designer" survey --at 99999 NPN.s2p > outside.txt 2> outside.err
grep -qF 'NPN.s2p: 99999 MHz is outside its band' outside.err || say "a frequency outside the band is not said"
# A bad command line.
"$designer" survey > /dev/null 2>&1; [ $? = 2 ] || say "survey without a file: not status 2"
"$designer" survey --at x NPN.s2p > /dev/null 2>&1; [ $? = 2 ] || say "--at x: not status 2"
"$designer" survey --bogus NPN.s2p > /dev/null 2>&1; [ $? = 2 ] || say "--bogus: not status 2"

[ "$fail" = 0 ] && echo "survey command: ok"
exit $fail
