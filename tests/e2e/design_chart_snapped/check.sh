# The readout shown and hidden again puts back every pixel: the chart before
# `r` (picture 6) and after `r` twice (picture 8), the cross in the same
# place, are the same picture.
fail=0
cmp -s png/0006.png png/0008.png || { echo "the chart differs after the readout was hidden" >&2; fail=1; }

# The gain each taken load reaches, worked out by numpy from the data set's
# S-parameters at 1000 MHz and the load each summary prints:
#   Gin = S11 + S12 S21 GL / (1 - S22 GL),
#   Gp = |S21|^2 (1 - |GL|^2) / ((1 - |Gin|^2) |1 - S22 GL|^2).
# The load taken off the circle reaches what its summary line says; the one
# snapped to the circle the 15 dB asked for, within 0.01 dB.
/usr/bin/python3 - <<'PY' || fail=1
import re, sys
import numpy as np
lines = [l.strip() for l in open("NPN.DAT")]
count = int(lines[0].split(",")[0])
for k in range(count):
    block = lines[1 + 5 * k: 6 + 5 * k]
    if float(block[0]) == 1000:
        s11, s12, s21, s22 = (float(m) * np.exp(1j * np.radians(float(a)))
                              for m, a in (l.split(",") for l in block[1:]))
def gain_db(r, x):
    gl = (complex(r, x) - 50) / (complex(r, x) + 50)
    gin = s11 + s12 * s21 * gl / (1 - s22 * gl)
    return 10 * np.log10(abs(s21) ** 2 * (1 - abs(gl) ** 2) / ((1 - abs(gin) ** 2) * abs(1 - s22 * gl) ** 2))
text = open("transcript.txt", encoding="utf-8").read()
loads = re.findall(r"chosen load of\s+(\S+)\s+j\s*(\S+)\s+is:", text)
reached = re.findall(r"Operating gain reached with this load: (\S+) dB", text)
ok = len(loads) == 2 and len(reached) == 1
# The readout at every position of the cross against the same arithmetic:
# the gain and |Gout| (with the source conj(Gin)) for the impedance the
# classic row under the prompt gives to seven digits.
checked = 0
for screen in open("screens.txt", encoding="utf-8").read().split("=== screen")[1:]:
    rows = screen.split("\n")[1:]
    head = re.match(r"Point to load and press '\+'\s+Gain (\S+) dB", rows[0])
    where = re.match(r"\s*(\S+)\s+j\s*(\S+)\s+\|Gout\| (\S+) (stable|unstable)", rows[1])
    if not head or not where:
        continue
    r, x = float(where.group(1)), float(where.group(2))
    gl = (complex(r, x) - 50) / (complex(r, x) + 50)
    gin = s11 + s12 * s21 * gl / (1 - s22 * gl)
    gout = s22 + s12 * s21 * np.conj(gin) / (1 - s11 * np.conj(gin))
    good = abs(gain_db(r, x) - float(head.group(1))) < 0.006 and abs(abs(gout) - float(where.group(3))) < 0.0006
    good = good and (where.group(4) == "stable") == (abs(gin) < 1 and abs(gout) < 1)
    if not good:
        print("readout %s differs from %.4f dB, |Gout| %.4f" % (rows[:2], gain_db(r, x), abs(gout)), file=sys.stderr)
    ok = ok and good
    checked += 1
ok = ok and checked >= 8
if ok:
    off, on = gain_db(*map(float, loads[0])), gain_db(*map(float, loads[1]))
    ok = abs(off - float(reached[0])) < 0.006 and abs(on - 15) < 0.01
if not ok:
    print("gains reached: loads %s, lines %s" % (loads, reached), file=sys.stderr)
sys.exit(0 if ok else 1)
PY
exit $fail
