#!/usr/bin/env python3
"""Writes the two-port files the stabiliser's tests read.

The devices are made up, not measured: small-signal equivalent circuits of
the usual kinds, with element values of the order data sheets give, worked
out to S-parameters at 50 ohms and, where a file has them, noise parameters
from the circuit's own noise sources. So each file is a device that could
exist, with the trends real files have (conditionally stable over much of
the band, K > 1 only near the top), and noise parameters that agree with
each other (4 Rn Gopt >= Fmin - 1).

    HBT.s2p     SiGe HBT, hybrid-pi with base resistance and package leads,
                VCE 2 V IC 10 mA, 100 MHz to 12 GHz, 25 points, noise at 10
    PHEMT.s2p   GaAs pHEMT, Pospieszalski's two noise temperatures,
                VDS 2 V ID 15 mA, 1 to 18 GHz, 18 points, noise at 9
    HBT400.s2p  the HBT at 400 frequencies, 10 MHz to 12 GHz, no noise
    WILD.s2p    a device past saving: a negative input resistance over
                part of its band that no resistor of the search tames

Run it in this folder: /usr/bin/python3 make_fixtures.py
"""
import cmath
import math

import numpy as np

Z0 = 50.0
VT0 = 1.380649e-23 * 290 / 1.602176634e-19  # kT0/q, volts


def s_from_y(y):
    i = np.eye(2)
    return (i - y * Z0) @ np.linalg.inv(i + y * Z0)


def y_from_abcd(a):
    (A, B), (C, D) = a
    det = A * D - B * C
    return np.array([[D / B, -det / B], [-1 / B, A / B]])


def abcd_from_y(y):
    det = y[0, 0] * y[1, 1] - y[0, 1] * y[1, 0]
    return np.array([[-y[1, 1], -1], [-det, -y[0, 0]]]) / y[1, 0]


def z_from_y(y):
    return np.linalg.inv(y)


def transformed(t, c):
    return t @ c @ t.conj().T


# Noise as chain-form correlation matrices divided by 2 k T0 (a resistor R at
# T0 in series: R; a conductance G across: G); the same in the other forms.
def chain_of_admittance_form(cy, a):
    return transformed(np.array([[0, a[0, 1]], [1, a[1, 1]]]), cy)


def admittance_form_of_chain(ca, y):
    return transformed(np.array([[-y[0, 0], 1], [-y[1, 0], 0]]), ca)


def noise_parameters(ca):
    rn = ca[0, 0].real
    b = ca[0, 1].imag / rn
    g = math.sqrt(max(ca[1, 1].real / rn - b * b, 0))
    fmin = 1 + 2 * (ca[0, 1].real + rn * g)
    yopt = g + 1j * b
    gopt = (1 - yopt * Z0) / (1 + yopt * Z0)
    return fmin, gopt, rn


def cascade(first, second):
    (a1, c1), (a2, c2) = first, second
    return a1 @ a2, c1 + transformed(a1, c2)


def series(z, noisy_r=0.0):
    return np.array([[1, z], [0, 1]], dtype=complex), np.array([[noisy_r, 0], [0, 0]], dtype=complex)


def common_lead(two, z, noisy_r=0.0):
    """A two-port with an impedance in its common lead: Z-forms add."""
    a, ca = two
    y = y_from_abcd(a)
    zm = z_from_y(y)
    # chain to impedance form: T = [1 -Z11; 0 -Z21]
    cz = transformed(np.array([[1, -zm[0, 0]], [0, -zm[1, 0]]]), ca)
    zm = zm + z
    cz = cz + noisy_r * np.ones((2, 2))
    a2 = abcd_from_y(np.linalg.inv(zm))
    # impedance to chain form: T = [1 -A; 0 -C]
    return a2, transformed(np.array([[1, -a2[0, 0]], [0, -a2[1, 0]]]), cz)


def hbt(f):
    """SiGe HBT at 10 mA: hybrid-pi (gm, r_pi, C_pi, C_mu, r_o, transit
    delay), base resistance, emitter resistance and lead inductance, base
    and collector bond wires. Noise: base and collector shot noise, the
    base and emitter resistances' thermal noise."""
    w = 2 * math.pi * f
    ic, beta = 0.010, 180.0
    gm = ic / VT0
    rpi = beta / gm
    cpi, cmu, ro, tau = 1.9e-12, 0.055e-12, 3000.0, 1.1e-12
    rb, re, le, lb, lc = 7.0, 0.9, 0.18e-9, 0.55e-9, 0.5e-9
    y = np.array([
        [1 / rpi + 1j * w * (cpi + cmu), -1j * w * cmu],
        [gm * cmath.exp(-1j * w * tau) - 1j * w * cmu, 1 / ro + 1j * w * cmu],
    ])
    # shot noise 2 q I, divided by 4 k T0: I / (2 VT0)
    cy = np.diag([ic / beta / (2 * VT0), ic / (2 * VT0)]).astype(complex)
    a = abcd_from_y(y)
    two = (a, chain_of_admittance_form(cy, a))
    two = common_lead(two, re + 1j * w * le, re)
    two = cascade(series(rb, rb), two)
    two = cascade(series(1j * w * lb), two)
    two = cascade(two, series(1j * w * lc))
    return two


