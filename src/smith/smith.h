// The Smith chart on the graphics screen: drawing the grid, plotting circles
// and point markers, and picking a load with the arrow keys. Where the chart
// sits, and how a reflection coefficient maps to a pixel, is its
// ChartGeometry.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "console/console.h"
#include "core/polar.h"
#include "smith/chart_geometry.h"

namespace program {

using core::Single;

// The radius with which a single point is plotted: a small octagon.
inline constexpr Single kMarkerRadius = 0.020619f;

// Selects the graphics mode of the geometry (clearing the screen) and draws
// the rim, the real axis and centre tick, and the constant-resistance circles
// and constant-reactance arcs.
void drawSmithChart(console::Console& con, const ChartGeometry& g);

// Draws the circle of the given radius (reflection-coefficient units) around
// the point (centreMag, centreAng) in a palette colour (pc/colours.h). A
// negative centre magnitude places the centre opposite the angle.
void plotCircle(console::Console& con, const ChartGeometry& g, int colour, Single centreMag, Single centreAng,
                Single radius);

// One straight chord of the chart in pixel coordinates, before rounding.
struct ChartLine {
  Single x0, y0, x1, y1;
  int colour;
};

// The chords drawSmithChart draws, in drawing order.
std::vector<ChartLine> smithChartLines(const ChartGeometry& g);

// The chords plotCircle draws: those of its polygon whose starting point lies
// on the screen.
std::vector<ChartLine> circleLines(const ChartGeometry& g, int colour, Single centreMag, Single centreAng,
                                   Single radius);

// How many chords make a plotted circle of this radius, and half a
// constant-reactance circle of this radius.
int circleChordCount(Single radius);
int reactanceArcChordCount(Single rho);

// The load picked on the chart: reflection coefficient and impedance.
struct LoadChoice {
  Single reflMag, reflAng;  // radians
  Single resistance, reactance;  // ohms
  // A key beyond the classic arrows and '+' was used to pick it.
  bool helped = false;
};

// A load under the cross: its reflection and its impedance (ohms).
struct LoadPoint {
  core::Rect gamma;
  core::Rect impedance;
};

// The keys of the load picking beyond the classic ones, which leave the
// classic keys as they were: the picking hands them every key it ignores.
class LoadPickingKeys {
 public:
  virtual ~LoadPickingKeys() = default;
  // A key the picking has no use for, and the load under the cross. The
  // cross is off the screen meanwhile. Answers whether the key was one of
  // its own and where the load goes now, exactly (the cross is drawn at
  // the nearest pixel of the classic grid), if anywhere.
  struct Answer {
    bool used = false;               // the key means something here
    std::optional<LoadPoint> moveTo;  // where the load goes, if it moves
  };
  virtual Answer key(const std::string& key, const LoadPoint& at, bool coarse) = 0;
  // After every key, with the load under the cross and the step of the
  // arrows; the cross is off the screen meanwhile.
  virtual void show(const LoadPoint& at, bool coarse) = 0;
};

// Lets the user move a cross over the chart and take a load with "+", then
// "l" for another or "c" to continue; marks the load. The chart must be on
// the screen.
//
// Beyond the classic keys, which move the cross 3 columns or 1 row: Tab
// switches the arrows to a coarse step of 12 pixels either way and back,
// PgUp and PgDn move it 12 rows; every other key goes to `more` where
// there is one. A load that `more` placed is taken exactly as it was
// placed, not as the pixel under the cross, until an arrow moves it.
LoadChoice selectLoad(console::Console& con, Single z0, const ChartGeometry& g, LoadPickingKeys* more = nullptr);

// The impedance Z = Z0 (1 + G) / (1 - G) of the reflection G = u + jv, as
//   R = (1 - (u^2 + v^2)) / ((1 - u)^2 + v^2) Z0,  X = 2v / ((1 - u)^2 + v^2) Z0.
core::Rect impedanceAtReflection(core::Rect gamma, Single z0);

// The impedance (re: resistance, im: reactance, ohms) under the pixel
// (column, row), as the readout shows it.
core::Rect impedanceAtPixel(Single column, Single row, Single z0, const ChartGeometry& g);

// G = (z - 1) / (z + 1) with z = Z / reference, in polar form.
core::Polar impedanceToReflection(Single impedanceMag, Single impedanceAng, Single reference);

}  // namespace program
