// The end menu's response item: the amplifier of the design as it would be
// built, across every frequency of its data set.
#pragma once

#include <string>
#include <vector>

#include "design/response.h"
#include "shell/program.h"

namespace program {

// The flow a design was made in: the gain design of the classic program,
// or the low-noise design. Both leave their source and load impedances in
// DesignState (matchImpedanceMag/Ang, loadR/loadX), so the networks and the
// amplifier are worked alike; the flow only tells the guard which main-menu
// item to send the user to.
enum class DesignFlow { Gain, LowNoise };

// Checks that the design was made from the data set; then the circuits of
// its two L-networks (asked the first time for a design), the component
// values, the table on the screen and, when asked, on the printer, and the
// graph. A called operation of either end menu.
void showAmplifierResponse(Program& p, DesignFlow flow);

// The table's heading: what was built from which data set, and the two
// networks in the order the signal meets their elements; for networks of
// lines, their medium.
struct ResponseHeading {
  std::string title, input, output;
  std::string medium;
  // For a device interpolated at the design frequency, the line that says so.
  std::string interpolation;
};

// The table as the printer gets it: the heading, the column heads, a row
// per frequency, and the notes on the marks, the caps and the values that
// have none. Every line within 80 columns, a heading or note that is longer
// broken between words.
void printResponseTable(console::LineOutput& out, const ResponseHeading& h, const std::vector<ResponseRow>& rows,
                        const std::vector<NoisePoint>& noise);

}  // namespace program
