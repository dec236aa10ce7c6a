# The netlists of a line-matched amplifier in microstrip run in ngspice as
# they are, each a subcircuit of lossless T lines with a note that they are
# ideal lines of the permittivity at the design frequency.
set -u
fail=0
for net in fetin.cir fetout.cir; do
  [ -f "$net" ] || { echo "check: $net was not written" >&2; fail=1; continue; }
  ngspice -b "$net" > "$net.out" 2> /dev/null || { echo "check: ngspice failed on $net" >&2; fail=1; }
  [ "$(grep -c '^Index' "$net.out")" = 4 ] || { echo "check: ngspice printed no four tables for $net" >&2; fail=1; }
  grep -q '^TSERIES ' "$net" || { echo "check: no series line in $net" >&2; fail=1; }
  grep -q 'dispersion of eeff across the band is left out' "$net" || { echo "check: no microstrip note in $net" >&2; fail=1; }
done
exit $fail
