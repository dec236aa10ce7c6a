// The noise of linear two-ports as correlation matrices (Hillbrand and
// Russer, "An efficient method for computer aided noise analysis of linear
// amplifier networks", IEEE Trans. CAS-23, 1976): the noise of a two-port is
// two noise sources at its input, a voltage v in series and a current i in
// parallel (the chain form), described by their correlation matrix
//   CA = [ <v v*>  <v i*> ]
//        [ <i v*>  <i i*> ],
// here divided by 2 k T0 (T0 = 290 K, the temperature at which the noise
// figure is defined), so that a resistor of R ohms at T0 in series is the
// 1x1 "impedance form" R and one of G siemens across a port the
// "admittance form" G.
//
// Two-ports combine in the form their connection needs:
//   cascade (first, then second):  CA = CA1 + A1 CA2 A1^H   (A1 the chain
//                                  matrix of the first)
//   parallel (Y matrices add):     CY = CY1 + CY2
// and the forms convert with the matrices of the two-port itself:
//   chain to admittance   CY = T CA T^H,  T = [-Y11 1; -Y21 0]
//   admittance to chain   CA = T CY T^H,  T = [0 B; 1 D]   (B, D of the chain
//                                                         matrix)
//
// The four noise parameters (Fmin as a power ratio, the optimum source
// admittance Yopt = Gopt + j Bopt, the noise resistance Rn) and the chain
// form are the same description:
//   CA = [ Rn                         (Fmin - 1)/2 - Rn conj(Yopt) ]
//        [ (Fmin - 1)/2 - Rn Yopt     Rn |Yopt|^2                  ]
// and back: Rn = c11, Bopt = Im(c12) / c11,
//   Gopt = sqrt(c22 / c11 - Bopt^2),  Fmin = 1 + 2 (Re(c12) + c11 Gopt).
// The noise figure with the source impedance Zs:
//   F = 1 + (c11 + 2 Re(c12 conj(Zs)) + c22 |Zs|^2) / Re(Zs).
//
// Templates on the complex type as twoport/network.h; the stabilised
// device's noise parameters are worked in double and rounded once.
#pragma once

#include <cmath>

#include "twoport/network.h"

