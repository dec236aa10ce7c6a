// The complex vocabulary of the two-port conversions.
//
// The classic program had no complex type and no general complex division:
// a value lived either in polar form (magnitude, angle in radians) or in
// rectangular form, sums and differences were taken part by part, quotients
// on polar forms (magnitudes divided, angles subtracted and wrapped), and
// products through one routine. Four small helpers cover what the formulas
// repeat: z - 1, 1 - z and 1 + z of a rectangular value into polar form, and
// the product of two polar values into rectangular form. Every intermediate
// is rounded to single precision before the next step uses it, so the
// printed digits come out as they did.
#pragma once

#include "core/polar.h"

namespace twoport {

using core::Polar;
using core::Rect;
using core::Single;

// Polar form of (x - 1) + jy. Faults (division by zero) for x = 1.
Polar zMinusOnePolar(Single x, Single y);
// Polar form of (1 - x) - jy. Faults for x = 1.
Polar oneMinusZPolar(Single x, Single y);
// Polar form of (x + 1) + jy. Faults for x = -1.
Polar onePlusZPolar(Single x, Single y);
// a times b in rectangular form: magnitudes multiplied, angles added and
// wrapped once into -pi..pi.
Rect polarProductRect(Polar a, Polar b);

}  // namespace twoport
