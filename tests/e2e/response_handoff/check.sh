# The files the hand-off wrote, read by the tools they are for:
# - resp.csv by Python's csv module: a header row with units, a row per
#   frequency, equal to the table on the screen at the screen's rounding;
# - AMP.s2p by scikit-rf: its GT, return losses, VSWRs, K, |Delta| and mu
#   agree with the CSV's full-precision values;
# - IN.CIR and out.cir by ngspice as they are (two 50-ohm ports, 15 points
#   over the band), and again at each frequency of the data set: the input
#   network, the device of NPN.DAT and the output network cascaded agree
#   with AMP.s2p to 1e-4.
# Nothing else was written, and the refused name wrote nothing outside.
set -u
fail=0
for f in AMP.s2p IN.CIR out.cir resp.csv; do
  [ -f "$f" ] || { echo "check: $f was not written" >&2; fail=1; }
done
[ -e ../resp.csv ] && { echo "check: a file was written outside the folder" >&2; fail=1; }
for net in IN.CIR out.cir; do
  ngspice -b "$net" > "$net.out" 2> /dev/null || { echo "check: ngspice failed on $net" >&2; fail=1; }
  [ "$(grep -c '^Index' "$net.out")" = 4 ] || { echo "check: ngspice printed no four tables for $net" >&2; fail=1; }
done
/usr/bin/python3 - <<'PY' || fail=1
import contextlib, csv, io, math, re, subprocess, sys
import numpy
for _name, _type in (("complex", complex), ("float", float), ("int", int)):
    if not hasattr(numpy, _name):
        setattr(numpy, _name, _type)
with contextlib.redirect_stdout(io.StringIO()):
    import skrf

bad = []
def expect(ok, what):
    if not ok:
        bad.append(what)

# --- the CSV against the table on the screen
with open("resp.csv", newline="") as f:
    rows = list(csv.reader(f, strict=True))
head, body = rows[0], rows[1:]
expect(head[0] == "Frequency (MHz)" and head[1] == "GT (dB)" and len(head) == 10, "csv header %r" % head)
expect(len(body) == 15, "csv rows %d" % len(body))
screen = open("screens.txt", encoding="utf-8").read()
for r in body:
    fields = ["%8.1f" % float(r[0])]
    for i, tmpl in enumerate(["%7.2f"] * 5 + ["%7.3f"] * 3):
        fields.append(tmpl % float(r[i + 1]) if r[i + 1] else " " * 7)
    line = " ".join(fields) + ("*" if r[9] == "yes" else "")
    expect(line in screen, "csv row not on the screen: " + line)

# --- the Touchstone file against the CSV
amp = skrf.Network("AMP.s2p")
expect(len(amp.f) == 15, "s2p points %d" % len(amp.f))
for k, r in enumerate(body):
    s = amp.s[k]
    s11, s12, s21, s22 = s[0, 0], s[0, 1], s[1, 0], s[1, 1]
    delta = s11 * s22 - s12 * s21
    mu = (1 - abs(s11) ** 2) / (abs(s22 - delta * s11.conjugate()) + abs(s12 * s21))
    ours = [amp.f[k] / 1e6, 20 * math.log10(abs(s21)), -20 * math.log10(abs(s11)),
            (1 + abs(s11)) / (1 - abs(s11)), -20 * math.log10(abs(s22)), (1 + abs(s22)) / (1 - abs(s22)),
            amp.stability[k], abs(delta), mu]
    for i, v in enumerate(ours):
        want = float(r[i])
        expect(abs(v - want) <= 1e-4 * max(1.0, abs(want)), "s2p vs csv at %s column %d: %r %r" % (r[0], i, v, want))

# --- ngspice at each frequency of the data set: in, device, out cascaded
dat = [l.strip() for l in open("NPN.DAT") if l.strip()]
deg = numpy.float32(0.0174532)  # the program's degree, as it reads the angles
points = []
for p in range(int(dat[0].split(",")[0])):
    lines = dat[1 + 5 * p: 6 + 5 * p]
    mhz = float(lines[0])
    vals = [tuple(float(x) for x in l.split(",")) for l in lines[1:]]
    c = [m * numpy.exp(1j * float(numpy.float32(a) * deg)) for m, a in vals]  # S11 S12 S21 S22
    points.append((mhz, numpy.array([[c[0], c[1]], [c[2], c[3]]])))

def spice_s(net, mhz):
    text = open(net).read()
    # One frequency: ngspice prints each value as "s_1_1 = re,im".
    text = re.sub(r"(?m)^\.sp lin .*$", ".sp lin 1 %.9ge6 %.9ge6" % (mhz, mhz), text)
    with open("at.cir", "w") as f:
        f.write(text)
    out = subprocess.run(["ngspice", "-b", "at.cir"], capture_output=True, text=True).stdout
    v = {m.group(1): complex(float(m.group(2)), float(m.group(3)))
         for m in re.finditer(r"(?m)^(s_\d_\d) = (\S+),(\S+)$", out)}
    return numpy.array([[v["s_1_1"], v["s_1_2"]], [v["s_2_1"], v["s_2_2"]]])

def cascade(a, b):
    d = 1 - a[1, 1] * b[0, 0]
    return numpy.array([[a[0, 0] + a[0, 1] * a[1, 0] * b[0, 0] / d, a[0, 1] * b[0, 1] / d],
                        [a[1, 0] * b[1, 0] / d, b[1, 1] + b[0, 1] * b[1, 0] * a[1, 1] / d]])

for k, (mhz, dev) in enumerate(points):
    total = cascade(cascade(spice_s("IN.CIR", mhz), dev), spice_s("out.cir", mhz))
    err = numpy.max(numpy.abs(total - amp.s[k]))
    expect(err < 1e-4, "ngspice cascade vs s2p at %g MHz: %g" % (mhz, err))

for b in bad:
    print("check:", b, file=sys.stderr)
sys.exit(1 if bad else 0)
PY
exit $fail
