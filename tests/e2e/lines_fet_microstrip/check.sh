# The matching path of the output network's second open-stub solution on the
# chart (640x480, centre 319,240, 170 pixels to the rim), worked by hand: the
# load 10.27 - j26.39 ohms is Gamma = -0.392 - j0.610 (pixel 252,344); the
# 50.39-degree line turns it by -100.78 degrees to Gamma = -0.526 + j0.499
# (230,155), where y = 1 - j2.10; the stub goes on the unit conductance
# circle to the centre. Then the response graph (2000 to 12000 MHz across x
# 56 to 623, -20 to 40 dB up y 392 to 40): GT 11.66 dB at 10000 MHz.
has() {  # picture x y colour: the 7x7 block around (x, y) holds the colour
  convert "$1" -crop "7x7+$(($2 - 3))+$(($3 - 3))" +repage -depth 8 -unique-colors txt:- | grep -qi "#$4"
}
line=FFFF55 stub=FFFFFF load=FF5555 end=55FF55 gt=FFFF55
path=png/0017.png
graph=png/0031.png
fail=0
check() { "$@" || { echo "check failed: $*" >&2; fail=1; }; }
lacks() { ! has "$@"; }

check has $path 252 343 $load    # the load
check has $path 230 155 $line    # the line ends on the unit conductance circle
check has $path 230 155 $stub    # where the stub begins
check has $path 302 189 $stub    # the stub on that circle
check has $path 319 240 $end     # the centre reached
check lacks $path 319 240 $line  # the line alone does not get there
check has $graph 510 206 $gt     # GT 11.66 dB at the design frequency
exit $fail
