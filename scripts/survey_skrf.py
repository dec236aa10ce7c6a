#!/usr/bin/env python3
"""What `designer survey --csv --at MHZ FILE...` prints, done the way a
scikit-rf user would: a Python loop over the files, each read by scikit-rf,
the figures from its arrays with numpy. The peer of scripts/measure-survey.sh.

    survey_skrf.py MHZ FILE...

For each Touchstone file: its points and band, the lowest K (scikit-rf's
Network.stability) and mu (Edwards and Sinsky) and where, stable when
mu > 1 at every point; at MHZ the two points beside it interpolated
(magnitude, and the angle the shorter way round), and S21 in dB, K, mu and
MAG (where mu > 1) or MSG there. CSV with the survey's header.
"""
import sys
import warnings

import numpy as np

warnings.filterwarnings("ignore")
import skrf  # noqa: E402


def figures(s):
    s11, s12, s21, s22 = s[..., 0, 0], s[..., 0, 1], s[..., 1, 0], s[..., 1, 1]
    delta = s11 * s22 - s12 * s21
    k = (1 - abs(s11) ** 2 - abs(s22) ** 2 + abs(delta) ** 2) / (2 * abs(s12 * s21))
    mu = (1 - abs(s11) ** 2) / (abs(s22 - delta * np.conj(s11)) + abs(s12 * s21))
    return k, mu


def main():
    at = float(sys.argv[1])
    print("file,points,fmin_mhz,fmax_mhz,kmin,kmin_mhz,mumin,mumin_mhz,stable,at_mhz,s21_db,k,mu,gmax_db,gmax_kind")
    for path in sys.argv[2:]:
        n = skrf.Network(path)
        f = n.f / 1e6
        k = n.stability
        _, mu = figures(n.s)
        row = [path, len(f), f.min(), f.max(), k.min(), f[k.argmin()], mu.min(), f[mu.argmin()],
               "yes" if (mu > 1).all() else "no", at]
        hi = int(np.searchsorted(f, at))
        s = None
        if hi < len(f) and abs(f[hi] - at) < 1e-6:
            s = n.s[hi][None]
        elif 0 < hi < len(f):
            t = (at - f[hi - 1]) / (f[hi] - f[hi - 1])
            a, b = n.s[hi - 1], n.s[hi]
            s = ((abs(a) + t * (abs(b) - abs(a))) * np.exp(1j * (np.angle(a) + t * np.angle(b / a))))[None]
        if s is not None:
            k_at, mu_at = (v[0] for v in figures(s))
            ratio = abs(s[0, 1, 0] / s[0, 0, 1])
            mag = mu_at > 1
            gmax = ratio * (k_at - np.sqrt(k_at * k_at - 1)) if mag else ratio
            row += [20 * np.log10(abs(s[0, 1, 0])), k_at, mu_at, 10 * np.log10(gmax), "MAG" if mag else "MSG"]
        else:
            row += [""] * 5
        print(",".join(str(v) for v in row))


if __name__ == "__main__":
    main()
