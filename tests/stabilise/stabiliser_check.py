#!/usr/bin/env python3
"""An independent check of the stabiliser, in double precision with numpy and
scikit-rf, written from the textbook formulas and sharing no code with the
program.

    stabiliser_check.py ORIGINAL STABILISED LOWER UPPER DESIGN MARGIN [RESTORED]

ORIGINAL is the device as the program read it (Touchstone, or a .DAT text
data file), STABILISED the Touchstone file the program wrote after adding
the network, which its header names ("! Added to the device: ..."). LOWER,
UPPER and DESIGN in MHz. Checks:

  1. the file written is the device with the resistors: the original
     cascaded with them (scikit-rf's cascade of the resistor two-ports, the
     feedback resistor in parallel through Y), to the parts menu's single
     precision (1 part in 10^4);
  2. mu and mu' (Edwards and Sinsky) above MARGIN at every frequency of the
     band, worked from the file written;
  3. its maximum gain at the design frequency is the highest of the whole
     search space (E24, 1 ohm to 10 kilohms, five single resistors and four
     pairs), each candidate worked here on its own;
  4. where the original carries noise parameters, those written are the
     device's with the resistors' thermal noise: the noise figure from them
     at several source impedances equals the noise figure worked out by
     nodal analysis of the whole circuit (the device's two noise sources,
     every resistor's noise current, the source's own noise);

Exit status 0 when all hold; the reasons on standard error otherwise.
"""
import math
import re
import sys
import warnings

import numpy as np

warnings.filterwarnings("ignore")
import skrf  # noqa: E402

Z0 = 50.0
E24 = [10, 11, 12, 13, 15, 16, 18, 20, 22, 24, 27, 30, 33, 36, 39, 43, 47, 51, 56, 62, 68, 75, 82, 91]
VALUES = [v / 10 * 10 ** d for d in range(4) for v in E24] + [10000.0]
PLACES = ("in series", "in shunt", "out series", "out shunt", "feedback")
FORMS = [(p,) for p in PLACES] + [(a, b) for a in PLACES[:2] for b in PLACES[2:4]]


# ------------------------------------------------------------------ files

def read_device(path):
    """Frequencies (MHz), S (n x 2 x 2) and noise rows (MHz, Fmin dB, |Gopt|,
    <Gopt degrees, Rn ohms) of a Touchstone or .DAT text file."""
    if path.lower().endswith(".dat"):
        fields = re.split(r"[,\s]+", open(path).read().strip())
        nums = [float(x) for x in fields]
        count = int(round(nums[0]))
        freq, s = [], []
        for k in range(count):
            f, *v = nums[3 + 9 * k: 12 + 9 * k]
            pol = [v[i] * np.exp(1j * math.radians(v[i + 1])) for i in (0, 2, 4, 6)]
            freq.append(f)
            s.append([[pol[0], pol[1]], [pol[2], pol[3]]])
        return np.array(freq), np.array(s), []
    net = skrf.Network(path)
    noise = []
    text = open(path).read().splitlines()
    # Noise rows of a version 1 file: after the frequency first goes back.
    rows, last = [], -1.0
    unit = {"hz": 1e-6, "khz": 1e-3, "mhz": 1.0, "ghz": 1e3}
    mult = 1.0
    in_noise = False
    for line in text:
        line = line.split("!")[0].strip()
        if not line:
            continue
        if line.startswith("#"):
            mult = unit[line.split()[1].lower()]
            continue
        v = [float(x) for x in line.split()]
        if len(v) == 5 and (in_noise or v[0] * mult <= last):
            in_noise = True
            rows.append(v)
        elif len(v) == 9:
            last = v[0] * mult
    for f, fmin, mag, ang, rn in rows:
        noise.append((f * mult, fmin, mag, ang, rn * Z0))
    return net.f / 1e6, net.s, noise


def added_network(path):
    """The resistors the header names, as (place, ohms)."""
    out = []
    for line in open(path).read().splitlines():
        m = re.match(r"! Added to the device: (.*)", line)
        if not m:
            continue
        t = m.group(1)
        r = float(re.search(r"resistor ([0-9.]+) ohms", t).group(1))
        if "feedback" in t:
            out.append(("feedback", r))
        elif "series" in t:
            out.append(("in series" if "input" in t else "out series", r))
        elif "shunt" in t:
            out.append(("in shunt" if "input" in t else "out shunt", r))
        else:
            raise ValueError("not a stabilising resistor: " + t)
    return out


# ---------------------------------------------------------- two-port algebra

