// The amplifier's response as a graph on the graphics screen: transducer
// gain and both return losses against frequency, with the design frequency
// and the frequencies where the amplifier is only conditionally stable
// marked.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "design/response.h"
#include "shell/program.h"

namespace program {

// A linear axis from lo to hi, labelled at every multiple of step between.
struct Axis {
  Single lo, hi, step;
};

// The decibel axis: from the lowest value (0 dB at least) to the highest,
// on whole steps of 5, 10 or 20 dB, whichever needs no more than eight of
// them. A return loss counts only up to 40 dB: beyond that the match is as
// good as perfect, and the curve may run off the top. Faulted values do not
// count.
Axis decibelAxis(const std::vector<ResponseRow>& rows);

// The frequency axis: the band of the data set, labelled at multiples of
// 1, 2 or 5 x 10^n MHz, at most eight of them. A single frequency gets
// 10 % of room on either side.
Axis frequencyAxis(const std::vector<ResponseRow>& rows);

// The noise figure's axis, on the right of the graph: from the lowest noise
// figure to the highest, on whole steps of 1, 2, 5 or 10 dB, whichever
// needs no more than eight of them. Nothing where no row has one.
std::optional<Axis> noiseFigureAxis(const std::vector<ResponseRow>& rows);

// Where the data set is sparse, the frequencies the graph draws between
// its points (rising, none of them a point's): a stretch between two
// neighbouring frequencies wider than kFineGapPx on the graph is cut into
// steps of about kFineStepPx, so that the curves follow the device between
// its points instead of running straight from one to the next. A data set
// dense enough already gets none, and its graph stays as it was.
inline constexpr double kGraphWidthPx = 71 * 8;
inline constexpr double kFineGapPx = 8;
inline constexpr double kFineStepPx = 4;
std::vector<Single> finerGrid(std::vector<Single> dataMhz);

// The graph in the Smith chart's graphics mode, the title on its first row;
// Enter leaves it for the text screen, W and Enter to write the hand-off
// files. Rows `between` the data set's points draw the curves finer; the
// data set's own are then marked on them. The noise figure has a curve and
// a scale of its own where rows have one.
enum class GraphLeft { ToEndMenu, ToWriteFiles };
GraphLeft showResponseGraph(Program& p, const std::vector<ResponseRow>& rows, Single designMhz, const std::string& title);

}  // namespace program
