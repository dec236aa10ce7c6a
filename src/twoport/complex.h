// A complex value in rectangular form over checked singles.
//
// The classic routines (conversions, stability, circles) keep their own
// polar and rectangular steps, whose rounding shows in the digits they print.
// The newer calculations (the amplifier's response across frequency, noise
// and available-gain circles) print no classic figure and read best as plain
// complex algebra. Every step is still a Single step: a division by zero or
// an overflow faults at the operation, as everywhere else in the program.
#pragma once

#include "core/polar.h"

namespace twoport {

using core::Single;

struct Complex {
  Single re, im;

  // The parts under the names std::complex gives them, so that the
  // algebra written once for both (twoport/network.h) reads either.
  Single real() const { return re; }
  Single imag() const { return im; }

  friend Complex operator+(Complex a, Complex b) { return {a.re + b.re, a.im + b.im}; }
  friend Complex operator-(Complex a, Complex b) { return {a.re - b.re, a.im - b.im}; }
  friend Complex operator-(Complex a) { return {-a.re, -a.im}; }
  // (a + jb)(c + jd) = (ac - bd) + j(ad + bc)
  friend Complex operator*(Complex a, Complex b) {
    return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re};
  }
  friend Complex operator*(Single s, Complex a) { return {s * a.re, s * a.im}; }
  // a / b = a conj(b) / |b|^2; b = 0 faults (division by zero).
  friend Complex operator/(Complex a, Complex b) {
    const Single d = b.re * b.re + b.im * b.im;
    return {(a.re * b.re + a.im * b.im) / d, (a.im * b.re - a.re * b.im) / d};
  }
  friend Complex operator/(Complex a, Single s) { return {a.re / s, a.im / s}; }
  // A real operand acts on the real part alone (s - a negates the imaginary
  // part), as std::complex does, so that the sign of a zero imaginary part
  // comes out of either type alike.
  friend Complex operator*(Complex a, Single s) { return {a.re * s, a.im * s}; }
  friend Complex operator+(Complex a, Single s) { return {a.re + s, a.im}; }
  friend Complex operator+(Single s, Complex a) { return {s + a.re, a.im}; }
  friend Complex operator-(Complex a, Single s) { return {a.re - s, a.im}; }
  friend Complex operator-(Single s, Complex a) { return {s - a.re, -a.im}; }
  friend bool operator==(Complex a, Complex b) { return a.re == b.re && a.im == b.im; }
};

inline Complex conj(Complex a) { return {a.re, -a.im}; }
// |a|^2
inline Single norm(Complex a) { return a.re * a.re + a.im * a.im; }
// |a|
inline Single abs(Complex a) { return core::sqrt(norm(a)); }
// m e^(j theta), theta in radians
inline Complex fromPolar(Single mag, Single angRad) {
  return {core::realPart(mag, angRad), core::imagPart(mag, angRad)};
}
// The angle of a in -pi..pi, with the quadrant of atan2; 0 for a = 0. The
// classic angle helper faults on a zero real part: this one serves values
// such as a pure reactance, where a zero real part is the normal case.
Single arg(Complex a);

}  // namespace twoport
