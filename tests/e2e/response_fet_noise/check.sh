# A few probed pixels of the response graph (640x480): 2000 to 12000 MHz
# across x 56 to 623, -20 to 40 dB up y 392 to 40 (the curves drawn between
# the points reach 31 dB of return loss near 10100 MHz).
has() {  # picture x y colour: the 7x7 block around (x, y) holds the colour
  convert "$1" -crop "7x7+$(($2 - 3))+$(($3 - 3))" +repage -depth 8 -unique-colors txt:- | grep -qi "#$4"
}
gt=FFFF55 unstable=FF5555 nf=55FF55
graph=png/0018.png
fail=0
check() { "$@" || { echo "check failed: $*" >&2; fail=1; }; }
lacks() { ! has "$@"; }

check has $graph 510 207 $gt         # GT 11.61 dB at the design frequency
check has $graph 283 390 $unstable   # 6000 MHz conditionally stable
check lacks $graph 566 390 $unstable # 11000 MHz not
check has $graph 56 329 $nf          # NF 3.54 dB at 2000 MHz on its own scale, 3 to 6 dB
exit $fail
