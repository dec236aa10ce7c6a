// The algebra of a two-port as a whole: its S-matrix from polar values, a
// chain (ABCD) matrix back to S, two-ports in cascade, the stability figures
// (|Delta|, Rollett's K, Edwards and Sinsky's mu and mu'), the reflection at
// one port with the other terminated, and the figures of a port's match and
// of the gain between the reference ends.
//
// Written once, as templates on the complex type, for both precisions:
//   twoport::Complex      checked singles: every step a Single step, faulting
//                         at the operation (division by zero, overflow, the
//                         logarithm of zero) as everywhere in the program;
//                         what the response across the band, the noise
//                         figure and the low-noise design print comes from
//                         these, in the order of operations written here;
//   std::complex<double>  double precision, for values worked out and rounded
//                         to single once (the Touchstone reader), or where
//                         single precision cancels to nothing.
// The classic routines that print the classic figures (twoport/conversions.h,
// the design flow's stability and circles) keep their own polar steps, whose
// rounding shows in their digits.
//
// All S-parameters are referred to kReferenceOhms at both ports.
#pragma once

#include <cmath>
#include <complex>

#include "core/failure.h"
#include "twoport/complex.h"
#include "twoport/parameters.h"

namespace twoport {

// The real type of a complex type: Single for Complex, double for
// std::complex<double>.
template <class C>
struct RealOfComplex;
template <>
struct RealOfComplex<Complex> {
  using type = Single;
};
template <class R>
struct RealOfComplex<std::complex<R>> {
  using type = R;
};
template <class C>
using RealOf = typename RealOfComplex<C>::type;

using ComplexD = std::complex<double>;

// The scattering matrix of a two-port.
template <class C>
struct BasicSMatrix {
  C s11, s12, s21, s22;
};
using SMatrix = BasicSMatrix<Complex>;
using SMatrixD = BasicSMatrix<ComplexD>;

// A 2x2 matrix of any parameters: impedances, admittances, chain
// parameters (A = m11, B = m12, C = m21, D = m22), or S in matrix algebra.
template <class C>
struct Matrix2 {
  C m11, m12, m21, m22;
};

// The chain (ABCD) matrix of a two-port, V1 = A V2 + B I2, I1 = C V2 + D I2:
// A and D dimensionless, B in ohms, C in siemens.
template <class C>
using BasicAbcd = Matrix2<C>;
using Abcd = BasicAbcd<Complex>;

// ------------------------------------------------------------ matrices

// The matrix product; of chain matrices, the two-ports in cascade.
template <class C>
Matrix2<C> operator*(const Matrix2<C>& a, const Matrix2<C>& b) {
  return {a.m11 * b.m11 + a.m12 * b.m21, a.m11 * b.m12 + a.m12 * b.m22, a.m21 * b.m11 + a.m22 * b.m21,
          a.m21 * b.m12 + a.m22 * b.m22};
}

// ------------------------------------------------------------ S-matrices

// The complex value of a magnitude and an angle in radians.
template <class C>
C polarValue(Polar p);
template <>
inline Complex polarValue<Complex>(Polar p) {
  return fromPolar(p.mag, p.ang);
}
template <>
inline ComplexD polarValue<ComplexD>(Polar p) {
  return std::polar(static_cast<double>(p.mag.value()), static_cast<double>(p.ang.value()));
}

// The S-matrix of four polar values in the slot order 11, 12, 21, 22.
template <class C = Complex>
BasicSMatrix<C> sMatrixFromPolar(const PolarSet& s) {
  return {polarValue<C>(s[k11]), polarValue<C>(s[k12]), polarValue<C>(s[k21]), polarValue<C>(s[k22])};
}

// S of a two-port from its chain matrix, with Delta = A + B/Z0 + C Z0 + D:
//   S11 = (A + B/Z0 - C Z0 - D) / Delta    S12 = 2 (AD - BC) / Delta
//   S21 = 2 / Delta                        S22 = (-A + B/Z0 - C Z0 + D) / Delta
template <class C>
BasicSMatrix<C> sFromAbcd(const BasicAbcd<C>& m) {
  using R = RealOf<C>;
  const C &a = m.m11, &b = m.m12, &c = m.m21, &d = m.m22;
  const C bn = b / kReferenceOhms<R>, cn = kReferenceOhms<R> * c;
  const C delta = a + bn + cn + d;
  const C two{R(2), R(0)};
  return {(a + bn - cn - d) / delta, two * (a * d - b * c) / delta, two / delta, (-a + bn - cn + d) / delta};
}

// Two two-ports in cascade, the first's port 2 on the second's port 1
// (waves bouncing between them summed), with D = 1 - A22 B11:
//   S11 = A11 + A12 A21 B11 / D     S12 = A12 B12 / D
//   S21 = A21 B21 / D               S22 = B22 + B21 B12 A22 / D
// D = 0 (a lossless port on a reflection of one) divides by zero.
template <class C>
BasicSMatrix<C> cascade(const BasicSMatrix<C>& first, const BasicSMatrix<C>& second) {
  using R = RealOf<C>;
  const C d = C{R(1), R(0)} - first.s22 * second.s11;
  return {first.s11 + first.s12 * first.s21 * second.s11 / d, first.s12 * second.s12 / d,
          first.s21 * second.s21 / d, second.s22 + second.s21 * second.s12 * first.s22 / d};
}

// ------------------------------------------------------------ stability

// Delta = S11 S22 - S12 S21, the determinant of S.
template <class C>
C delta(const BasicSMatrix<C>& s) {
  return s.s11 * s.s22 - s.s12 * s.s21;
}

template <class C>
RealOf<C> deltaMagnitude(const BasicSMatrix<C>& s) {
  return abs(delta(s));
}

// Rollett's stability factor K = (1 - |S11|^2 - |S22|^2 + |Delta|^2) /
// (2 |S12 S21|); S12 S21 = 0 divides by zero. Where a two-port reflects
// nearly everything (|S11|, |S22| and |Delta| all close to 1 while
// |S12 S21| is tiny) the sum as written cancels to nothing but rounding, so
// it is worked as the same algebra without the cancelling terms,
//   (1 - |S11|^2)(1 - |S22|^2) + |S12 S21|^2 - 2 Re(S11 S22 conj(S12 S21)).
template <class C>
RealOf<C> rollettK(const BasicSMatrix<C>& s) {
  using R = RealOf<C>;
  const C loop = s.s12 * s.s21;
  const R cross = (s.s11 * s.s22 * conj(loop)).real();
  return ((R(1) - norm(s.s11)) * (R(1) - norm(s.s22)) + norm(loop) - R(2) * cross) / (R(2) * abs(loop));
}

namespace detail {

// The Edwards-Sinsky factor of port a with port b across the device:
//   (1 - |Saa|^2) / (|Sbb - Delta conj(Saa)| + |S12 S21|),
// with Sbb - Delta conj(Saa) = Sbb (1 - |Saa|^2) + S12 S21 conj(Saa), which
// does not cancel as K's sum would.
template <class C>
RealOf<C> edwardsSinsky(const C& saa, const C& sbb, const C& loop) {
  using R = RealOf<C>;
  const R loss = R(1) - norm(saa);
  return loss / (abs(loss * sbb + loop * conj(saa)) + abs(loop));
}

}  // namespace detail

// Edwards and Sinsky's mu, the distance from the centre of the Smith chart
// to the nearest load that makes the input reflection one (the load plane):
//   mu = (1 - |S11|^2) / (|S22 - Delta conj(S11)| + |S12 S21|).
// mu > 1 alone means unconditional stability.
template <class C>
RealOf<C> muFactor(const BasicSMatrix<C>& s) {
  return detail::edwardsSinsky(s.s11, s.s22, C(s.s12 * s.s21));
}

// mu', the same in the source plane: the distance to the nearest source
// that makes the output reflection one,
//   mu' = (1 - |S22|^2) / (|S11 - Delta conj(S22)| + |S12 S21|).
// mu' > 1 is as good a test as mu > 1.
template <class C>
RealOf<C> muPrimeFactor(const BasicSMatrix<C>& s) {
  return detail::edwardsSinsky(s.s22, s.s11, C(s.s12 * s.s21));
}

// ------------------------------------------------------- terminated ports

// The reflections looking into the two-port with the other port terminated:
//   Gout = S22 + S12 S21 Gs / (1 - S11 Gs)  with the source Gs on port 1,
//   Gin  = S11 + S12 S21 GL / (1 - S22 GL)  with the load GL on port 2.
template <class C>
C outputReflectionOf(const BasicSMatrix<C>& s, const C& gammaS) {
  using R = RealOf<C>;
  return s.s22 + s.s12 * s.s21 * gammaS / (C{R(1), R(0)} - s.s11 * gammaS);
}
template <class C>
C inputReflectionOf(const BasicSMatrix<C>& s, const C& gammaL) {
  using R = RealOf<C>;
  return s.s11 + s.s12 * s.s21 * gammaL / (C{R(1), R(0)} - s.s22 * gammaL);
}

// The reflection of the mismatch between a port of reflection G and a
// source (or load) of reflection Gs on it, the fraction of the wave that
// does not go in:
//   Ga = (G - conj(Gs)) / (1 - G Gs),
// zero for the conjugate match Gs = conj(G); with Gs = 0 it is G itself.
template <class C>
C mismatchReflection(const C& g, const C& gammaS) {
  using R = RealOf<C>;
  return (g - conj(gammaS)) / (C{R(1), R(0)} - g * gammaS);
}

// ---------------------------------------------------------------- figures

// Return loss of a port with reflection G, -20 log10 |G| = -10 log10 |G|^2
// in dB; negative where the port reflects more than it receives. A perfect
// match (G = 0) has no logarithm.
template <class C>
RealOf<C> returnLossDb(const C& g) {
  using R = RealOf<C>;
  using std::log10;
  return R(-10) * log10(norm(g));
}

// VSWR = (1 + |G|) / (1 - |G|). Only a port that reflects less than it
// receives has one: |G| >= 1 is refused ("Illegal function call").
template <class C>
RealOf<C> vswr(const C& g) {
  using R = RealOf<C>;
  const R m = abs(g);
  if (m >= R(1)) throw core::RuntimeFailure(core::FailureKind::IllegalFunctionCall, "|reflection| of 1 or more");
  return (R(1) + m) / (R(1) - m);
}

// Transducer gain between source and load at the reference impedance,
// GT = |S21|^2, in dB: 10 log10 |S21|^2. No gain at all (S21 = 0) has no
// logarithm.
template <class C>
RealOf<C> transducerGainDb(const BasicSMatrix<C>& s) {
  using R = RealOf<C>;
  using std::log10;
  return R(10) * log10(norm(s.s21));
}

}  // namespace twoport
