// The media of line matching; the formulas are with the declarations.
#include "design/microstrip.h"

#include <array>

#include "core/frequency.h"
#include "core/polar.h"
#include "design/response_text.h"

namespace program {

namespace {

using core::exp;
using core::kPi;
using core::log;
using core::sqrt;

// a^b for a > 0, as exp(b ln a).
Single power(Single a, Single b) { return exp(b * log(a)); }

// tanh and cosh from exp; tanh is 1 to single precision from x = 10 on,
// where e^(2x) would only overflow.
Single tanhOf(Single x) {
  if (x > Single(10)) return 1;
  return Single(1) - Single(2) / (exp(Single(2) * x) + Single(1));
}
Single coshOf(Single x) { return (exp(x) + exp(-x)) / Single(2); }

constexpr Single kEta0 = 376.7303f;        // ohms, the impedance of free space
constexpr Single kLightMmHz = 2.99792458e11f;  // c in mm/s
constexpr Single kE = 2.7182818f;

// The formulas' ranges and the limits of making a strip.
constexpr Single kMinU = 0.01f, kMaxU = 100;          // Hammerstad and Jensen
constexpr Single kMinUDispersion = 0.1f;              // Kirschning and Jansen
constexpr Single kMaxErDispersion = 20, kMaxFnDispersion = 25;
constexpr Single kNarrowestMm = 0.05f;                 // finer than fine-line etching

// The search for u: ln u from ln 0.001 to ln 1000.
constexpr Single kSearchLo = -6.9077553f, kSearchHi = 6.9077553f;

const std::array<Substrate, 5> kCommon = {{
    {"FR-4 1.6 mm", 4.4f, 1.6f, 0.035f},
    {"FR-4 0.8 mm", 4.4f, 0.8f, 0.035f},
    {"RO4003C 0.508 mm", 3.55f, 0.508f, 0.035f},
    {"RO4350B 0.762 mm", 3.66f, 0.762f, 0.035f},
    {"alumina 0.635 mm", 9.9f, 0.635f, 0.005f},
}};

}  // namespace

std::span<const Substrate> commonSubstrates() { return kCommon; }

Single airImpedance(Single u) {
  const Single f = Single(6) + (Single(2) * kPi - Single(6)) * exp(-power(Single(30.666f) / u, 0.7528f));
  return kEta0 / (Single(2) * kPi) * log(f / u + sqrt(Single(1) + (Single(2) / u) * (Single(2) / u)));
}

Single filledPermittivity(Single u, Single er) {
  const Single u2 = u * u, u4 = u2 * u2;
  const Single a = Single(1) + log((u4 + u2 / Single(2704)) / (u4 + Single(0.432f))) / Single(49) +
                   log(Single(1) + u2 * u / Single(5929.741f)) / Single(18.7f);
  const Single b = Single(0.564f) * power((er - Single(0.9f)) / (er + Single(3)), 0.053f);
  return (er + Single(1)) / Single(2) + (er - Single(1)) / Single(2) * power(Single(1) + Single(10) / u, -a * b);
}

MicrostripStatic microstripStatic(Single u, Single er, Single tOverH) {
  Single u1 = u, ur = u;
  if (tOverH > Single(0)) {
    const Single th = tanhOf(sqrt(Single(6.517f) * u));
    const Single du1 = tOverH / kPi * log(Single(1) + Single(4) * kE * th * th / tOverH);
    const Single dur = (Single(1) + Single(1) / coshOf(sqrt(er - Single(1)))) * du1 / Single(2);
    u1 = u + du1;
    ur = u + dur;
  }
  const Single eer = filledPermittivity(ur, er);
  const Single z1 = airImpedance(u1), zr = airImpedance(ur);
  return {zr / sqrt(eer), eer * (z1 / zr) * (z1 / zr)};
}

Single dispersedPermittivity(Single u, Single er, Single eeff0, Single fn) {
  if (fn <= Single(0)) return eeff0;
  const Single p1 = Single(0.27488f) + (Single(0.6315f) + Single(0.525f) / power(Single(1) + Single(0.0157f) * fn, 20)) * u -
                    Single(0.065683f) * exp(Single(-8.7513f) * u);
  const Single p2 = Single(0.33622f) * (Single(1) - exp(Single(-0.03442f) * er));
  const Single p3 = Single(0.0363f) * exp(Single(-4.6f) * u) * (Single(1) - exp(-power(fn / Single(38.7f), 4.97f)));
  const Single p4 = Single(1) + Single(2.751f) * (Single(1) - exp(-power(er / Single(15.916f), 8)));
  const Single p = p1 * p2 * power((Single(0.1844f) + p3 * p4) * fn, 1.5763f);
  return er - (er - eeff0) / (Single(1) + p);
}

Single freeSpaceWavelengthMm(Single frequencyHz) { return kLightMmHz / frequencyHz; }

LineDimensions lineDimensions(const Medium& m, Single z0, Single frequencyHz) {
  LineDimensions d;
  const Single lambda0 = freeSpaceWavelengthMm(frequencyHz);
  if (m.kind == Medium::Kind::Ideal) {
    d.ok = true;
    d.eeff0 = d.eeff = m.eeff;
    d.wavelengthMm = lambda0 / sqrt(m.eeff);
    return d;
  }
  const Substrate& s = m.substrate;
  const Single tOverH = s.copperMm / s.heightMm;
  const auto impedance = [&](Single lnU) { return microstripStatic(exp(lnU), s.er, tOverH).z0; };
  const Single zNarrowest = impedance(kSearchLo), zWidest = impedance(kSearchHi);
  if (z0 > zNarrowest || z0 < zWidest) {
    d.notes.push_back("no strip on " + s.name + " has " + figureText(z0) + " ohms (" + fixedText(zWidest, 1) +
                      " to " + fixedText(zNarrowest, 0) + " ohms from W/h 1000 to 0.001)");
    return d;
  }
  Single lo = kSearchLo, hi = kSearchHi;
  for (int i = 0; i < 64; ++i) {
    const Single mid = (lo + hi) / Single(2);
    if (mid == lo || mid == hi) break;
    if (impedance(mid) > z0) {
      lo = mid;  // too narrow
    } else {
      hi = mid;
    }
  }
  d.ok = true;
  d.u = exp((lo + hi) / Single(2));
  d.widthMm = d.u * s.heightMm;
  d.eeff0 = microstripStatic(d.u, s.er, tOverH).eeff;
  const Single fn = frequencyHz / Single(1e9f) * s.heightMm;  // GHz mm
  d.eeff = dispersedPermittivity(d.u, s.er, d.eeff0, fn);
  d.wavelengthMm = lambda0 / sqrt(d.eeff);

  const std::string what = "the " + fixedText(z0, 1) + "-ohm strip";
  if (d.u < kMinU || d.u > kMaxU) {
    d.notes.push_back(what + ": W/h " + fixedText(d.u, 3) + " is outside 0.01 to 100, where its formulas hold");
  } else if (d.u < kMinUDispersion) {
    d.notes.push_back(what + ": W/h " + fixedText(d.u, 3) + " is below 0.1, where the dispersion formula holds");
  }
  if (s.er > kMaxErDispersion || fn > kMaxFnDispersion) {
    d.notes.push_back(what + ": dispersion holds to er 20, f h 25 GHz mm; here er " + figureText(s.er) + ", f h " +
                      fixedText(fn, 1));
  }
  if (d.widthMm < kNarrowestMm || d.widthMm < Single(2) * s.copperMm) {
    d.notes.push_back(what + ", " + fixedText(d.widthMm, 3) + " mm wide, is too narrow to etch");
  }
  // The first transverse resonance of a wide strip, fc = c / (sqrt(er) (2 W + 0.8 h)):
  // at or below the design frequency the strip no longer carries one mode.
  const Single fc = kLightMmHz / (sqrt(s.er) * (Single(2) * d.widthMm + Single(0.8f) * s.heightMm));
  if (fc <= frequencyHz) {
    d.notes.push_back(what + ", " + fixedText(d.widthMm, 2) + " mm wide, is too wide: a transverse mode from " +
                      fixedText(core::mhzFromHz(fc), 0) + " MHz");
  }
  return d;
}

Single permittivityAt(const Medium& m, const LineDimensions& d, Single frequencyHz) {
  if (m.kind == Medium::Kind::Ideal) return m.eeff;
  const Single fn = frequencyHz / Single(1e9f) * m.substrate.heightMm;
  return dispersedPermittivity(d.u, m.substrate.er, d.eeff0, fn);
}

}  // namespace program
