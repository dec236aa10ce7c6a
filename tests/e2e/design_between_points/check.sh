# The design at 1234 MHz, between the data set's 1000 and 1500 MHz: the
# report's S-parameters, K, |Delta| and Gmag against the device interpolated
# independently (numpy: each magnitude and unwrapped angle linearly in
# frequency) and its figures worked out in double precision.
/usr/bin/python3 - <<'PY'
import re, sys
import numpy as np

rows = [l.strip() for l in open("BAND.DAT") if l.strip()]
points = []
for i in range(1, len(rows), 5):
    f = float(rows[i])
    points.append((f, [tuple(float(x) for x in rows[i + k].split(",")) for k in range(1, 5)]))
points.sort()
at = 1234.0
lo = max(p for p in points if p[0] <= at)
hi = min(p for p in points if p[0] >= at)
t = (at - lo[0]) / (hi[0] - lo[0])
s = {}
for name, k in (("S11", 0), ("S12", 1), ("S21", 2), ("S22", 3)):
    mag = lo[1][k][0] + t * (hi[1][k][0] - lo[1][k][0])
    ang = np.unwrap(np.radians([lo[1][k][1], hi[1][k][1]]))
    s[name] = mag * np.exp(1j * (ang[0] + t * (ang[1] - ang[0])))
delta = s["S11"] * s["S22"] - s["S12"] * s["S21"]
k = (1 - abs(s["S11"]) ** 2 - abs(s["S22"]) ** 2 + abs(delta) ** 2) / (2 * abs(s["S12"] * s["S21"]))
gmag = 10 * np.log10(abs(s["S21"]) / abs(s["S12"]) * (k - np.sqrt(k * k - 1)))

report = open("printer.txt", encoding="latin-1").read()
def number(pattern):
    m = re.search(pattern, report)
    if not m:
        sys.exit("not in the report: " + pattern)
    return [float(x) for x in m.groups()]
fail = False
def near(what, got, want, tol):
    global fail
    if abs(got - want) > tol * max(1, abs(want)):
        print("%s: the report says %r, the interpolated device gives %r" % (what, got, want), file=sys.stderr)
        fail = True
for name in s:
    mag, deg = number(name + r"= *([-.\d]+) +at +([-.\d]+) +deg")
    near(name + " magnitude", mag, abs(s[name]), 1e-4)
    near(name + " angle", deg, np.degrees(np.angle(s[name])), 1e-4)
near("frequency", number(r"For a frequency of +([\d.]+) +MHz")[0], at, 0)
near("K", number(r"K= *([-.\d]+)")[0], k, 1e-4)
near("|Delta|", number(r"\|Delta\|= *([-.\d]+)")[0], abs(delta), 1e-4)
near("Gmag", number(r"Gmag= *([-.\d]+)")[0], gmag, 1e-4)
if "Device interpolated at 1234 MHz between the data set's 1000 and 1500 MHz" not in report:
    print("the report does not say the device is interpolated", file=sys.stderr)
    fail = True
sys.exit(1 if fail else 0)
PY
