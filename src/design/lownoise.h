// Low-noise design: the lines its screens and its printed report share, and
// the report.
//
// The first stage of a receiver is designed for noise before gain: the
// source is picked in the source plane between the noise circles and the
// available-gain circles, and the load then matches the output conjugately,
// so that the transducer gain is the available gain of that source.
#pragma once

#include "console/line_output.h"
#include "shell/program.h"
#include "twoport/network.h"

namespace program {

// The working device as an S matrix.
twoport::SMatrix sMatrixOf(const WorkingDevice& d);

// Where the noise parameters came from, then Fmin, Gopt and Rn.
void noiseParameterLines(const Program& p, console::LineOutput& out);

// Gmag, or the maximum stable gain of a device that is not unconditionally
// stable, as the stability screens print it.
void maximumGainLine(const Program& p, console::LineOutput& out);

// The input and output stability circles, and which side of the input
// circle holds the unstable sources.
void stabilityCircleLines(const Program& p, console::LineOutput& out);

// The device's analysis as the summary screen and the report both give it:
// the stability figures, the maximum gain, the stability circles and the
// noise parameters, a blank line between each.
void lowNoiseAnalysisLines(const Program& p, console::LineOutput& out);

// The picked source, its noise figure and available gain; the output
// reflection, the load that matches it, the transducer gain, the input
// reflection and VSWR, or why the load is not in the stable region.
void lowNoiseResultLines(const Program& p, console::LineOutput& out);

// The low-noise design report on the printer: the device, its stability,
// the noise parameters and the design; ends in a form feed. Run as a called
// operation.
void printLowNoiseReport(Program& p);

}  // namespace program
