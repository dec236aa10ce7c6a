# A few probed pixels of the source plane and of the response graph
# (640x480). The chart: centre 319,240, 170.9 pixels per unit of reflection
# coefficient; points worked out from the circles' formulas in double
# precision with the data set's values at 4 GHz (Fmin 0.57 dB, Gopt 0.67 at
# 62.9 degrees, Rn/50 0.537). The graph: 2000 to 12000 MHz across x 56 to
# 623, -10 to 40 dB up y 392 to 40.
has() {  # picture x y colour: the 7x7 block around (x, y) holds the colour
  convert "$1" -crop "7x7+$(($2 - 3))+$(($3 - 3))" +repage -depth 8 -unique-colors txt:- | grep -qi "#$4"
}
white=AAAAAA yellow=FFFF55 brown=AA5500 red=AA0000
gt=FFFF55 inrl=55FFFF unstable=FF5555
chart=png/0006.png graph=png/0015.png
fail=0
check() { "$@" || { echo "check failed: $*" >&2; fail=1; }; }
lacks() { ! has "$@"; }

check has $chart 371 138 $white      # Gopt, 0.67 at 62.9 degrees
check has $chart 368 112 $yellow     # top of the Fmin + 0.25 dB circle
check has $chart 351 269 $yellow     # bottom of the Fmin + 2 dB circle
check has $chart 256 110 $brown      # left of the 16 dB available-gain circle
check has $chart 323 102 $red        # the input stability circle nearest the centre

check has $graph 169 203 $gt         # GT 16.89 dB at the design frequency
check has $graph 169 318 $inrl       # input return loss 0.48 dB there
check has $graph 283 390 $unstable   # 6000 MHz conditionally stable
check lacks $graph 566 390 $unstable # 11000 MHz not
exit $fail
