# Each stabilised device is the device with the resistors its header names,
# stable with the margin over its band, with the best gain of the search and
# noise parameters that agree with nodal analysis of the whole circuit
# (numpy and scikit-rf); each restored device is the one read, bit for bit.
set -e
check=$(dirname "${BASH_SOURCE[0]}")/../../stabilise/stabiliser_check.py
/usr/bin/python3 "$check" FET.s2p STABFET.s2p 2000 12000 8000 1.05
/usr/bin/python3 "$check" HBT.s2p STABHBT.s2p 500 6000 2400 1.2
/usr/bin/python3 "$check" PHEMT.s2p STABPHEMT.s2p 1000 18000 10000 1.1
for d in FET HBT PHEMT; do cmp "ORIG$d.s2p" "BACK$d.s2p"; done
grep -q '^! Added to the device: ' STABFET.s2p
! grep -q 'Added' BACKFET.s2p
