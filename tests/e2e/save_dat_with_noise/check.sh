# One .DAT file, saved once; the Touchstone file written after it still
# with the noise parameters, which the data set in memory kept.
fail=0
[ "$(ls ./*.DAT | wc -l)" = 1 ] || { echo "expected one .DAT file: $(ls ./*.DAT)" >&2; fail=1; }
[ -f FETS.DAT ] || { echo "FETS.DAT was not saved" >&2; fail=1; }
grep -q '^! Noise parameters' FETT.s2p || { echo "FETT.s2p holds no noise parameters" >&2; fail=1; }
exit $fail
