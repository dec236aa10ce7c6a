// Stability of a two-port from its S-parameters, the conjugate match and
// the maximum gain that follow from it, and the conversion of a reflection
// coefficient to an impedance: the arithmetic of the stability analysis,
// whose screen step is stability_screen.cpp.
#pragma once

#include "core/polar.h"
#include "shell/state.h"
#include "twoport/point_stability.h"

namespace program {

using core::Single;

// The figures of one frequency point (Delta, K, B1, B2, C1, C2): the
// two-port algebra's, shared with the command-line survey.
using twoport::PointStabilityResult;
using twoport::pointStability;

// Z = Z0 (1 + G) / (1 - G), worked in polar form; the angle is brought into
// -pi..pi. A reflection of exactly 1 or -1 faults, as it did.
core::Polar reflectionToImpedance(Single reflMag, Single reflAng, Single refImpedance);

// The stability figures of the working device into the design state: Delta,
// K, B1, B2, C1 and C2, and the angles of C1 and C2.
void analyseStability(const WorkingDevice& d, DesignState& s);

// K > 1, |Delta| < 1, |S11| < 1 and |S22| < 1, each strictly.
bool unconditionallyStable(const WorkingDevice& d, const DesignState& s);

// Gmag = (K -/+ sqrt(K^2 - 1)) |S21| / |S12| for K > 1, the minus root for
// B1 > 0 and the plus root for B1 < 0; the maximum stable gain |S21| / |S12|
// for K <= 1.
Single maximumGain(const WorkingDevice& d, const DesignState& s);

// |Gamma| of the conjugate match at one port, from B and C of that port
// (B1 and C1 for the source, B2 and C2 for the load):
//   (B -/+ sqrt(B^2 - 4|C|^2)) / (2|C|^2) * |C|,
// the minus root for B > 0, the plus root for B < 0; 0 for B = 0.
Single conjugateMatchReflection(Single b, Single cRe, Single cIm);

}  // namespace program
