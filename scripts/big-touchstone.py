#!/usr/bin/python3
"""Writes a network analyser's two-port sweep as a Touchstone file.

    big-touchstone.py FORMAT [POINTS] > FILE.s2p

FORMAT is MA, DB or RI; POINTS defaults to 16001 (an analyser's largest
sweep), from 10 MHz to 20 GHz in hertz. The device is a packaged GaAs FET
biased for gain: S11 and S22 turning clockwise round the chart with rising
frequency, S21 falling 6 dB an octave above a few GHz, a small S12 rising,
with a trace of the ripple and noise a real calibration leaves. Every
number is written as analysers write them, in ten significant digits, so
that the file is about 2 MB as a real one of this size is. The same
FORMAT and POINTS always give the same bytes.
"""
import cmath
import math
import random
import sys

fmt = sys.argv[1].upper() if len(sys.argv) > 1 else "MA"
points = int(sys.argv[2]) if len(sys.argv) > 2 else 16001
if fmt not in ("MA", "DB", "RI") or points < 2:
    sys.exit(__doc__)
rng = random.Random(16001)
f_lo, f_hi = 10e6, 20e9


def device(f):
    """S11, S21, S12, S22 of the FET at f hertz."""
    g = f / 1e9
    ripple = 1 + 0.004 * math.sin(g * 7.3)
    s11 = 0.95 * math.exp(-0.012 * g) * cmath.exp(-1j * math.radians(28 * g)) * ripple
    s21 = 5.2 / math.sqrt(1 + (g / 3.0) ** 2) * cmath.exp(1j * math.radians(170 - 24 * g))
    s12 = 0.015 * g / (1 + 0.06 * g) * cmath.exp(1j * math.radians(80 - 11 * g)) + 1e-4
    s22 = 0.62 * math.exp(-0.01 * g) * cmath.exp(-1j * math.radians(14 * g))
    noise = lambda: complex(rng.gauss(0, 1e-4), rng.gauss(0, 1e-4))  # noqa: E731
    return [s + noise() for s in (s11, s21, s12, s22)]


def pair(s):
    if fmt == "RI":
        return s.real, s.imag
    ang = math.degrees(cmath.phase(s))
    if fmt == "DB":
        return 20 * math.log10(abs(s)), ang
    return abs(s), ang


out = sys.stdout
out.write("! Two-port sweep, %d points, written by scripts/big-touchstone.py\n" % points)
out.write("! Calibration: full two-port, 50 ohms\n")
out.write("# Hz S %s R 50\n" % fmt)
for k in range(points):
    f = round(f_lo + (f_hi - f_lo) * k / (points - 1))
    numbers = [v for s in device(f) for v in pair(s)]
    out.write("%d %s\n" % (f, " ".join("%.9e" % v for v in numbers)))
