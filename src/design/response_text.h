// The figures of the amplifier's response screens as text. Those screens
// (the guard, the circuits, the table's heading and notes, the graph's
// scales) are not the classic program's, so their figures read as an
// engineer writes them (12, 0.47, 1500) rather than in PRINT's form
// (" 12 ", " .47 "): printf's forms, here and nowhere else in the program.
#pragma once

#include <string>

#include "core/single.h"

namespace program {

// Up to six significant figures, no trailing zeros (printf's %g): 1500,
// 0.5, 1e+06. Frequencies in MHz and the graph's scales.
std::string figureText(core::Single v);

// A component value with up to four significant figures: 3.317, 12, 0.47;
// from 1000 up, the whole number (4700).
std::string componentValueText(core::Single v);

// An impedance with one decimal: "12.5 +j3.0 ohms", "50.0 -j7.1 ohms".
std::string impedanceText(core::Single r, core::Single x);

}  // namespace program
