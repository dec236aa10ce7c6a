#!/usr/bin/python3
"""scikit-rf's reading of a Touchstone file, renormalised to 50 ohms.

    scikit_rf_read.py FILE

One line a frequency: "S", the frequency in MHz, then S11, S12, S21 and S22,
each as its real and imaginary part, every number as Python's repr (exact).
The tests compare the program's own reading against it.
"""
import sys

import numpy as np

# scikit-rf 0.15 (Debian 12) still names numpy's old aliases of the builtin
# types, which numpy 1.24 took away.
for alias, builtin in (("complex", complex), ("float", float), ("int", int)):
    if not hasattr(np, alias):
        setattr(np, alias, builtin)

import skrf  # noqa: E402

network = skrf.Network(sys.argv[1])
network.renormalize(50)
for f, s in zip(network.f, network.s):
    values = (s[0, 0], s[0, 1], s[1, 0], s[1, 1])
    print("S", repr(f / 1e6), " ".join(f"{v.real!r} {v.imag!r}" for v in values))
