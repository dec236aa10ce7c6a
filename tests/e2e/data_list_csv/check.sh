# The CSV files are the data set's values and the survey's figures: the
# listing's numbers those of THREE.DAT, read back by a standard CSV reader;
# the survey's K, |Delta| and B1 those printed, to their two decimals.
set -e
/usr/bin/python3 - <<'PY'
import csv
dat = [float(x) for x in open("THREE.DAT").read().replace(",", " ").split()]
rows = list(csv.reader(open("LIST.csv", newline="")))
assert rows[0] == "freq_mhz,s11_mag,s11_deg,s12_mag,s12_deg,s21_mag,s21_deg,s22_mag,s22_deg".split(","), rows[0]
assert len(rows) == 4
for k, row in enumerate(rows[1:]):
    want = dat[3 + 9 * k:3 + 9 * (k + 1)]
    got = [float(x) for x in row]
    assert all(abs(g - w) <= 1e-6 * max(1, abs(w)) for g, w in zip(got, want)), (got, want)
survey = list(csv.reader(open("SURVEY.csv", newline="")))
assert survey[0] == ["freq_mhz", "s21_db", "k", "delta_mag", "b1"], survey[0]
printed = [l for l in open("printer.txt", encoding="latin-1") if l[:10].strip().replace(".", "").isdigit()]
assert len(printed) == 3 == len(survey) - 1
for row, line in zip(survey[1:], printed):
    cols = [float(line[0:10]), float(line[10:20]), float(line[23:33]), float(line[37:47]), float(line[49:59])]
    assert all(abs(float(c) - p) <= 0.005 + 1e-6 for c, p in zip(row, cols)), (row, line)
PY
[ ! -e list.csv ] && [ ! -e LIST.txt ]
