#include "twoport/point_stability.h"

namespace twoport {

using core::imagPart;
using core::magnitude;
using core::realPart;

PointStabilityResult pointStability(Single s11Mag, Single s11Ang, Single s22Mag, Single s22Ang, Single s12Mag,
                                    Single s12Ang, Single s21Mag, Single s21Ang) {
  PointStabilityResult r;
  // p = S11 S22 and q = S12 S21 in polar form; Delta = p - q part by part.
  const Single pMag = s11Mag * s22Mag, pAng = s11Ang + s22Ang;
  const Single qMag = s12Mag * s21Mag, qAng = s12Ang + s21Ang;
  r.deltaRe = realPart(pMag, pAng) - realPart(qMag, qAng);
  r.deltaIm = imagPart(pMag, pAng) - imagPart(qMag, qAng);
  r.deltaMag = magnitude(r.deltaRe, r.deltaIm);
  r.k = (r.deltaMag * r.deltaMag - s11Mag * s11Mag - s22Mag * s22Mag + Single(1)) / (Single(2) * (s12Mag * s21Mag));
  r.b1 = s11Mag * s11Mag - s22Mag * s22Mag - r.deltaMag * r.deltaMag + Single(1);
  r.b2 = s22Mag * s22Mag - s11Mag * s11Mag - r.deltaMag * r.deltaMag + Single(1);
  r.deltaAng = core::angleOf(r.deltaRe, r.deltaIm);
  // Delta conj(S22): magnitude |Delta||S22|, angle -angle(S22) + angle(Delta).
  const Single d22Mag = r.deltaMag * s22Mag, d22Ang = -s22Ang + r.deltaAng;
  r.c1Re = realPart(s11Mag, s11Ang) - realPart(d22Mag, d22Ang);
  r.c1Im = imagPart(s11Mag, s11Ang) - imagPart(d22Mag, d22Ang);
  const Single d11Mag = r.deltaMag * s11Mag, d11Ang = -s11Ang + r.deltaAng;
  r.c2Re = realPart(s22Mag, s22Ang) - realPart(d11Mag, d11Ang);
  r.c2Im = imagPart(s22Mag, s22Ang) - imagPart(d11Mag, d11Ang);
  return r;
}

}  // namespace twoport
