#!/usr/bin/env bash
# Writes src/frontend/session_order.ld, the linker script fragment that
# puts the code a headless design session runs side by side at the start
# of the program's code.
#
#   scripts/session-order.sh [DESIGNER]
#
# A batch run is mostly start-up, and on a virtual machine every page
# fault costs some thousands of instructions. The kernel maps the pages
# of a program's code sixteen at a time around the one that faulted, so
# the 300-odd functions of a session, some 180 KB, cost three or four
# faults when they lie together and twenty when they lie scattered over
# 2 MB. The fragment names their sections (the build compiles every
# function into a section of its own), as callgrind finds them run in the
# session that scripts/measure-headless.sh measures (the end-to-end
# session menus_manual_design); a name that no longer matches a function
# is passed over by the linker, so the fragment only loses its effect as
# the program changes: run this again after large changes and compare
# with the measure.
#
# DESIGNER defaults to build/src/frontend/designer.
set -euo pipefail
cd "$(dirname "$0")/.."
designer=$(realpath "${1:-build/src/frontend/designer}")
keys=$(realpath tests/e2e/menus_manual_design/keys)
out=$(pwd)/src/frontend/session_order.ld
command -v valgrind > /dev/null || { echo "valgrind is needed" >&2; exit 2; }
work=$(mktemp -d "${TMPDIR:-/tmp}/designer-order.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"
valgrind --tool=callgrind --demangle=no --callgrind-out-file="$work/cg.out" \
  "$designer" --headless --keys "$keys" --printer /dev/null --clock "1992-02-03 14:05:09" > /dev/null 2> "$work/log" ||
  { cat "$work/log" >&2; exit 1; }

{
  echo "/* The code a headless design session runs, together before the rest:"
  echo "   written by scripts/session-order.sh, which tells why. */"
  echo "SECTIONS"
  echo "{"
  echo "  .text.session :"
  echo "  {"
  # Each function callgrind saw by its symbol, without its recursion mark;
  # a complete-object constructor or destructor that is an alias of the
  # base-object one lies in the base-object one's section.
  sed -n -E 's/^c?fn=\([0-9]+\) //p' "$work/cg.out" | sed -E "s/'[0-9]+$//" |
    grep -E '^[A-Za-z_][A-Za-z0-9_.$]*$' | grep -v '^0x' |
    awk '{ print; if ($0 ~ /C1[EI]/) { c = $0; sub(/C1E/, "C2E", c); sub(/C1I/, "C2I", c); print c }
           if ($0 ~ /D1Ev/) { d = $0; sub(/D1Ev/, "D2Ev", d); print d } }' |
    LC_ALL=C sort -u | awk '{ printf "    *(.text.%s)\n", $0 }'
  echo "  }"
  echo "}"
  echo "INSERT BEFORE .text;"
} > "$out"
echo "wrote $out: $(grep -c '^    \*' "$out") sections"
