// Lines that the design summary on the screen and the printed design report
// share, written to either.
#pragma once

#include <string>
#include <string_view>

#include "console/line_output.h"
#include "shell/program.h"

namespace program {

// The head of a printed report: the time and the date on the first line,
// the title centred below, then the device's S-parameters and frequency.
void reportHeadingLines(const Program& p, console::LineOutput& out, std::string_view title);

// Where the device was interpolated between two points of its data set:
// "Device interpolated at F MHz between the data set's F1 and F2 MHz".
std::string interpolationText(const WorkingDevice& d);
// That text as a line of its own, only for an interpolated device.
void interpolationLine(const WorkingDevice& d, console::LineOutput& out);
// The few words that say it where a screen has room for no more: the
// networks' display, the corner of a chart.
inline constexpr std::string_view kInterpolatedMark = "Device interpolated";
// kInterpolatedMark in the bottom left corner of a chart, clear of the
// chart and of its captions and readouts, for an interpolated device.
void markInterpolatedChart(Program& p);

// The conditions of unconditional stability, in three lines.
void stabilityRuleLines(console::LineOutput& out);

// The stability conditions, an empty line, then K, |Delta| and B1 and the
// magnitudes of S11 and S22.
void stabilityFigureLines(const Program& p, console::LineOutput& out);

// The gain circle, the output stability circle, the input reflection
// coefficient for the chosen load, the input impedance that matches it (which
// is stored as the design's match impedance) and the input stability circle.
void designResultLines(Program& p, console::LineOutput& out);

}  // namespace program
