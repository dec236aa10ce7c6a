# A few probed pixels of the two pictures (640x480, chart centre at 319,240,
# 170.9 pixels per unit of reflection coefficient).
has() {  # picture x y colour: the 7x7 block around (x, y) holds the colour
  convert "$1" -crop "7x7+$(($2 - 3))+$(($3 - 3))" +repage -depth 8 -unique-colors txt:- | grep -qi "#$4"
}
red=AA0000 white=AAAAAA green=00AA00 magenta=AA00AA
plot=png/0006.png circle=png/0011.png
fail=0
check() { "$@" || { echo "check failed: $*" >&2; fail=1; }; }
lacks() { ! has "$@"; }

check has $plot 319 240 $magenta          # centre tick
check has $plot 319 69 $green             # rim, top
check has $plot 362 166 $red              # S11 .5 at 60 degrees: above the real axis
check lacks $plot 362 314 $red            # ... and not below it
check has $plot 319 360 $red              # S11 .7 at -90 degrees
check has $plot 293 284 $white            # S22 .3 at -120 degrees
check has $plot 353 299 $white            # S22 .4 at -60 degrees

check has $circle 481 98 $red             # example device: the circle's point nearest the centre
check has $circle 418 186 $red            # |Delta| > |S22|: top of the circle around (418, 364)
check lacks $circle 219 294 $red          # ... not the mirrored circle around (219, 116)
exit $fail
