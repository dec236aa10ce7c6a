#!/usr/bin/env bash
# Measures reading a network analyser's 16,001-point two-port file,
# thinning it to 400 points and saving the data set, as whole processes:
# the program headless (the data menu's Touchstone read, evenly thinned,
# saved as a .DAT file) beside a scikit-rf script doing the same (read,
# thin to 400 points, write a Touchstone file), for the file in MA, DB and
# RI, hertz. Files by scripts/big-touchstone.py.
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
  "$scripts/big-touchstone.py" "$format" > "BIG$format.s2p"
  # The data menu, the file read and evenly thinned (a key after its
  # summary), the data set saved.
  printf 'd\nts\nBIG%s.s2p\ne\n\ns\nTHIN\n' "$format" > "keys$format"
  program() {
    "$designer" --headless --no-runtime --keys "keys$format" --printer /dev/null >/dev/null 2>&1 || true
  }
  peer() { /usr/bin/python3 peer.py "BIG$format.s2p" thin-peer >/dev/null 2>&1; }
  rm -f THIN.DAT
  program
  [ -s THIN.DAT ] || { echo "the program did not save THIN.DAT from BIG$format.s2p" >&2; exit 1; }
  peer
  [ -s thin-peer.s2p ] || { echo "the scikit-rf script wrote nothing" >&2; exit 1; }
  echo "BIG$format.s2p: $(wc -c < "BIG$format.s2p") bytes, 16001 points, thinned to 400 and saved"
  side_by_side "$rounds" "designer (headless)" 20 program "scikit-rf script" 1 peer
done
