// Marks on the Smith chart beyond the classic grid and circles: text in a
// colour on the graphics screen, labels set beside the circles they name,
// and short strokes on the unstable side of a stability circle.
//
// Text goes into the character cells of the graphics screen (8 pixels wide,
// 14 or 16 high), drawn in its colour on black, so that a headless run shows
// it in the screen's character grid as well.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "core/polar.h"
#include "smith/smith.h"

namespace program {

// Text in a palette colour at a 1-based text row and column of the
// graphics screen; the print position is not moved.
void chartText(console::Console& con, int row, int col, std::string_view text, int colour);

// A run of text cells: 1-based row and first column, width in characters.
struct CellSpan {
  int row, col, width;
};

// Where a label of `width` characters goes beside a circle (reflection-
// coefficient units, centre re + j im): centred on a point of the circle
// that lies inside the chart rim, first the point facing the chart centre,
// then points further round on either side in steps of 15 degrees; on rows
// `firstRow` to `lastRow`, inside the 80 columns, and one column clear of
// every span in `taken`. Nothing when no such point is free.
std::optional<CellSpan> labelPlace(const ChartGeometry& g, int cellHeight, Single centreRe, Single centreIm, Single radius, int width, int firstRow,
                                   int lastRow, const std::vector<CellSpan>& taken);

// Strokes 0.035 long (6 pixels) across a circle, about every 0.06 of its
// length, pointing inside or outside it: the side of a stability circle
// where the device is unstable. Only strokes that start inside the chart rim
// are drawn: sources outside it are no passive sources anyway.
std::vector<ChartLine> sideStrokes(const ChartGeometry& g, int colour, Single centreRe, Single centreIm, Single radius, bool inside);

void drawChartLines(console::Console& con, const std::vector<ChartLine>& lines);

// A line typed on the chart: the first `width` cells of the 1-based text
// row `row` cleared of what they held, the prompt there from column 1, and
// what the user types after it. The cells it may cover (that row and the
// three below it, across the screen: a line runs on to 255 characters) are
// put back as they were once it is read, so that the picture keeps nothing
// of the prompt.
std::string typedOnChart(console::Console& con, int row, int width, std::string_view prompt);

// The two numbers of a line typed as "a, b" (blanks around each allowed);
// nothing where it holds anything else, or a number too large for a single.
std::optional<std::pair<Single, Single>> twoNumbers(std::string_view line);

}  // namespace program
