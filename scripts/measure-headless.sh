#!/usr/bin/env bash
# Measures the CPU time of a complete headless design session: start-up, the
# stability analysis, the Smith chart, a load picked with the arrow keys, the
# summary, the report, the L-networks and sign-off, with the window
# runtime's menus (the key script of the end-to-end session
# menus_manual_design). Batch runs over many devices pay this once per
# device, so it is worth keeping small.
#
#   scripts/measure-headless.sh [DESIGNER] [RUNS] [ROUNDS]
#
# DESIGNER defaults to build/src/frontend/designer. The session runs RUNS
# times (default 20) in each of ROUNDS rounds (default 5), and the CPU time
# (user and system, as the kernel counted it for the program) per session
# of each round is taken; the median round is printed, beside the same for
# a process that does nothing (/bin/true) in rounds taking turns with the
# session's, which is what starting any program costs on this machine, and
# the ratio of the two. Then the shared libraries the program loads at
# start.
set -euo pipefail
cd "$(dirname "$0")/.."
designer=$(realpath "${1:-build/src/frontend/designer}")
runs=${2:-20}
rounds=${3:-5}
keys=$(realpath tests/e2e/menus_manual_design/keys)
scripts=$(pwd)/scripts
[ -x "$designer" ] || { echo "build designer first (cmake --build build --target designer)" >&2; exit 2; }
work=$(mktemp -d "${TMPDIR:-/tmp}/designer-measure.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"

session() {
  "$designer" --headless --keys "$keys" --printer /dev/null --clock "1992-02-03 14:05:09" >/dev/null
}
nothing() { /bin/true; }
session || { echo "the session did not end in sign-off" >&2; exit 1; }  # also warms the caches

# shellcheck source=measure_cpu.sh
. "$scripts/measure_cpu.sh"
side_by_side "$rounds" "process that does nothing (/bin/true)" "$runs" nothing "design session" "$runs" session
echo "shared libraries loaded at start: $(ldd "$designer" | grep -c '=>')"
if ldd "$designer" | grep -q -i sdl; then echo "SDL2 is linked: every run loads it"; fi
