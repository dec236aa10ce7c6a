// Driving the design on the Smith charts beyond the classic keys: the
// classic load chart's readout and legend, the cross snapped to the gain
// circle and walked along it, and a point typed in (the load there, the
// source on the low-noise chart).
//
// None of these keys meant anything on the classic chart, which looks as it
// did until one of them is pressed.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "design/load_help.h"
#include "pc/graphics_screen.h"
#include "shell/program.h"
#include "smith/smith.h"

namespace program {

// A point typed on the chart after the key `z` (an impedance: R, X in
// ohms) or `p` (a reflection: magnitude, angle in degrees), asked on the
// 1-based text row `row` (its first `width` cells cleared for it) and
// named `what` in the prompt ("Load", "Source"); the row is put back as it
// was. Nothing, with `refusal` set to why, where the line is not two
// numbers or the point is not on the chart.
std::optional<LoadPoint> askTypedPoint(Program& p, int row, int width, char key, std::string_view what,
                                       std::string& refusal);

// The classic load chart's keys beyond the arrows and '+':
//   r      shows or hides, in the top right corner, the readout of the load
//          under the cross (operating gain, |Gout| with the source that
//          matches the input and whether that is stable, ZL, GL) and the
//          step of the arrows, and in the bottom right corner a legend of
//          the circles; hiding puts back what was there;
//   g      moves the cross to the nearest point of the gain circle;
//   . ,    walk it along the circle, anticlockwise and clockwise, 0.02 of
//          reflection a step (0.07 with the coarse step);
//   z p    ask for the load typed as an impedance or a reflection.
// A point these keys cannot place is refused, the reason on the third row.
class ClassicChartKeys final : public LoadPickingKeys {
 public:
  explicit ClassicChartKeys(Program& p);
  Answer key(const std::string& key, const LoadPoint& at, bool coarse) override;
  void show(const LoadPoint& at, bool coarse) override;

 private:
  void hideReadout();

  Program& p_;
  SMatrix sm_;
  Circle gain_;
  bool readoutShown_ = false;
  pc::SavedCells underReadout_, underLegend_;
  std::string notice_;
  bool noticeShown_ = false;
};

// The operating gain the taken load reaches, as a line under the design's
// summary, where it is not the gain asked for to within 0.01 dB (the load
// was picked off the circle), or the load makes |Gin| >= 1.
void gainReachedLine(const Program& p, console::LineOutput& out);

}  // namespace program
