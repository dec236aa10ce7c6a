# The Touchstone file written after adding the network is the device with
# the resistors, stable with the margin over the band, and its gain the best
# of the search (worked out independently with numpy and scikit-rf).
set -e
/usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/../../stabilise/stabiliser_check.py" NPN.DAT STAB.s2p 100 2000 1000 1.05
# The response table of the stabilised amplifier: no frequency marked
# conditionally stable.
table=$(sed -n '/^    Freq      GT/,/^Press RETURN/p' screens.txt | grep -E '^ +[0-9]+\.[0-9] ')
[ "$(printf '%s\n' "$table" | wc -l)" -ge 15 ]
! printf '%s\n' "$table" | grep -q '\*'
