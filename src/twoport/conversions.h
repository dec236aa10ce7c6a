// Conversions of two-port parameters between scattering (S), impedance (Z),
// admittance (Y) and chain (ABCD) form, for a common real reference
// impedance Z0, the 50 ohms of kReferenceOhms (twoport/parameters.h).
//
// Each routine follows the textbook relation evaluated step by step as the
// classic program did: every sum on rectangular parts, every quotient on
// polar forms, every product through polarProductRect, each intermediate
// rounded to single. A value put into polar form whose real part is exactly
// 0 faults (division by zero in the angle helper); nothing is caught here,
// the caller's operation is abandoned by the failure handler.
//
// Forms at the boundaries:
//   S            polar (angle in radians), dimensionless
//   Z            rectangular, ohms
//   Y            rectangular, siemens
//   ABCD out     polar (sToAbcd): A, D dimensionless, B ohms, C siemens
//   ABCD in      rectangular (abcdToS)
#pragma once

#include "twoport/helpers.h"
#include "twoport/parameters.h"

namespace twoport {

// S -> ABCD:
//   A = ((1 + S11)(1 - S22) + S12 S21) / (2 S21)
//   B = ((1 + S11)(1 + S22) - S12 S21) / (2 S21) Z0
//   C = ((1 - S11)(1 - S22) - S12 S21) / (2 S21) / Z0
//   D = ((1 - S11)(1 + S22) + S12 S21) / (2 S21)
// S21 = 0 faults (division by zero).
PolarSet sToAbcd(const PolarSet& s);

// ABCD -> S, with b = B / Z0, c = C Z0 and Delta = A + b + c + D:
//   S11 = (A + b - c - D) / Delta     S12 = 2 (AD - bc) / Delta
//   S21 = 2 / Delta                   S22 = (-A + b - c + D) / Delta
PolarSet abcdToS(const RectSet& abcd);

// S -> Z: Z = Z0 (I + S)(I - S)^-1, with Delta = (1 - S11)(1 - S22) - S12 S21:
//   z11 = ((1 + S11)(1 - S22) + S12 S21) / Delta    z12 = 2 S12 / Delta
//   z22 = ((1 - S11)(1 + S22) + S12 S21) / Delta    z21 = 2 S21 / Delta
RectSet sToZ(const PolarSet& s);

// Z -> S: S = (z - I)(z + I)^-1 with z = Z / Z0, Delta = (z11 + 1)(z22 + 1) - z12 z21:
//   S11 = ((z11 - 1)(z22 + 1) - z12 z21) / Delta    S12 = 2 z12 / Delta
//   S22 = ((z11 + 1)(z22 - 1) - z12 z21) / Delta    S21 = 2 z21 / Delta
PolarSet zToS(const RectSet& z);

// Which way convertSY works: the classic mode texts "y" and "s".
enum class SyMode {
  ToY,  // "y": reads s, writes y
  ToS,  // "s": reads y, writes s
};

// S <-> Y: the map q -> (I - q)(I + q)^-1 is its own inverse, so one
// procedure gives y = Y Z0 from S and S from y. With
// Delta = (1 + q11)(1 + q22) - q12 q21:
//   w11 = ((1 - q11)(1 + q22) + q12 q21) / Delta    w12 = -2 q12 / Delta
//   w22 = ((1 + q11)(1 - q22) + q12 q21) / Delta    w21 = -2 q21 / Delta
// The set of the other mode is only read.
void convertSY(PolarSet& s, RectSet& y, SyMode mode);

}  // namespace twoport
