// The hand-off of a designed amplifier to the tools that come after this
// one: the whole amplifier as a Touchstone file for a circuit simulator,
// each matching network as a SPICE netlist (ngspice runs it as it is, and
// its subcircuit drops into KiCad's simulator), and the response table as
// CSV for a spreadsheet or a plotting script. Pure text builders: records
// in, the file's bytes out; the dialogues are handoff_screens.cpp's.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "design/response.h"

namespace program {

// What names the design in every file: the title of the response table and
// the signal path of each network ("50-ohm source, shunt 1.5 pF, series
// 8.2 nH, device"); for lines, their medium.
struct HandoffDesign {
  std::string title;
  std::string input, output;
  std::string medium;  // empty for L-networks
  // Where the networks were designed for the device interpolated between
  // two of the data set's points, the line that says so; else empty.
  std::string device;
};

// Text a comment may carry into a file a tool reads: printable ASCII only,
// anything else (a line break, a control character, a byte of another
// code) a '?', so that no name typed or read can end the comment and put
// an element, a control line or data into the file. A backslash too, which
// some readers take to continue a line.
std::string commentSafe(std::string_view text);

// ---------------------------------------------------------------- Touchstone

// The amplifier as built (input network, device, output network, against 50
// ohms at both ends) at every frequency of the data set: its S-parameters
// from the cascade in double precision, as the response's figures, each
// rounded once to a single in magnitude and angle. The angle is held in the
// program's radians (degrees times its 0.0174532), so that the Touchstone
// writer gives back the degrees the cascade found. The device's noise
// parameters are not the amplifier's: none go with it. Nothing, with the
// reason, where a frequency has no finite S-parameters (a network that
// faults there).
struct AmplifierData {
  std::optional<DataSet> data;
  std::string refusal;
};
AmplifierData amplifierDataSet(const DataSet& device, const NetworkCircuit& input, const NetworkCircuit& output,
                               const HandoffDesign& design);

// The Touchstone file of that data set, the design named in its header;
// the writer's own refusal (two points at one frequency) kept.
struct HandoffText {
  std::string bytes;
  std::string refusal;  // when nothing can be written
};
HandoffText amplifierTouchstone(const DataSet& device, const NetworkCircuit& input, const NetworkCircuit& output,
                                const HandoffDesign& design, std::string_view date, std::string_view time);

// ------------------------------------------------------------------- SPICE

// The band an S-parameter analysis sweeps: `points` frequencies evenly from
// `fromMhz` to `toMhz` (ngspice's `.sp lin`).
struct SweepBand {
  int points = 1;
  Single fromMhz, toMhz;
};
// The data set's band: its lowest and highest frequency, as many points as
// it holds.
SweepBand dataSetBand(const DataSet& data);

// The subcircuit's name for a network: AMP_INPUT_MATCH, AMP_OUTPUT_MATCH.
std::string_view subcircuitName(Side side);

// One matching network as a netlist that ngspice runs as it is:
//   .subckt NAME 1 2 0     port 1 node 1, port 2 node 2, ground
//   ... elements ...       plain SPICE (L, C, T, R, V), as KiCad reads it
//   .ends
//   V1 p1 0 dc 0 ac 1 portnum 1 z0 50     the two 50-ohm ports
//   V2 p2 0 dc 0 ac 0 portnum 2 z0 50
//   X1 p1 p2 0 NAME
//   .sp lin N fstart fstop
//   .control  run, print s_1_1 s_2_1 s_1_2 s_2_2, quit  .endc
// Signal flows from port 1 to port 2: the 50-ohm source to the device for
// the input network, the device to the 50-ohm load for the output one.
// Inductors and capacitors carry the values the response used; an
// inductance of zero is a wire (a 0-volt source). A line is SPICE's
// lossless T of its Z0 and the delay of its electrical length at the design
// frequency, TD = theta / (2 pi f0); an open stub's far end has 1e15 ohms to
// ground, so that the node is not left floating. A microstrip line is that
// ideal line, its effective permittivity taken at the design frequency: a
// comment says so, and that the dispersion across the band is left out.
std::string spiceNetlist(const NetworkCircuit& network, Side side, const SweepBand& band,
                         const HandoffDesign& design, std::string_view dataSetName);

// --------------------------------------------------------------------- CSV

// The response table as CSV: one header row with the units, one row per
// frequency in the table's order, every value at the full precision of the
// single the table rounds, a cell left empty where the table shows a dash
// or a blank; the noise figure's column where the data set gives noise
// parameters, as on the screen. Lines end in CR LF.
std::string responseCsv(const std::vector<ResponseRow>& rows, bool withNoise);

}  // namespace program