def abcd_of_s(s):
    s11, s12, s21, s22 = s[..., 0, 0], s[..., 0, 1], s[..., 1, 0], s[..., 1, 1]
    a = ((1 + s11) * (1 - s22) + s12 * s21) / (2 * s21)
    b = Z0 * ((1 + s11) * (1 + s22) - s12 * s21) / (2 * s21)
    c = ((1 - s11) * (1 - s22) - s12 * s21) / (2 * s21) / Z0
    d = ((1 - s11) * (1 + s22) + s12 * s21) / (2 * s21)
    return np.stack([np.stack([a, b], -1), np.stack([c, d], -1)], -2)


def s_of_abcd(m):
    a, b, c, d = m[..., 0, 0], m[..., 0, 1], m[..., 1, 0], m[..., 1, 1]
    den = a + b / Z0 + c * Z0 + d
    s11 = (a + b / Z0 - c * Z0 - d) / den
    s12 = 2 * (a * d - b * c) / den
    s21 = 2 / den
    s22 = (-a + b / Z0 - c * Z0 + d) / den
    return np.stack([np.stack([s11, s12], -1), np.stack([s21, s22], -1)], -2)


def y_of_s(s):
    i = np.eye(2)
    return np.linalg.solve((i + s).swapaxes(-1, -2), (i - s).swapaxes(-1, -2)).swapaxes(-1, -2) / Z0


def s_of_y(y):
    i = np.eye(2)
    return (i - y * Z0) @ np.linalg.inv(i + y * Z0)


def element(place, r):
    """The chain matrix of a resistor two-port, broadcast over r."""
    r = np.asarray(r, dtype=complex)
    one, zero = np.ones_like(r), np.zeros_like(r)
    if "series" in place:
        return np.stack([np.stack([one, r], -1), np.stack([zero, one], -1)], -2)
    return np.stack([np.stack([one, zero], -1), np.stack([1 / r, one], -1)], -2)


def with_network(s, network):
    """S of the device (n x 2 x 2) with (place, ohms) resistors; the input
    resistor before the device, the output one after it."""
    for place, r in network:
        if place == "feedback":
            g = 1 / r
            s = s_of_y(y_of_s(s) + g * np.array([[1, -1], [-1, 1]]))
        elif place.startswith("in"):
            s = s_of_abcd(element(place, r) @ abcd_of_s(s))
        else:
            s = s_of_abcd(abcd_of_s(s) @ element(place, r))
    return s


def mu(s):
    s11, s12, s21, s22 = s[..., 0, 0], s[..., 0, 1], s[..., 1, 0], s[..., 1, 1]
    delta = s11 * s22 - s12 * s21
    return (1 - abs(s11) ** 2) / (abs(s22 - delta * np.conj(s11)) + abs(s12 * s21))


def mu_prime(s):
    s11, s12, s21, s22 = s[..., 0, 0], s[..., 0, 1], s[..., 1, 0], s[..., 1, 1]
    delta = s11 * s22 - s12 * s21
    return (1 - abs(s22) ** 2) / (abs(s11 - delta * np.conj(s22)) + abs(s12 * s21))


def max_gain_db(s):
    """MAG where mu > 1, else MSG, in dB (textbook: |S21/S12| (K - sqrt(K^2 - 1)))."""
    s11, s12, s21, s22 = s[..., 0, 0], s[..., 0, 1], s[..., 1, 0], s[..., 1, 1]
    delta = s11 * s22 - s12 * s21
    k = (1 - abs(s11) ** 2 - abs(s22) ** 2 + abs(delta) ** 2) / (2 * abs(s12 * s21))
    msg = abs(s21) / abs(s12)
    stable = mu(s) > 1
    mag = msg * (k - np.sqrt(np.where(stable, k * k - 1, 0)))
    return 10 * np.log10(np.where(stable, mag, msg)), stable


def best_of_search(s_band, s_design, margin):
    """The highest gain at the design frequency over every candidate that
    keeps mu and mu' above the margin over the band; and the highest least
    factor where none does."""
    best_gain, best_least = -np.inf, -np.inf
    values = np.array(VALUES)
    for form in FORMS:
        if len(form) == 1:
            grid = [(form[0], values)]
        else:
            grid = [(form[0], values[:, None]), (form[1], values[None, :])]
        sb = s_band.reshape((len(s_band),) + (1,) * len(grid) + (2, 2))
        sd = s_design.reshape((1,) * len(grid) + (2, 2))
        nb, nd = sb, sd
        for place, r in grid:
            nb = with_network_grid(nb, place, r)
            nd = with_network_grid(nd, place, r)
        least = np.minimum(mu(nb), mu_prime(nb)).min(axis=0)
        least = np.where(np.isnan(least), -np.inf, least)
        gain, _ = max_gain_db(nd)
        ok = least > margin
        if ok.any():
            best_gain = max(best_gain, gain[ok].max())
        best_least = max(best_least, least.max())
    return best_gain, best_least


