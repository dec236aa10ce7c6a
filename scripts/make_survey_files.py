#!/usr/bin/env python3
"""Writes made-up but plausible two-port data files, the size a network
analyser or a vendor gives, for surveying many devices at once.

    make_survey_files.py FOLDER COUNT POINTS [SEED]

Each file DEVnnn.s2p is a Touchstone version 1 file in MHz, magnitude and
angle, 50 ohms: POINTS frequencies from 100 to 6000 MHz of a bipolar
transistor whose S-parameters follow a simple model (S21 falling 6 dB an
octave above its corner, S11 and S22 turning clockwise, S12 rising with
frequency), each device with its own corner, gain and feedback drawn from
SEED, so that some are unconditionally stable over the band and some are
not. The same SEED gives the same files.
"""
import cmath
import math
import os
import random
import sys


def device(rng):
    return {
        "gain": rng.uniform(8, 30),       # |S21| at low frequency
        "corner": rng.uniform(150, 900),  # MHz where |S21| starts to fall
        "s12": rng.uniform(0.005, 0.05),  # |S12| at 1 GHz
        "s11": rng.uniform(0.45, 0.8),
        "s22": rng.uniform(0.3, 0.85),
        "delay": rng.uniform(20e-6, 90e-6),  # us: the angle of S21 turning
    }


def s_at(d, mhz):
    x = mhz / d["corner"]
    s21 = d["gain"] / math.sqrt(1 + x * x) * cmath.exp(1j * (math.pi - math.atan(x) - 2 * math.pi * mhz * d["delay"]))
    s11 = d["s11"] * cmath.exp(-1j * (0.3 + 2.4 * math.atan(mhz / 900)))
    s22 = d["s22"] * (1 - 0.25 * mhz / 6000) * cmath.exp(-1j * (0.2 + 1.2 * math.atan(mhz / 1500)))
    s12 = d["s12"] * math.sqrt(mhz / 1000) * cmath.exp(1j * (1.3 - 0.9 * math.atan(mhz / 2000)))
    return s11, s21, s12, s22


def write(path, d, points):
    lines = ["! made up by scripts/make_survey_files.py: not a measured part", "# MHz S MA R 50"]
    for i in range(points):
        mhz = 100 + (6000 - 100) * i / (points - 1)
        row = [f"{mhz:.6g}"]
        for s in s_at(d, mhz):
            row += [f"{abs(s):.6g}", f"{math.degrees(cmath.phase(s)):.6g}"]
        lines.append(" ".join(row))
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")


def main():
    folder, count, points = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    rng = random.Random(int(sys.argv[4]) if len(sys.argv) > 4 else 1)
    os.makedirs(folder, exist_ok=True)
    for n in range(1, count + 1):
        write(os.path.join(folder, f"DEV{n:03d}.s2p"), device(rng), points)


if __name__ == "__main__":
    main()
