# The quarter-wave path on the chart (640x480, centre 319,240, 170 pixels to
# the rim), worked by hand: the 60-ohm load is Gamma = 0.091 (pixel 334,240),
# no series line, then the 17.3-ohm section turns it on its own circle,
# through Gamma -0.364 - j0.455 (257,317), to 5 ohms, Gamma = -0.818
# (180,240).
has() {  # picture x y colour: the 7x7 block around (x, y) holds the colour
  convert "$1" -crop "7x7+$(($2 - 3))+$(($3 - 3))" +repage -depth 8 -unique-colors txt:- | grep -qi "#$4"
}
section=FFFFFF load=FF5555 end=55FF55
path=png/0016.png
fail=0
check() { "$@" || { echo "check failed: $*" >&2; fail=1; }; }

check has $path 334 240 $load
check has $path 257 317 $section
check has $path 180 240 $end
exit $fail
