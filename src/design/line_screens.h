// The screens of matching with lines: the lines' impedance and medium, the
// table of the networks with their lengths and dimensions, the matching
// path on the Smith chart and the printout; and what the response across
// the band needs to build the amplifier with lines.
#pragma once

#include <string>
#include <vector>

#include "design/response.h"
#include "shell/program.h"

namespace program {

// One problem for the lines: the load at the lines' far end and the source
// whose conjugate they present, at a frequency in hertz; the name the
// screen gives it.
struct LineProblem {
  std::string name;
  Complex load, source;
  Single frequencyHz;
};

// The line matching of one problem: the lines' Z0 and medium (asked the
// first time in a run), the table of the networks, then its menu: the path
// of a network on the Smith chart, the printout, another medium or Z0.
// Beside the L-network display: MATCHEND's "lines".
void showLineMatching(Program& p, const LineProblem& problem);

// The end menus' line matching: the output network between the 50-ohm load
// and the conjugate of the design's load, then the input network between
// the 50-ohm source and the conjugate of its source impedance, as the
// L-network item takes them.
void showAmplifierLines(Program& p);

// Asks the lines' Z0 and medium unless this run has them.
void ensureLineSetup(Program& p);

Medium lineMedium(const LineSetup& s);
// "lines of 50 ohms, microstrip on FR-4 1.6 mm (er 4.4, h 1.6 mm, copper 0.035 mm)"
std::string lineSetupText(const LineSetup& s);

// The networks of one problem that can be made in the medium (every line
// has a width), with their dimensions at the design frequency.
std::vector<LineCircuit> buildableLines(const LineSetup& s, Complex load, Complex source, Single frequencyHz);

// "open stub 123.4 deg", "line 34.56 deg", "quarter-wave 70.7 ohms 90 deg"
// in the order the signal meets them, as the response's heading names the
// amplifier's networks.
std::string lineSignalPath(const LineCircuit& c, Side side);

// "open stub", "shorted stub", "quarter-wave"
const char* lineNetworkName(LineNetworkKind kind);

}  // namespace program
