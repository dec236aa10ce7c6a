// The hand-off menu of the response across the band: the amplifier, its
// networks and its table written as files for the next tools.
#pragma once

#include <string>
#include <vector>

#include "design/handoff.h"
#include "shell/program.h"

namespace program {

// What the response built and found, as the hand-off writes it.
struct BuiltAmplifier {
  HandoffDesign design;
  std::string dataSetName;  // as the table's heading names it
  NetworkCircuit input, output;
  const std::vector<ResponseRow>& rows;
};

// The menu (HANDOFF) on the text screen, each choice asking for its file's
// name, until "Return to the graph".
void showHandoffMenu(Program& p, const BuiltAmplifier& amp);

}  // namespace program
