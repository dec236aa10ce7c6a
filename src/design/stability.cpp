// The stability arithmetic of the design flow: Rollett's figures, the
// maximum gain, the impedance of a reflection.
#include "design/stability.h"

namespace program {

using core::imagPart;
using core::magnitude;
using core::realPart;

core::Polar reflectionToImpedance(Single reflMag, Single reflAng, Single refImpedance) {
  const Single gr = realPart(reflMag, reflAng), gi = imagPart(reflMag, reflAng);
  const Single nRe = Single(1) + gr, nIm = gi;
  const Single dRe = Single(1) - gr, dIm = -gi;
  const Single angN = core::angleOf(nRe, nIm);
  const Single angD = core::angleOf(dRe, dIm);
  core::Polar z;
  z.mag = magnitude(nRe, nIm) / magnitude(dRe, dIm) * refImpedance;
  z.ang = core::wrapAngle(angN - angD);
  return z;
}

void analyseStability(const WorkingDevice& d, DesignState& s) {
  const PointStabilityResult r =
      pointStability(d.s11Mag, d.s11Ang, d.s22Mag, d.s22Ang, d.s12Mag, d.s12Ang, d.s21Mag, d.s21Ang);
  s.deltaMag = r.deltaMag;
  s.deltaAng = r.deltaAng;
  s.kFactor = r.k;
  s.b1 = r.b1;
  s.b2 = r.b2;
  s.c1Re = r.c1Re;
  s.c1Im = r.c1Im;
  s.c1Ang = core::angleOf(s.c1Re, s.c1Im);
  s.c2Re = r.c2Re;
  s.c2Im = r.c2Im;
  s.c2Ang = core::angleOf(s.c2Re, s.c2Im);
}

bool unconditionallyStable(const WorkingDevice& d, const DesignState& s) {
  return s.kFactor > Single(1) && s.deltaMag < Single(1) && d.s11Mag < Single(1) && d.s22Mag < Single(1);
}

Single maximumGain(const WorkingDevice& d, const DesignState& s) {
  // Below K = 1 the maximum stable gain |S21| / |S12|.
  Single gmag = d.s21Mag / d.s12Mag;
  if (s.kFactor > Single(1) && s.b1 < Single(0))
    gmag = (core::sqrt(s.kFactor * s.kFactor - Single(1)) + s.kFactor) * gmag;
  if (s.kFactor > Single(1) && s.b1 > Single(0))
    gmag = (s.kFactor - core::sqrt(s.kFactor * s.kFactor - Single(1))) * gmag;
  return gmag;
}

Single conjugateMatchReflection(Single b, Single cRe, Single cIm) {
  const Single m = magnitude(cRe, cIm);
  const Single twoM2 = Single(2) * (m * m);
  const Single q = b / twoM2;
  const Single r = core::sqrt(b * b - Single(4) * (m * m)) / twoM2;
  Single reflection;
  if (b < Single(0)) reflection = (q + r) * m;
  if (b > Single(0)) reflection = (q - r) * m;
  return reflection;
}

}  // namespace program
