// The stability figures of one frequency point, worked in polar form step by
// step as the classic survey and stability analysis work them, so that every
// caller (the design flow, the data menu's survey, the stability circles
// across frequency, the command-line survey of many files) shows the same
// digits.
#pragma once

#include "core/polar.h"

namespace twoport {

using core::Single;

struct PointStabilityResult {
  Single deltaRe, deltaIm, deltaMag, deltaAng;
  Single k, b1, b2;
  Single c1Re, c1Im, c2Re, c2Im;
};

// Delta = S11 S22 - S12 S21
// K     = (|Delta|^2 - |S11|^2 - |S22|^2 + 1) / (2 |S12| |S21|)   (Rollett)
// B1    = |S11|^2 - |S22|^2 - |Delta|^2 + 1,  B2 likewise with S11, S22 swapped
// C1    = S11 - Delta conj(S22),  C2 = S22 - Delta conj(S11)
// The device is unconditionally stable when K > 1 and |Delta| < 1 (or
// K > 1 and B1 > 0) with |S11| and |S22| below 1. Angles in radians.
PointStabilityResult pointStability(Single s11Mag, Single s11Ang, Single s22Mag, Single s22Ang, Single s12Mag,
                                    Single s12Ang, Single s21Mag, Single s21Ang);

}  // namespace twoport
