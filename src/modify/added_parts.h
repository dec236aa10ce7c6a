// Changing the device of the data set by adding a resistor or a feedback
// branch around it, at every frequency.
//
// Each addition converts the device to the parameters in which the element
// simply cascades (ABCD) or adds (Z for a common lead, Y for a branch from
// output to input), applies it, and converts back to S.
//
// The element arithmetic is written once, for the two forms its values come
// in: the classic polar values of the parts menu (Single steps, whose
// rounding shows in the data set it leaves), and complex numbers, as the
// stabiliser's search works them in double precision for thousands of
// candidate resistors (modify/stabilise.h).
#pragma once

#include <array>
#include <complex>
#include <string>

#include "shell/state.h"
#include "twoport/conversions.h"

namespace program {

// The cascaded resistors, numbered as the classic element kinds; the shunt
// resistor across the input, which the parts menu does not offer, follows.
enum class CascadeElement {
  InputSeries = 1,   // [1 R; 0 1] ABCD:    A' = A + R C, B' = B + R D
  OutputSeries = 2,  // ABCD [1 R; 0 1]:    B' = B + R A, D' = D + R C
  OutputShunt = 3,   // ABCD [1 0; 1/R 1]:  A' = A + B / R, C' = C + D / R
  InputShunt = 4,    // [1 0; 1/R 1] ABCD:  C' = C + A / R, D' = D + B / R
};

namespace element_values {

// A product R X or quotient X / R of a classic polar value is taken on its
// magnitude, the angle kept; of a complex number, as it is.
inline core::Polar times(const core::Polar& v, Single r) { return {v.mag * r, v.ang}; }
inline core::Polar over(const core::Polar& v, Single r) { return {v.mag / r, v.ang}; }
inline std::complex<double> times(const std::complex<double>& v, double r) { return v * r; }
inline std::complex<double> over(const std::complex<double>& v, double r) { return v / r; }

// The rectangular form the sums are taken in.
inline core::Rect rectangular(const core::Polar& v) { return {core::realPart(v.mag, v.ang), core::imagPart(v.mag, v.ang)}; }
inline core::Rect rectangular(const core::Rect& v) { return v; }
inline std::complex<double> rectangular(const std::complex<double>& v) { return v; }

inline void addTo(core::Rect& target, core::Rect v) {
  target.re = target.re + v.re;
  target.im = target.im + v.im;
}
inline void addTo(std::complex<double>& target, std::complex<double> v) { target += v; }

// A real number added to the real part alone.
inline void addReal(core::Rect& target, Single g) { target.re = target.re + g; }
inline void addReal(std::complex<double>& target, double g) { target += g; }

}  // namespace element_values

// A resistor of r ohms cascaded with a two-port whose chain matrix is
// `abcd` (in the slot order A, B, C, D): classic polar values give the new
// chain matrix in rectangular form, ready for abcdToS; complex numbers give
// complex numbers.
template <class V, class R>
auto addCascadeResistor(const std::array<V, 4>& abcd, CascadeElement kind, R r) {
  using element_values::addTo;
  using element_values::over;
  using element_values::rectangular;
  using element_values::times;
  using twoport::kA;
  using twoport::kB;
  using twoport::kC;
  using twoport::kD;
  std::array<decltype(rectangular(abcd[0])), 4> out;
  for (std::size_t i = 0; i < 4; ++i) out[i] = rectangular(abcd[i]);
  switch (kind) {
    case CascadeElement::InputSeries:
      addTo(out[kA], rectangular(times(abcd[kC], r)));
      addTo(out[kB], rectangular(times(abcd[kD], r)));
      break;
    case CascadeElement::OutputSeries:
      addTo(out[kB], rectangular(times(abcd[kA], r)));
      addTo(out[kD], rectangular(times(abcd[kC], r)));
      break;
    case CascadeElement::OutputShunt:
      addTo(out[kA], rectangular(over(abcd[kB], r)));
      addTo(out[kC], rectangular(over(abcd[kD], r)));
      break;
    case CascadeElement::InputShunt:
      addTo(out[kC], rectangular(over(abcd[kA], r)));
      addTo(out[kD], rectangular(over(abcd[kB], r)));
      break;
  }
  return out;
}

// A resistor of r ohms from output to input, added to the admittance matrix
// `y` (siemens, slot order 11, 12, 21, 22): 1/R added to Y11 and Y22 and
// taken from Y12 and Y21.
template <class V, class R>
void addFeedbackConductance(std::array<V, 4>& y, R r) {
  using element_values::addReal;
  const R g = R(1) / r;
  addReal(y[twoport::k11], g);
  addReal(y[twoport::k12], -g);
  addReal(y[twoport::k21], -g);
  addReal(y[twoport::k22], g);
}

// Adds a resistor in the common lead, or a branch from output to input; the
// sign of the inductance l (henries) selects which, and what `set` holds:
//   l = 0   set is Z (ohms): R is added to the real part of all four
//   l < 0   set is Y (siemens): 1/R added to Y11, Y22, taken from Y12, Y21
//   l > 0   set is Y: Yf = 1 / (R + j(wL - 1/(wC))), w = 2 pi f, added to
//           Y11, Y22 and taken from Y12, Y21
// c in farads, f in hertz; f = 0 with l > 0 faults (division by zero).
void addLeadOrFeedback(twoport::RectSet& set, Single r, Single l, Single c, Single f);

// The additions of the parts menu, one per menu word, and the shunt
// resistor across the input that the stabiliser adds the same way.
enum class Addition { BaseR, SeriesR, ShuntR, EmitterR, Feedback, InputShuntR };

// Applies an addition to one frequency point, on top of the device as it
// stands there. r in ohms; for Feedback, l in henries (0 or below for R
// alone) and c in farads. A fault leaves the point as it was.
void addToPoint(FrequencyPoint& point, Addition addition, Single r, Single l = 0, Single c = 0);

// Applies an addition to points 1 to the point count, each on top of the
// device as it stands, and names it among the data set's additions. A fault
// stops at that point; earlier points keep their new parameters. The noise
// parameters are dropped: they were the bare device's.
void addToEveryPoint(DataSet& data, Addition addition, Single r, Single l = 0, Single c = 0);

// What an addition adds, as the data set's list of additions and the
// Touchstone file's header name it: "shunt resistor 220 ohms across the
// output".
std::string additionText(Addition addition, Single r, Single l = 0, Single c = 0);

}  // namespace program