def with_network_grid(s, place, r):
    shape = np.broadcast_shapes(s.shape[:-2], np.shape(r))
    s = np.broadcast_to(s, shape + (2, 2))
    r = np.broadcast_to(r, shape).astype(complex)
    if place == "feedback":
        g = (1 / r)[..., None, None]
        return s_of_y(y_of_s(s) + g * np.array([[1, -1], [-1, 1]]))
    if place.startswith("in"):
        return s_of_abcd(element(place, r) @ abcd_of_s(s))
    return s_of_abcd(abcd_of_s(s) @ element(place, r))


# ------------------------------------------------------------------ noise

def noise_figure_nodal(s_device, noise, network, zs):
    """F of the whole circuit from a source of impedance zs, by modified nodal
    analysis: the device a noiseless Y-matrix with its chain-form noise
    sources (a voltage in series and a current across at its input, their
    correlation from Fmin, Gopt and Rn), each resistor a noise current of
    variance 1/R, the source's a current of variance Re(1/zs); all
    variances divided by 4 k T0."""
    fmin = 10 ** (noise[0] / 10)
    gopt = noise[1]
    rn = noise[2]
    yopt = (1 - gopt) / (1 + gopt) / Z0
    ca = np.array([[rn, (fmin - 1) / 2 - rn * np.conj(yopt)],
                   [(fmin - 1) / 2 - rn * yopt, rn * abs(yopt) ** 2]])
    y = y_of_s(s_device)
    places = dict((p, r) for p, r in network)
    # nodes: 0 source end, 1 device input terminal, 2 device inner input
    # (after the noise voltage), 3 device output terminal, 4 load end;
    # branch current unknown 5 through the noise voltage source (1 -> 2).
    n = 6
    g = np.zeros((n, n), dtype=complex)

    def admit(a, b, ya):
        g[a, a] += ya
        if b is not None:
            g[b, b] += ya
            g[a, b] -= ya
            g[b, a] -= ya

    admit(0, None, 1 / zs)
    if "in series" in places:
        admit(0, 1, 1 / places["in series"])
    else:
        admit(0, 1, 1e9)  # a wire
    if "in shunt" in places:
        admit(1, None, 1 / places["in shunt"])
    # the noiseless device between nodes 2 and 3
    g[2, 2] += y[0, 0]
    g[2, 3] += y[0, 1]
    g[3, 2] += y[1, 0]
    g[3, 3] += y[1, 1]
    if "feedback" in places:
        admit(1, 3, 1 / places["feedback"])
    if "out series" in places:
        admit(3, 4, 1 / places["out series"])
    else:
        admit(3, 4, 1e9)
    if "out shunt" in places:
        admit(4, None, 1 / places["out shunt"])
    admit(4, None, 1 / Z0)  # the load, noiseless: it is not the amplifier's
    # the voltage source v between 1 and 2: V1 - V2 = v, its current leaves 1
    g[1, 5] += 1
    g[2, 5] -= 1
    g[5, 1] += 1
    g[5, 2] -= 1

    def out_voltage(rhs):
        return np.linalg.solve(g, rhs)[4]

    def injected(node, other=None):
        rhs = np.zeros(n, dtype=complex)
        rhs[node] = 1
        if other is not None:
            rhs[other] = -1
        return out_voltage(rhs)

    # transfer of each source to the output voltage
    h_source = injected(0)
    total = abs(h_source) ** 2 * (1 / zs).real
    signal = total
    for place, r in network:
        a, b = {"in series": (0, 1), "in shunt": (1, None), "out series": (3, 4), "out shunt": (4, None),
                "feedback": (1, 3)}[place]
        total += abs(injected(a, b)) ** 2 / r
    # device sources: v (the branch equation's right side), i drawn from
    # node 2 to ground (I1 = I1' + i)
    rhs = np.zeros(n, dtype=complex)
    rhs[5] = 1
    h_v = out_voltage(rhs)
    h_i = -injected(2)
    h = np.array([h_v, h_i])
    # the chain-form matrix from the noise parameters (Rn, ...) holds the
    # one-sided variances divided by 4 k T0, as the others here
    total += (h @ ca @ np.conj(h)).real
    return total / signal


def noise_figure_from_parameters(fmin_db, gopt, rn, zs):
    ys = 1 / zs
    yopt = (1 - gopt) / (1 + gopt) / Z0
    return 10 ** (fmin_db / 10) + rn / ys.real * abs(ys - yopt) ** 2


