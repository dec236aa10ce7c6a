// What the classic load chart can tell about the load under its cross, and
// where its keys put the load: the arithmetic alone, no screen.
//
// The load GL on port 2 sets the reflection looking into port 1,
//   Gin = S11 + S12 S21 GL / (1 - S22 GL),
// and the design then matches the input conjugately (Gs = conj(Gin)), so
// the power delivered to the load over the power into the input is the
// operating power gain
//   Gp = |S21|^2 (1 - |GL|^2) / ((1 - |Gin|^2) |1 - S22 GL|^2),
// the figure whose constant-value circle the classic chart draws for the
// desired gain. A load is stable where |Gin| < 1 (its side of the output
// stability circle); the source that matches it is stable where the output
// reflection it gives,
//   Gout = S22 + S12 S21 Gs / (1 - S11 Gs)  with Gs = conj(Gin),
// has |Gout| < 1: what the chart's question "source impedance in the stable
// region" asks once the load is taken.
//
// Checked singles through twoport::Complex, as the low-noise design's
// figures; a load where a figure has no value (off the chart, |Gin| >= 1, a
// denominator of zero) is said so instead of faulting.
#pragma once

#include <optional>
#include <string>

#include "design/noise.h"
#include "smith/smith.h"

namespace program {

// The figures of a load GL, in the order the readout shows them.
struct LoadFigures {
  bool onChart = false;      // |GL| < 1
  bool loadStable = false;   // on the chart, and |Gin| < 1
  Single gammaInMag;         // |Gin|, where 1 - S22 GL is not zero
  bool gammaInKnown = false;
  Single operatingGain;      // Gp, a power ratio, where the load is stable
  Single gammaOutMag;        // |Gout| with Gs = conj(Gin), where the load is stable
  bool sourceStable = false; // the load is stable and |Gout| < 1
};
LoadFigures loadFigures(const SMatrix& s, Complex gammaL);

// The operating power gain Gp of the load GL (formula above); the load must
// be on the chart with |Gin| < 1.
Single operatingGain(const SMatrix& s, Complex gammaL);

// The design's gain circle: centre `gainCircleCentre` at -angle(C2) (a
// negative magnitude lies opposite), radius |gainCircleRadius|.
Circle gainCircleOf(const DesignState& s);

// The point of the circle nearest to `from`:
//   c + r (from - c) / |from - c|;
// from the centre itself, the point facing the chart centre (the point at
// angle 0 of a circle centred on the chart).
Complex nearestOnCircle(const Circle& c, Complex from);

// The point reached from `from` by going round the circle's centre an arc
// of `arc` (reflection units; positive is anticlockwise on the chart), the
// angle arc / r but at most 30 degrees a step, so that a small circle is
// not crossed in one:
//   c + (from - c) e^(j min(arc / r, pi/6)).
Complex alongCircle(const Circle& c, Complex from, Single arc);

// A point of the chart typed in: where it lies (reflection and impedance),
// or why it is refused, in words that fit the chart's prompt row.
struct TypedPoint {
  std::optional<LoadPoint> point;
  std::string refusal;
};

// The impedance Z = R + jX (ohms) as a point of the chart:
//   G = (Z - Z0) / (Z + Z0).
// Refused: R < 0 (outside the chart), R = 0 (on its rim, |G| = 1), R or |X|
// above 1E6 ohms, and an impedance so near the rim that |G| rounds to 1.
TypedPoint pointFromImpedance(Single r, Single x, Single z0);

// The reflection |G| at an angle in degrees as a point of the chart, its
// impedance Z = Z0 (1 + G) / (1 - G). Refused: |G| < 0, |G| >= 1 (on or
// outside the rim), an angle beyond +/-360 degrees.
TypedPoint pointFromReflection(Single mag, Single angleDeg, Single z0);

}  // namespace program
