#!/usr/bin/env python3
"""Checks `designer survey --csv` against two things that share no code with
it: the data menu's own survey, as the program printed it, and scikit-rf
with numpy, worked from the textbook formulas.

    survey_check.py printed SURVEY.CSV AT_MHZ FILE PRINTER.TXT [FILE PRINTER.TXT...]
        each FILE's row of the CSV against the survey the data menu printed
        for the same file: the number of points, the band, the least K and where
        (K as printed, to its two decimals), and at AT_MHZ, a point of the
        file, S21 in dB and K as its row shows them.
    survey_check.py peer SURVEY.CSV AT_MHZ FILE...
        each Touchstone FILE's row against scikit-rf's reading of the file:
        K (scikit-rf's Network.stability), Edwards and Sinsky's
        mu = (1 - |S11|^2) / (|S22 - Delta conj(S11)| + |S12 S21|), stable
        when mu > 1 at every point; at AT_MHZ, the two points beside it
        interpolated (magnitude, and the angle the shorter way round) and
        S21 in dB, K, mu, MAG = |S21/S12| (K - sqrt(K^2 - 1)) where mu > 1,
        else MSG = |S21/S12|; to 1 part in 10^4 (the program's singles).

Exit status 0 when all hold; the reasons on standard error otherwise.
"""
import csv
import math
import sys
import warnings

import numpy as np

HEADER = ("file,points,fmin_mhz,fmax_mhz,kmin,kmin_mhz,mumin,mumin_mhz,stable,at_mhz,s21_db,k,mu,gmax_db,"
          "gmax_kind").split(",")
failures = []


def fail(what):
    failures.append(what)


def rows_of(path):
    with open(path, newline="") as f:
        rows = list(csv.reader(f))
    if rows[0] != HEADER:
        fail(f"{path}: header {rows[0]}")
    return {r[0]: dict(zip(HEADER, r)) for r in rows[1:]}


def close(a, b, rel=1e-4, abs_=2e-5):
    return abs(a - b) <= rel * abs(b) + abs_


def printed_rows(path):
    """The data menu's survey on the printer: frequency and S21 dB in ten
    columns each, K at column 24, |Delta| at 38, B1 at 50."""
    rows = []
    for line in open(path, encoding="latin-1"):
        line = line.rstrip("\r\n")
        if not line.strip() or line.startswith("Frequency"):
            continue
        rows.append((float(line[0:10]), float(line[10:20]), float(line[23:33]), float(line[37:47]),
                     float(line[49:59])))
    return rows


def printed(survey, file, printer, at=None):
    row = rows_of(survey)[file]
    table = printed_rows(printer)
    if int(row["points"]) != len(table):
        fail(f"{file}: {row['points']} points, the data menu's survey {len(table)}")
    freqs = [r[0] for r in table]
    for key, want in (("fmin_mhz", min(freqs)), ("fmax_mhz", max(freqs))):
        if abs(float(row[key]) - want) > 0.006:
            fail(f"{file}: {key} {row[key]}, the survey's {want}")
    ks = [r[2] for r in table]
    if abs(float(row["kmin"]) - min(ks)) > 0.005 + 1e-6:
        fail(f"{file}: kmin {row['kmin']}, the survey's least K {min(ks)}")
    at_k = [r[2] for r in table if abs(r[0] - float(row["kmin_mhz"])) <= 0.006]
    if not at_k or abs(at_k[0] - min(ks)) > 1e-9:
        fail(f"{file}: kmin_mhz {row['kmin_mhz']} is not where the survey's K is least")
    # Stable by the classic reading of the survey: K > 1 with |Delta| < 1
    # at every frequency (none of the sample files is near the edge).
    stable = all(r[2] > 1 and r[3] < 1 for r in table)
    if (row["stable"] == "yes") != stable:
        fail(f"{file}: stable {row['stable']}, the survey says {'yes' if stable else 'no'}")
    if at is not None:
        r = [t for t in table if abs(t[0] - at) <= 0.006]
        if not r:
            fail(f"{file}: {at} MHz is not a point of the survey")
        elif abs(float(row["s21_db"]) - r[0][1]) > 0.005 + 1e-6 or abs(float(row["k"]) - r[0][2]) > 0.005 + 1e-6:
            fail(f"{file}: at {at} MHz s21_db {row['s21_db']} k {row['k']}, the survey's {r[0][1]} {r[0][2]}")