def interpolated_noise(noise, f):
    """The device's noise at f as the program interpolates it: Fmin (dB),
    |Gopt| and Rn straight, the angle the shorter way round."""
    fs = [r[0] for r in noise]
    if f < fs[0] or f > fs[-1]:
        return None
    k = max(i for i in range(len(fs)) if fs[i] <= f)
    if fs[k] == f:
        a = b = noise[k]
        t = 0.0
    else:
        a, b = noise[k], noise[k + 1]
        t = (f - a[0]) / (b[0] - a[0])
    fmin = a[1] + t * (b[1] - a[1])
    mag = a[2] + t * (b[2] - a[2])
    d = (b[3] - a[3] + 180) % 360 - 180
    ang = a[3] + t * d
    rn = a[4] + t * (b[4] - a[4])
    return fmin, mag * np.exp(1j * math.radians(ang)), rn


# ------------------------------------------------------------------- check

def main(argv):
    original, stabilised = argv[1], argv[2]
    lower, upper, design, margin = map(float, argv[3:7])
    failures = []
    f0, s0, noise0 = read_device(original)
    f1, s1, noise1 = read_device(stabilised)
    network = added_network(stabilised)
    order = np.argsort(f0, kind="stable")
    f0, s0 = f0[order], s0[order]
    if not np.allclose(f0, f1):
        failures.append("the frequencies written are not the original's")
    # 1. the device with the resistors
    want = with_network(s0, network)
    # The parts menu works in singles, through the classic polar steps of
    # S to ABCD and back: a few parts in 10^5 of the values.
    err = np.max(np.abs(want - s1) / np.maximum(np.abs(want), 1e-3))
    if err > 1e-4:
        failures.append(f"the file written is not the device with {network}: relative error {err:.2e}")
    # scikit-rf's cascade of the same resistors where they cascade
    ntwk = skrf.Network(frequency=skrf.Frequency.from_f(f0 * 1e6, unit="hz"), s=s0, z0=Z0)
    for place, r in network:
        if place == "feedback":
            continue
        part = skrf.Network(frequency=ntwk.frequency, s=s_of_abcd(np.broadcast_to(element(place, r), s0.shape)),
                            z0=Z0)
        ntwk = part ** ntwk if place.startswith("in") else ntwk ** part
    if all(p != "feedback" for p, _ in network):
        err = np.max(np.abs(ntwk.s - s1))
        if err > 1e-4:
            failures.append(f"scikit-rf's cascade differs from the file written by {err:.2e}")
    # 2. stable with the margin over the band
    band = (f1 >= lower) & (f1 <= upper)
    least = min(mu(s1[band]).min(), mu_prime(s1[band]).min())
    if not least > margin:
        failures.append(f"least mu or mu' over the band {least:.5f}, not above {margin}")
    # 3. the best gain of the search space
    design_k = int(np.argmin(abs(f0 - design)))
    best_gain, best_least = best_of_search(s0[band], s0[design_k], margin)
    gain, _ = max_gain_db(s1[design_k])
    if abs(gain - best_gain) > 2e-3:
        failures.append(f"gain {gain:.4f} dB at {design} MHz; the best of the search is {best_gain:.4f} dB")
    print(f"{stabilised}: {network}, least mu/mu' {least:.4f} over {lower}-{upper} MHz, "
          f"gain {gain:.3f} dB (best of the search {best_gain:.3f} dB)")
    # 4. noise
    if noise0:
        if not noise1:
            failures.append("the noise parameters were lost")
        for row in noise1:
            f = row[0]
            k = int(np.argmin(abs(f0 - f)))
            dev = interpolated_noise(noise0, f)
            if dev is None:
                failures.append(f"noise written at {f} MHz, outside the device's noise band")
                continue
            gopt1 = row[2] * np.exp(1j * math.radians(row[3]))
            for zs in (50, 25 + 10j, 100 - 30j, 12 + 5j):
                nodal = noise_figure_nodal(s0[k], dev, network, zs)
                written = noise_figure_from_parameters(row[1], gopt1, row[4], zs)
                if abs(10 * math.log10(nodal) - 10 * math.log10(written)) > 2e-3:
                    failures.append(f"noise figure at {f} MHz from {zs} ohms: written {10 * math.log10(written):.4f}"
                                    f" dB, nodal analysis {10 * math.log10(nodal):.4f} dB")
        print(f"  noise parameters at {len(noise1)} frequencies agree with nodal analysis")
    for f in failures:
        print("FAIL:", f, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
