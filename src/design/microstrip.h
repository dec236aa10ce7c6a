// The media of line matching, as pure functions: an ideal line of a typed
// effective permittivity, or microstrip on a substrate. Singles throughout.
//
// Microstrip, strip width W on a substrate of relative permittivity er and
// height h with copper of thickness t; u = W / h, T = t / h:
//
// Hammerstad and Jensen (1980), the quasi-static line, zero thickness:
//   Z01(u)  = eta0 / (2 pi) ln(f(u) / u + sqrt(1 + (2 / u)^2)),
//   f(u)    = 6 + (2 pi - 6) exp(-(30.666 / u)^0.7528)       (air, eta0 = 376.73)
//   ee(u)   = (er + 1) / 2 + (er - 1) / 2 (1 + 10 / u)^(-a b)
//   a(u)    = 1 + ln((u^4 + (u / 52)^2) / (u^4 + 0.432)) / 49 + ln(1 + (u / 18.1)^3) / 18.7
//   b(er)   = 0.564 ((er - 0.9) / (er + 3))^0.053
// and the thickness correction, the strip widened by
//   du1 = T / pi ln(1 + 4 e / (T coth^2(sqrt(6.517 u))))      (in air)
//   dur = (1 + 1 / cosh(sqrt(er - 1))) du1 / 2                 (on the substrate)
//   u1 = u + du1, ur = u + dur:
//   Z0 = Z01(ur) / sqrt(ee(ur)),  eeff0 = ee(ur) (Z01(u1) / Z01(ur))^2.
// Stated accuracy: Z01 better than 0.01 % for u <= 1 and 0.03 % up to
// u = 1000; ee better than 0.2 % for er <= 128 and 0.01 <= u <= 100.
//
// Kirschning and Jansen (1982), the dispersion of the effective
// permittivity, with fn = f h in GHz mm:
//   eeff(f) = er - (er - eeff0) / (1 + P(f))
//   P  = P1 P2 ((0.1844 + P3 P4) fn)^1.5763
//   P1 = 0.27488 + (0.6315 + 0.525 / (1 + 0.0157 fn)^20) u - 0.065683 exp(-8.7513 u)
//   P2 = 0.33622 (1 - exp(-0.03442 er))
//   P3 = 0.0363 exp(-4.6 u) (1 - exp(-(fn / 38.7)^4.97))
//   P4 = 1 + 2.751 (1 - exp(-(er / 15.916)^8))
// stated to 0.6 % for 0.1 <= u <= 100, 1 <= er <= 20 and fn <= 25 GHz mm.
//
// The width for a wanted Z0 is the u that gives it, found by halving an
// interval of ln u (the impedance falls as the strip widens), started from
// nothing but the range of the formulas.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "core/single.h"

namespace program {

using core::Single;

struct Substrate {
  std::string name;
  Single er;
  Single heightMm;
  Single copperMm;
};

// A few common boards with their makers' published figures: FR-4 (er 4.4
// near 1 GHz, a figure of its spread of 4.2 to 4.7), Rogers RO4003C and
// RO4350B (their design Dk, 3.55 and 3.66), 99.6 % alumina (9.9); one
// ounce copper (0.035 mm) on the boards, a 0.005 mm gold film on alumina.
std::span<const Substrate> commonSubstrates();

struct Medium {
  enum class Kind { Ideal, Microstrip } kind = Kind::Ideal;
  Single eeff = 1;  // the ideal line's effective permittivity
  Substrate substrate{};
};

// The zero-thickness Z01(u) in air and ee(u, er) of Hammerstad and Jensen.
Single airImpedance(Single u);
Single filledPermittivity(Single u, Single er);

// The quasi-static line with the thickness correction.
struct MicrostripStatic {
  Single z0, eeff;
};
MicrostripStatic microstripStatic(Single u, Single er, Single tOverH);

// Kirschning and Jansen's eeff at f h = fnGhzMm.
Single dispersedPermittivity(Single u, Single er, Single eeff0, Single fnGhzMm);

// A line of impedance z0 in a medium at a frequency: its width (microstrip),
// effective permittivity there and guided wavelength. `notes` say where the
// formulas do not hold or the line cannot be made; `ok` is false when no
// width gives the impedance at all.
struct LineDimensions {
  bool ok = false;
  Single widthMm, u, eeff0, eeff, wavelengthMm;
  std::vector<std::string> notes;
};
LineDimensions lineDimensions(const Medium& m, Single z0, Single frequencyHz);

// The effective permittivity of a line of these dimensions at another
// frequency: the ideal line's stays, microstrip's disperses.
Single permittivityAt(const Medium& m, const LineDimensions& d, Single frequencyHz);

// The free-space wavelength in mm at a frequency in hertz.
Single freeSpaceWavelengthMm(Single frequencyHz);

}  // namespace program