def figures(s):
    s11, s12, s21, s22 = s[..., 0, 0], s[..., 0, 1], s[..., 1, 0], s[..., 1, 1]
    delta = s11 * s22 - s12 * s21
    k = (1 - abs(s11) ** 2 - abs(s22) ** 2 + abs(delta) ** 2) / (2 * abs(s12 * s21))
    mu = (1 - abs(s11) ** 2) / (abs(s22 - delta * np.conj(s11)) + abs(s12 * s21))
    return k, mu


def peer(survey, at, files):
    warnings.filterwarnings("ignore")
    import skrf
    rows = rows_of(survey)
    for file in files:
        row = rows[file]
        n = skrf.Network(file)
        f = n.f / 1e6
        k, mu = figures(n.s)
        if not np.allclose(k, n.stability, rtol=1e-9):
            fail(f"{file}: K here is not scikit-rf's")
        want = {"points": len(f), "fmin_mhz": f.min(), "fmax_mhz": f.max(), "kmin": k.min(),
                "kmin_mhz": f[k.argmin()], "mumin": mu.min(), "mumin_mhz": f[mu.argmin()]}
        for key, value in want.items():
            if not close(float(row[key]), value):
                fail(f"{file}: {key} {row[key]}, scikit-rf {value}")
        if (row["stable"] == "yes") != bool((mu > 1).all()):
            fail(f"{file}: stable {row['stable']}, mu > 1 everywhere: {(mu > 1).all()}")
        # The point at AT: the file's own, or between the two beside it.
        hi = int(np.searchsorted(f, at))
        if hi < len(f) and abs(f[hi] - at) < 1e-6:
            s = n.s[hi][None]
        elif hi == 0 or hi == len(f):
            if row["s21_db"] != "":
                fail(f"{file}: {at} MHz is outside the band, yet has figures")
            continue
        else:
            t = (at - f[hi - 1]) / (f[hi] - f[hi - 1])
            a, b = n.s[hi - 1], n.s[hi]
            turn = np.angle(b / a)  # the shorter way round
            s = ((abs(a) + t * (abs(b) - abs(a))) * np.exp(1j * (np.angle(a) + t * turn)))[None]
        k_at, mu_at = figures(s)
        k_at, mu_at = k_at[0], mu_at[0]
        ratio = abs(s[0, 1, 0] / s[0, 0, 1])
        stable_at = mu_at > 1
        gmax = ratio * (k_at - math.sqrt(k_at * k_at - 1)) if stable_at else ratio
        want = {"at_mhz": at, "s21_db": 20 * math.log10(abs(s[0, 1, 0])), "k": k_at, "mu": mu_at,
                "gmax_db": 10 * math.log10(gmax)}
        for key, value in want.items():
            if not close(float(row[key]), value):
                fail(f"{file}: {key} {row[key]}, worked here {value}")
        if row["gmax_kind"] != ("MAG" if stable_at else "MSG"):
            fail(f"{file}: gmax_kind {row['gmax_kind']}, mu there {mu_at}")


def main():
    if sys.argv[1] == "printed":
        at = float(sys.argv[3]) if sys.argv[3] else None
        for file, printer in zip(sys.argv[4::2], sys.argv[5::2]):
            printed(sys.argv[2], file, printer, at)
    else:
        peer(sys.argv[2], float(sys.argv[3]), sys.argv[4:])
    for f in failures:
        print("FAIL:", f, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
