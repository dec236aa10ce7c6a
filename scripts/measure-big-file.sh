#!/usr/bin/env bash
# Measures reading a network analyser's 16,001-point two-port file,
# thinning it to 400 points and saving the data set, as whole processes:
# the program headless beside a scikit-rf script doing the same (read,
# thin to 400 points, write a Touchstone file), for the file in MA, DB and
# RI, hertz (scripts/big-touchstone.py), each in a folder of its own.
# The program two ways:
#   - the file named on the command line (read, evenly thinned to 400),
#     then the data menu's save as a .DAT file;
#   - the data menu's "ts": the folder's listing (which reads every
#     Touchstone file there), the file read, evenly thinned, saved.
#
#   scripts/measure-big-file.sh [DESIGNER] [ROUNDS]
#
# DESIGNER defaults to build/src/frontend/designer; ROUNDS (default 5)
# rounds of 20 program runs and 1 script run take turns; the medians per
# run are printed, and the ratio.
set -euo pipefail
cd "$(dirname "$0")/.."
designer=$(realpath "${1:-build/src/frontend/designer}")
rounds=${2:-5}
scripts=$(pwd)/scripts
[ -x "$designer" ] || { echo "build designer first (cmake --build build --target designer)" >&2; exit 2; }
/usr/bin/python3 -c 'import skrf' >/dev/null 2>&1 || { echo "scikit-rf is needed (python3-skrf)" >&2; exit 2; }
work=$(mktemp -d "${TMPDIR:-/tmp}/designer-measure.XXXXXX")
trap 'rm -rf "$work"' EXIT
# shellcheck source=measure_cpu.sh
. "$scripts/measure_cpu.sh"
cd "$work"

cat > peer.py <<'PY'
import sys

import numpy as np

# scikit-rf 0.15 (Debian 12) still names numpy's old aliases of the
# builtin types, which numpy 1.24 took away.
for alias, builtin in (("complex", complex), ("float", float), ("int", int)):
    if not hasattr(np, alias):
        setattr(np, alias, builtin)
import skrf  # noqa: E402

network = skrf.Network(sys.argv[1])
n = len(network)
# The program's thinning: i_k = floor(k (n - 1) / 399 + 1/2).
network[np.floor(np.arange(400) * (n - 1) / 399 + 0.5).astype(int)].write_touchstone(sys.argv[2])
PY

for format in MA DB RI; do
  mkdir "$work/$format"
  cd "$work/$format"
  "$scripts/big-touchstone.py" "$format" > BIG.s2p
  # The data menu and its save; the data menu, the file read and evenly
  # thinned (a key after its summary), the data set saved.
  printf 'd\ns\nTHIN\n' > keys-named
  printf 'd\nts\nBIG.s2p\ne\n\ns\nTHIN\n' > keys-ts
  named() {
    "$designer" --headless --no-runtime --keys keys-named --printer /dev/null BIG.s2p >/dev/null 2>&1 || true
  }
  listed() { "$designer" --headless --no-runtime --keys keys-ts --printer /dev/null >/dev/null 2>&1 || true; }
  peer() { /usr/bin/python3 ../peer.py BIG.s2p thin-peer >/dev/null 2>&1; }
  named
  [ -s THIN.DAT ] || { echo "the program did not save THIN.DAT from BIG.s2p ($format)" >&2; exit 1; }
  mv THIN.DAT THIN-named.DAT
  listed
  [ -s THIN.DAT ] || { echo "the program did not save THIN.DAT through ts ($format)" >&2; exit 1; }
  cmp -s THIN.DAT THIN-named.DAT || { echo "the two ways saved different data sets ($format)" >&2; exit 1; }
  peer
  [ -s thin-peer.s2p ] || { echo "the scikit-rf script wrote nothing" >&2; exit 1; }
  echo "BIG.s2p, $format: $(wc -c < BIG.s2p) bytes, 16001 points, thinned to 400 and saved"
  side_by_side "$rounds" "designer BIG.s2p (headless)" 20 named "scikit-rf script" 1 peer
  side_by_side "$rounds" "designer, ts (headless)" 20 listed "scikit-rf script" 1 peer
  cd "$work"
done
