// The load chart's figures and placements; the formulas are with the
// declarations.
#include "design/load_help.h"

#include "core/polar.h"

namespace program {

using twoport::abs;
using twoport::conj;
using twoport::fromPolar;
using twoport::norm;

namespace {

const Complex kOne{1, 0};

// The most ohms a typed R or X may have: far beyond any load on a chart
// (|G| of 1E6 ohms on 50 is 0.9999) and far below what a single overflows
// at in G's arithmetic.
constexpr Single kMostOhms = 1e6f;

TypedPoint refused(std::string why) { return {std::nullopt, "Refused: " + std::move(why)}; }

}  // namespace

Single operatingGain(const SMatrix& s, Complex gammaL) {
  const Complex gin = inputReflectionOf(s, gammaL);
  return norm(s.s21) * (Single(1) - norm(gammaL)) / ((Single(1) - norm(gin)) * norm(kOne - s.s22 * gammaL));
}

LoadFigures loadFigures(const SMatrix& s, Complex gammaL) {
  LoadFigures f;
  f.onChart = norm(gammaL) < Single(1);
  if (!f.onChart) return f;
  const Single below = norm(kOne - s.s22 * gammaL);
  if (below == Single(0)) return f;  // Gin without bound: no stable load
  const Complex gin = inputReflectionOf(s, gammaL);
  f.gammaInKnown = true;
  f.gammaInMag = abs(gin);
  f.loadStable = norm(gin) < Single(1);
  if (!f.loadStable) return f;
  f.operatingGain = operatingGain(s, gammaL);
  const Complex gs = conj(gin);
  if (norm(kOne - s.s11 * gs) == Single(0)) return f;
  f.gammaOutMag = abs(outputReflectionOf(s, gs));
  f.sourceStable = f.gammaOutMag < Single(1);
  return f;
}

Circle gainCircleOf(const DesignState& s) {
  return {fromPolar(s.gainCircleCentre, -s.c2Ang), core::abs(s.gainCircleRadius)};
}

Complex nearestOnCircle(const Circle& c, Complex from) {
  Complex d = from - c.centre;
  if (norm(d) == Single(0)) {
    // From the centre every point is as near: the one facing the chart
    // centre, where the circle is most likely to lie on the chart.
    d = norm(c.centre) == Single(0) ? kOne : Complex{-c.centre.re, -c.centre.im};
  }
  const Single scale = c.radius / abs(d);
  return c.centre + Complex{d.re * scale, d.im * scale};
}

Complex alongCircle(const Circle& c, Complex from, Single arc) {
  const Single most = core::kPi / Single(6);
  Single turn = c.radius == Single(0) ? most : arc / c.radius;
  if (turn > most) turn = most;
  if (turn < -most) turn = -most;
  return c.centre + (from - c.centre) * fromPolar(1, turn);
}

TypedPoint pointFromImpedance(Single r, Single x, Single z0) {
  if (r < Single(0)) return refused("R < 0, off chart");
  if (r == Single(0)) return refused("R = 0, on the rim");
  if (r > kMostOhms || core::abs(x) > kMostOhms) return refused("over 1E6 ohms");
  const Complex z{r, x};
  const Complex ref{z0, 0};
  const Complex g = (z - ref) / (z + ref);
  if (norm(g) >= Single(1)) return refused("on the rim");
  return {LoadPoint{{g.re, g.im}, {r, x}}, {}};
}

TypedPoint pointFromReflection(Single mag, Single angleDeg, Single z0) {
  if (mag < Single(0)) return refused("|G| below 0");
  if (mag >= Single(1)) return refused("|G| >= 1");
  if (core::abs(angleDeg) > Single(360)) return refused("angle past 360");
  const Complex g = fromPolar(mag, angleDeg * core::kDegToRad);
  return {LoadPoint{{g.re, g.im}, impedanceAtReflection({g.re, g.im}, z0)}, {}};
}

}  // namespace program