namespace twoport {

// The noise parameters of a two-port: Fmin as a power ratio, the optimum
// source reflection at the reference impedance, Rn in ohms.
template <class C>
struct NoiseParameters {
  RealOf<C> fmin;
  C gammaOpt;
  RealOf<C> rnOhms;
};

// The admittance of a reflection at the reference: Y = (1 - G) / (1 + G) / Z0;
// G = -1 (a short) has none: it divides by zero.
template <class C>
C admittanceOfReflection(const C& g) {
  using R = RealOf<C>;
  const R one(1);
  return (one - g) / (one + g) / kReferenceOhms<R>;
}

// The reflection of an admittance at the reference: G = (1 - Y Z0) / (1 + Y Z0).
template <class C>
C reflectionOfAdmittance(const C& y) {
  using R = RealOf<C>;
  const R one(1);
  const C yn = y * kReferenceOhms<R>;
  return (one - yn) / (one + yn);
}

// M^H, the conjugate transpose.
template <class C>
Matrix2<C> conjugateTranspose(const Matrix2<C>& m) {
  return {conj(m.m11), conj(m.m21), conj(m.m12), conj(m.m22)};
}

// T M T^H: a correlation matrix carried into another form by T.
template <class C>
Matrix2<C> transformed(const Matrix2<C>& t, const Matrix2<C>& m) {
  return t * m * conjugateTranspose(t);
}

template <class C>
Matrix2<C> operator+(const Matrix2<C>& a, const Matrix2<C>& b) {
  return {a.m11 + b.m11, a.m12 + b.m12, a.m21 + b.m21, a.m22 + b.m22};
}

// The chain-form correlation matrix of noise parameters.
template <class C>
Matrix2<C> chainCorrelation(const NoiseParameters<C>& n) {
  using R = RealOf<C>;
  const C yOpt = admittanceOfReflection(n.gammaOpt);
  const C c12 = C{(n.fmin - R(1)) / R(2), R(0)} - n.rnOhms * conj(yOpt);
  return {C{n.rnOhms, R(0)}, c12, conj(c12), C{n.rnOhms * norm(yOpt), R(0)}};
}

// The noise parameters of a chain-form correlation matrix. A two-port with
// no noise voltage at all (c11 = 0: a shunt conductance alone) has none:
// its noise figure falls without end as the source impedance does, and the
// division by c11 says so.
template <class C>
NoiseParameters<C> noiseParametersOf(const Matrix2<C>& ca) {
  using R = RealOf<C>;
  using std::sqrt;
  const R rn = ca.m11.real();
  const R bOpt = ca.m12.imag() / rn;
  // c11 c22 >= |c12|^2 for any correlation matrix, so the root's argument
  // is never negative but for rounding at a noiseless optimum.
  R g2 = ca.m22.real() / rn - bOpt * bOpt;
  if (g2 < R(0)) g2 = R(0);
  const R gOpt = sqrt(g2);
  const R fmin = R(1) + R(2) * (ca.m12.real() + rn * gOpt);
  return {fmin, reflectionOfAdmittance(C{gOpt, bOpt}), rn};
}

// The noise figure, a power ratio, of a two-port with the chain-form
// correlation `ca` fed from a source of impedance zs (ohms).
template <class C>
RealOf<C> noiseFactor(const Matrix2<C>& ca, const C& zs) {
  using R = RealOf<C>;
  return R(1) + (ca.m11.real() + R(2) * (ca.m12 * conj(zs)).real() + ca.m22.real() * norm(zs)) / zs.real();
}

// A noisy two-port: its chain matrix and chain-form correlation.
template <class C>
struct NoisyTwoPort {
  Matrix2<C> abcd;
  Matrix2<C> correlation;
};

// Two noisy two-ports in cascade, the first's port 2 on the second's port 1.
template <class C>
NoisyTwoPort<C> cascade(const NoisyTwoPort<C>& first, const NoisyTwoPort<C>& second) {
  return {first.abcd * second.abcd, first.correlation + transformed(first.abcd, second.correlation)};
}

// The chain form of a resistor's own noise at T0 where it stands in a
// cascade: one in series carries its noise voltage, <v v*> = R (impedance
// form); one across the line its noise current, <i i*> = 1/R (admittance form).
template <class C>
Matrix2<C> seriesResistorCorrelation(RealOf<C> ohms) {
  using R = RealOf<C>;
  return {C{ohms, R(0)}, C{}, C{}, C{}};
}
template <class C>
Matrix2<C> shuntResistorCorrelation(RealOf<C> ohms) {
  using R = RealOf<C>;
  return {C{}, C{}, C{}, C{R(1) / ohms, R(0)}};
}

// The admittance form of a resistor of R ohms from port 1 to port 2 of a
// parallel connection: its noise current flows into one port and out of the
// other, CY = (1/R) [1 -1; -1 1].
template <class C>
Matrix2<C> bridgingResistorCorrelation(RealOf<C> ohms) {
  using R = RealOf<C>;
  const R g = R(1) / ohms;
  return {C{g, R(0)}, C{-g, R(0)}, C{-g, R(0)}, C{g, R(0)}};
}

// Y of a chain matrix: Y11 = D/B, Y12 = -(AD - BC)/B, Y21 = -1/B, Y22 = A/B.
template <class C>
Matrix2<C> admittanceOfChain(const Matrix2<C>& a) {
  using R = RealOf<C>;
  const C det = a.m11 * a.m22 - a.m12 * a.m21;
  return {a.m22 / a.m12, -det / a.m12, C{R(-1), R(0)} / a.m12, a.m11 / a.m12};
}

// The chain matrix of an admittance matrix: A = -Y22/Y21, B = -1/Y21,
// C = -(Y11 Y22 - Y12 Y21)/Y21, D = -Y11/Y21. Y21 = 0 has none.
template <class C>
Matrix2<C> chainOfAdmittance(const Matrix2<C>& y) {
  using R = RealOf<C>;
  const C det = y.m11 * y.m22 - y.m12 * y.m21;
  return {-y.m22 / y.m21, C{R(-1), R(0)} / y.m21, -det / y.m21, -y.m11 / y.m21};
}

// The chain correlation carried to the admittance form of the same two-port
// (y its admittance matrix), and an admittance-form correlation back to the
// chain form of the two-port whose chain matrix is `a`.
template <class C>
Matrix2<C> admittanceCorrelation(const Matrix2<C>& ca, const Matrix2<C>& y) {
  using R = RealOf<C>;
  return transformed(Matrix2<C>{-y.m11, C{R(1), R(0)}, -y.m21, C{}}, ca);
}
template <class C>
Matrix2<C> chainCorrelationOfAdmittanceForm(const Matrix2<C>& cy, const Matrix2<C>& a) {
  using R = RealOf<C>;
  return transformed(Matrix2<C>{C{}, a.m12, C{R(1), R(0)}, a.m22}, cy);
}

}  // namespace twoport
