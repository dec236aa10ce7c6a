// The cross that picks a point on the Smith chart.
//
// A horizontal line 11 pixels long and a vertical line 9 pixels long
// crossing at their midpoints, in the graphics modes' default foreground
// colour, always combined with the picture by exclusive-or so that drawing it
// twice in the same place restores the chart. It is placed through its
// top-left corner; its centre lies 5 columns right of and 4 rows below it.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "console/console.h"
#include "core/polar.h"
#include "smith/chart_geometry.h"

namespace program {

using core::Single;

inline constexpr int kCrossWidth = 11, kCrossHeight = 9;
inline constexpr int kCrossCentreDx = 5, kCrossCentreDy = 4;

// The cross as a block to put by exclusive-or.
pc::PixelBlock crossImage();

// The cross's top-left corner in pixels (whole numbers held as singles).
struct CrossCorner {
  Single column, row;
};

// The reflection coefficient under a pixel: u + jv with
//   u = (column - centreX) / Rx,  v = (centreY - row) / R.
core::Rect reflectionAtPixel(Single column, Single row, const ChartGeometry& g);

// The corner that puts the cross's centre nearest the reflection g, on the
// classic grid of columns (330 +/- multiples of 3) and within the limits.
CrossCorner cornerAt(core::Rect gamma, const ChartGeometry& g);

// How far the keys move the corner. Fine is the classic load picking's
// step; coarse moves about 0.07 of reflection either way, four fine steps
// across.
inline constexpr int kFineColumns = 3, kFineRows = 1;
inline constexpr int kCoarseColumns = 12, kCoarseRows = 12;

// Moves the cross over the chart until '+' and returns the corner where it
// was pressed, the cross erased. The arrow keys move it by the fine step, or
// by the coarse step while `coarse` is set; Tab switches between the two,
// and `coarse` keeps the choice for the next call. PgUp and PgDn move it by
// the coarse step up and down at any time. A move past the limits (corner
// columns 0 to 629, rows 0 to 2 centreY - 9) is taken back. `readout` is
// called with the reflection under the cross's centre and the step, first
// and after every move or change of step. Every other key goes to
// `otherKey` where there is one, with the cross off the screen: it answers
// where the cross goes, if anywhere (the readout follows); else it is
// ignored.
using OtherCrossKey = std::function<std::optional<CrossCorner>(const std::string& key, CrossCorner at)>;
CrossCorner moveCross(console::Console& con, const ChartGeometry& g, CrossCorner start, bool& coarse,
                      const std::function<void(core::Rect gamma, bool coarse)>& readout,
                      const OtherCrossKey& otherKey = {});

// The corner that puts the cross's centre on the reflection g exactly (in
// fractions of a pixel: the cross is drawn at the nearest one, and the
// point under its centre is g), kept on the screen.
CrossCorner cornerExactlyAt(core::Rect gamma, const ChartGeometry& g);

}  // namespace program