def phemt(f):
    """GaAs pHEMT: C_gs with R_i, gm with its delay, C_gd, R_ds, C_ds;
    gate, source and drain resistances and leads. Noise (Pospieszalski): R_i
    at the gate temperature (ambient), the output conductance at a drain
    temperature of 1800 K, the parasitic resistances at ambient."""
    w = 2 * math.pi * f
    cgs, ri, gm, tau, cgd, rds, cds = 0.26e-12, 1.6, 0.085, 1.8e-12, 0.028e-12, 260.0, 0.055e-12
    rg, rs, rd, lg, ls, ld = 0.9, 0.7, 1.4, 0.28e-9, 0.04e-9, 0.3e-9
    td = 1800.0
    d = 1 + 1j * w * cgs * ri
    y = np.array([
        [1j * w * cgs / d + 1j * w * cgd, -1j * w * cgd],
        [gm * cmath.exp(-1j * w * tau) / d - 1j * w * cgd, 1 / rds + 1j * w * (cds + cgd)],
    ])
    # R_i's noise voltage (T0) appears at the gate port as a current
    # j w C_gs e / d, and as gm e / d at the drain; the drain conductance's
    # noise current at Td.
    e_to_i = np.array([1j * w * cgs / d, gm * cmath.exp(-1j * w * tau) / d])
    cy = ri * np.outer(e_to_i, e_to_i.conj()) + np.diag([0, (td / 290) / rds])
    a = abcd_from_y(y)
    two = (a, chain_of_admittance_form(cy, a))
    two = common_lead(two, rs + 1j * w * ls, rs)
    two = cascade(series(rg + 1j * w * lg, rg), two)
    two = cascade(two, series(rd + 1j * w * ld, rd))
    return two


def s_of(two):
    a = two[0]
    return s_from_y(y_from_abcd(a))


def write(name, header, freqs_ghz, model, noise_ghz=()):
    lines = [f"! {h}" for h in header]
    lines.append("! made up for the stabiliser's tests; not a measured part")
    lines.append("# GHz S MA R 50")
    lines.append("!GHz      |S11|    <S11     |S21|    <S21     |S12|    <S12     |S22|    <S22")
    for fg in freqs_ghz:
        s = s_of(model(fg * 1e9))
        row = [f"{fg:<7.4g}"]
        for i, j in ((0, 0), (1, 0), (0, 1), (1, 1)):
            row.append(f"{abs(s[i, j]):9.5f} {math.degrees(cmath.phase(s[i, j])):8.2f}")
        lines.append(" ".join(row))
    if noise_ghz:
        lines.append("! noise parameters: GHz, Fmin dB, |Gopt|, <Gopt, Rn/50")
        for fg in noise_ghz:
            fmin, gopt, rn = noise_parameters(model(fg * 1e9)[1])
            assert rn * ((1 - gopt) / (1 + gopt)).real / Z0 * 4 >= fmin - 1 - 1e-12
            lines.append(f"{fg:<7.4g} {10 * math.log10(fmin):7.3f} {abs(gopt):7.4f} "
                         f"{math.degrees(cmath.phase(gopt)):8.2f} {rn / Z0:7.4f}")
    with open(name, "w", newline="\r\n") as out:
        out.write("\n".join(lines) + "\n")


def wild(f):
    """A two-port with a negative input resistance from about 2 to 4 GHz
    (an emitter-follower's, seen through a base inductance): |S11| above 1
    there, and a strong path back from output to input."""
    fg = f / 1e9
    bump = math.exp(-((fg - 3.0) / 0.8) ** 2)
    s11 = (0.7 + 0.6 * bump) * cmath.exp(-1j * math.radians(40 * fg))
    s21 = 3.0 * cmath.exp(1j * math.radians(150 - 25 * fg))
    s12 = (0.12 + 0.25 * bump) * cmath.exp(1j * math.radians(60 - 10 * fg))
    s22 = (0.6 + 0.5 * bump) * cmath.exp(-1j * math.radians(30 * fg))
    return s11, s12, s21, s22


def write_wild(name):
    lines = ["! a device past saving: negative input resistance near 3 GHz",
             "! made up for the stabiliser's tests; not a measured part",
             "# GHz S MA R 50"]
    for k in range(11):
        fg = 1 + 0.4 * k
        s11, s12, s21, s22 = wild(fg * 1e9)
        row = [f"{fg:<5.3g}"]
        for v in (s11, s21, s12, s22):
            row.append(f"{abs(v):8.4f} {math.degrees(cmath.phase(v)):8.2f}")
        lines.append(" ".join(row))
    with open(name, "w", newline="\r\n") as out:
        out.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    hbt_ghz = [0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.8, 1.0, 1.2, 1.5, 1.8, 2.0, 2.4, 3.0, 3.5, 4.0, 5.0, 6.0,
               7.0, 8.0, 9.0, 10.0, 10.5, 11.0, 12.0]
    write("HBT.s2p", ["SiGe HBT, VCE 2 V, IC 10 mA"], hbt_ghz, hbt,
          [0.5, 0.9, 1.5, 1.8, 2.4, 3.0, 3.5, 4.0, 5.0, 6.0])
    write("PHEMT.s2p", ["GaAs pHEMT, VDS 2 V, ID 15 mA"], [float(g) for g in range(1, 19)], phemt,
          [2.0, 4.0, 6.0, 8.0, 10.0, 12.0, 14.0, 16.0, 18.0])
    write("HBT400.s2p", ["SiGe HBT, VCE 2 V, IC 10 mA, 400 frequencies"],
          [0.01 + (12 - 0.01) * k / 399 for k in range(400)], hbt)
    write_wild("WILD.s2p")
