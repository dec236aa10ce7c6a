// The whole data set on the Smith chart: S11 and S22 of every frequency as
// point markers, or the output-plane stability circle of every frequency.
// Tab at the prompt shows or hides a few of the frequencies beside their
// marks or circles (the first, the last and some evenly between).
#include <algorithm>
#include <numeric>
#include <utility>
#include <vector>

#include "console/format.h"
#include "core/polar.h"
#include "dataset/dataset.h"
#include "dataset/tables.h"
#include "pc/colours.h"
#include "smith/marks.h"
#include "smith/smith.h"

namespace program {

namespace {

// How many frequencies are labelled, at most.
constexpr std::size_t kLabelledFrequencies = 5;
// The key that shows or hides them: one the line input takes no notice of.
constexpr std::string_view kLabelKey = "\t";
// A marker's label sits this far from its point (reflection units), clear
// of the marker itself.
constexpr float kMarkerLabelDistance = 0.13f;
constexpr std::string_view kLabelsShown = "Tab: frequencies off";
// Rows 1 and 2 hold the caption and the prompt; the row below them says how
// to hide the labels again, and the labels go from there down.
constexpr int kHintRow = 3;

// The points labelled: in rising frequency the first, the last and as
// evenly between as whole numbers allow.
std::vector<int> labelledPoints(const DataSet& data) {
  std::vector<int> points;
  for (int k = 1; Single(k) <= data.pointCount; ++k) points.push_back(k);
  std::stable_sort(points.begin(), points.end(),
                   [&](int a, int b) { return data.point(a).frequency < data.point(b).frequency; });
  const std::size_t n = points.size(), m = std::min(n, kLabelledFrequencies);
  std::vector<int> chosen;
  for (std::size_t j = 0; j < m; ++j) {
    const std::size_t i = m == 1 ? 0 : (j * (n - 1) + (m - 1) / 2) / (m - 1);
    chosen.push_back(points[i]);
  }
  return chosen;
}

// A point's frequency beside a circle (centre in polar form), in its
// colour, where there is room.
void frequencyLabel(Program& p, std::vector<CellSpan>& taken, int colour, Single mhz, Single centreMag,
                    Single centreAng, Single radius) {
  const auto& screen = std::as_const(p.machine.display).graphicsScreen();
  const std::string text = console::plainNumber(mhz);
  const auto at = labelPlace(p.chart, screen.cellHeight(), core::realPart(centreMag, centreAng),
                             core::imagPart(centreMag, centreAng), radius, static_cast<int>(text.size()),
                             kHintRow, screen.rows(), taken);
  if (!at) return;
  taken.push_back(*at);
  chartText(p.con, at->row, at->col, text, colour);
}

// The chart drawn by `draw`, the caption over its top left and one line of
// input; Tab there draws it again with the labels `label` adds, or without
// them; then back to the text screen.
template <class Draw, class Label>
void chartWithLabels(Program& p, const char* caption, Draw draw, Label label) {
  bool labels = false;
  for (;;) {
    drawSmithChart(p.con, p.chart);
    draw();
    if (labels) {
      std::vector<CellSpan> taken{{kHintRow, 1, static_cast<int>(kLabelsShown.size())}};
      chartText(p.con, kHintRow, 1, kLabelsShown, pc::colour::kWhite);
      label(taken);
    }
    p.con.locate(1, 1);
    p.screen().line(caption);
    if (p.con.inputTextOrKey("Hit RETURN...", kLabelKey).key == 0) break;
    labels = !labels;
  }
  p.con.cls();
  p.con.setMode(0);
}

}  // namespace

// The output stability circle bounds the loads at which |input reflection| = 1:
//   d = |S22|^2 - |Delta|^2,  centre = conj(C2) / d,  radius = |S12 S21 / d|
StabilityCircle outputStabilityCircle(const FrequencyPoint& point) {
  const PointStabilityResult s = stabilityOf(point);
  const Single d = point.s22Mag * point.s22Mag - s.deltaMag * s.deltaMag;
  const Single r = point.s12Mag * point.s21Mag / d;
  const Single c = core::magnitude(s.c2Re, s.c2Im) / d;
  const Single c2Ang = core::angleOf(s.c2Re, s.c2Im);
  // The centre keeps the sign of d: when |Delta| > |S22| it lies opposite
  // the direction of conj(C2), and plotting |c| would mirror the circle
  // through the chart centre.
  return {c, -c2Ang, core::abs(r)};
}

void plotTraces(Program& p) {
  const auto& data = p.data;
  p.con.cls();
  if (dataSetMissing(p)) return;
  const auto draw = [&] {
    // Every S11 marker goes down before the first S22 marker.
    for (int k = 1; Single(k) <= data.pointCount; ++k) {
      const FrequencyPoint& pt = data.point(k);
      plotCircle(p.con, p.chart, pc::colour::kRed, pt.s11Mag, pt.s11Ang, kMarkerRadius);
    }
    for (int k = 1; Single(k) <= data.pointCount; ++k) {
      const FrequencyPoint& pt = data.point(k);
      plotCircle(p.con, p.chart, pc::colour::kWhite, pt.s22Mag, pt.s22Ang, kMarkerRadius);
    }
  };
  const auto label = [&](std::vector<CellSpan>& taken) {
    for (int k : labelledPoints(data)) {
      const FrequencyPoint& pt = data.point(k);
      frequencyLabel(p, taken, pc::colour::kRed, pt.frequency, pt.s11Mag, pt.s11Ang, kMarkerLabelDistance);
      frequencyLabel(p, taken, pc::colour::kWhite, pt.frequency, pt.s22Mag, pt.s22Ang, kMarkerLabelDistance);
    }
  };
  chartWithLabels(p, "S11 is RED, S22 is WHITE", draw, label);
}

void plotStabilityCircles(Program& p) {
  const auto& data = p.data;
  p.con.cls();
  if (dataSetMissing(p)) return;
  const auto draw = [&] {
    for (int k = 1; Single(k) <= data.pointCount; ++k) {
      const StabilityCircle circle = outputStabilityCircle(data.point(k));
      plotCircle(p.con, p.chart, pc::colour::kRed, circle.centreMag, circle.centreAng, circle.radius);
    }
  };
  const auto label = [&](std::vector<CellSpan>& taken) {
    for (int k : labelledPoints(data)) {
      const StabilityCircle circle = outputStabilityCircle(data.point(k));
      frequencyLabel(p, taken, pc::colour::kRed, data.point(k).frequency, circle.centreMag, circle.centreAng,
                     circle.radius);
    }
  };
  chartWithLabels(p, "Output plane stability circles for current file", draw, label);
}

}  // namespace program
