// The response graph. Text goes into the character cells of the graphics
// screen (title, scales, legend, prompt), so that the terminal shows it as
// text over its braille picture; the curves are two pixels thick, so that
// they outweigh the dotted grid wherever the picture is shrunk to dots.
#include "design/response_graph.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>

#include "core/polar.h"
#include "design/design_text.h"
#include "design/response_text.h"
#include "pc/colours.h"

namespace program {

namespace {

// The colours of the graph.
constexpr int kGrid = pc::colour::kWhite;               // frame, ticks and the dotted grid
constexpr int kInputLoss = pc::colour::kLightCyan;      // input return loss
constexpr int kOutputLoss = pc::colour::kLightMagenta;  // output return loss
constexpr int kGain = pc::colour::kYellow;              // transducer gain
constexpr int kConditional = pc::colour::kLightRed;     // conditionally stable frequencies
constexpr int kDesignFrequency = pc::colour::kBrightWhite;
constexpr int kNoiseFigure = pc::colour::kLightGreen;  // noise figure, on its own scale

// A return loss above this is as good as a perfect match.
constexpr float kReturnLossCeilingDb = 40;

// The plot rectangle in pixels and the value-to-pixel maps.
struct Plot {
  double left, right, top, bottom;
  Axis f, db;
  double x(Single mhz) const {
    return left + (mhz.value() - f.lo.value()) / (f.hi.value() - f.lo.value()) * (right - left);
  }
  double y(Single value) const { return yOn(db, value); }
  double yOn(const Axis& axis, Single value) const {
    return bottom - (value.value() - axis.lo.value()) / (axis.hi.value() - axis.lo.value()) * (bottom - top);
  }
};

// A line clipped to the plot's band of rows: a curve that runs off the top
// or the bottom is cut at the edge.
void clippedLine(pc::GraphicsScreen& g, const Plot& plot, double x0, double y0, double x1, double y1, int colour) {
  const auto cut = [&](double& xa, double& ya, double xb, double yb, double edge) {
    xa = xa + (xb - xa) * (edge - ya) / (yb - ya);
    ya = edge;
  };
  for (double edge : {plot.top, plot.bottom}) {
    const bool above = edge == plot.top;
    const bool out0 = above ? y0 < edge : y0 > edge;
    const bool out1 = above ? y1 < edge : y1 > edge;
    if (out0 && out1) return;
    if (out0) cut(x0, y0, x1, y1, edge);
    if (out1) cut(x1, y1, x0, y0, edge);
  }
  g.line(x0, y0, x1, y1, colour);
}

void dottedLine(pc::GraphicsScreen& g, double x0, double y0, double x1, double y1, int colour, int on, int period) {
  const double length = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
  for (int i = 0; i <= static_cast<int>(length); ++i) {
    if (i % period >= on) continue;
    const double t = length > 0 ? i / length : 0;
    g.setPixel(static_cast<int>(std::lround(x0 + (x1 - x0) * t)), static_cast<int>(std::lround(y0 + (y1 - y0) * t)),
               colour);
  }
}

// Text at a 1-based row and column of the graphics screen.
void textAt(Program& p, int row, int col, const std::string& text) {
  p.con.locate(row, std::max(col, 1));
  p.screen().put(text);
}

// A legend's line sample in the three cells from `col` of `row`.
void sample(pc::GraphicsScreen& g, int row, int col, int colour) {
  const double y = (row - 1) * g.cellHeight() + g.cellHeight() / 2;
  for (double dy : {0.0, 1.0}) g.line((col - 1) * 8 + 1, y + dy, (col + 2) * 8 - 2, y + dy, colour);
}

}  // namespace

Axis decibelAxis(const std::vector<ResponseRow>& rows) {
  float lowest = 0, highest = 0;
  bool any = false;
  for (const auto& r : rows) {
    for (const Figure* f : {&r.gtDb, &r.inRlDb, &r.outRlDb}) {
      if (!f->ok) continue;
      float v = f->value.value();
      if (f != &r.gtDb) v = std::min(v, kReturnLossCeilingDb);
      lowest = std::min(lowest, v);
      highest = std::max(highest, v);
      any = true;
    }
  }
  if (!any) highest = kReturnLossCeilingDb;
  float step = 5;
  for (float s : {5.0f, 10.0f, 20.0f, 50.0f, 100.0f}) {
    step = s;
    if ((std::ceil(highest / s) - std::floor(lowest / s)) <= 8) break;
  }
  float lo = std::floor(lowest / step) * step, hi = std::ceil(highest / step) * step;
  if (hi <= lo) hi = lo + step;
  return {lo, hi, step};
}

std::optional<Axis> noiseFigureAxis(const std::vector<ResponseRow>& rows) {
  float lowest = 0, highest = 0;
  bool any = false;
  for (const auto& r : rows) {
    if (!r.nfDb.ok) continue;
    const float v = r.nfDb.value.value();
    lowest = any ? std::min(lowest, v) : v;
    highest = any ? std::max(highest, v) : v;
    any = true;
  }
  if (!any) return std::nullopt;
  float step = 1;
  for (float s : {1.0f, 2.0f, 5.0f, 10.0f, 20.0f, 50.0f}) {
    step = s;
    if ((std::ceil(highest / s) - std::floor(lowest / s)) <= 8) break;
  }
  float lo = std::floor(lowest / step) * step, hi = std::ceil(highest / step) * step;
  if (hi <= lo) hi = lo + step;
  return Axis{lo, hi, step};
}

std::vector<Single> finerGrid(std::vector<Single> dataMhz) {
  std::sort(dataMhz.begin(), dataMhz.end());
  dataMhz.erase(std::unique(dataMhz.begin(), dataMhz.end()), dataMhz.end());
  std::vector<Single> between;
  if (dataMhz.size() < 2) return between;
  const double span = dataMhz.back().value() - dataMhz.front().value();
  for (std::size_t i = 0; i + 1 < dataMhz.size(); ++i) {
    const Single a = dataMhz[i], b = dataMhz[i + 1];
    const double gapPx = (b.value() - a.value()) / span * kGraphWidthPx;
    if (gapPx <= kFineGapPx) continue;
    const int steps = static_cast<int>(std::ceil(gapPx / kFineStepPx));
    for (int k = 1; k < steps; ++k) {
      const Single f = a + (b - a) * Single(k) / Single(steps);
      if (a < f && f < b) between.push_back(f);
    }
  }
  return between;
}

Axis frequencyAxis(const std::vector<ResponseRow>& rows) {
  float lo = 0, hi = 0;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const float f = rows[i].frequencyMhz.value();
    lo = i == 0 ? f : std::min(lo, f);
    hi = i == 0 ? f : std::max(hi, f);
  }
  if (hi <= lo) {
    lo = lo * 0.9f;
    hi = hi * 1.1f;
  }
  if (hi <= lo) hi = lo + 1;
  const float raw = (hi - lo) / 8;
  const float decade = std::pow(10.0f, std::floor(std::log10(raw)));
  float step = 10 * decade;
  for (float m : {1.0f, 2.0f, 5.0f}) {
    if (m * decade >= raw) {
      step = m * decade;
      break;
    }
  }
  return {lo, hi, step};
}

GraphLeft showResponseGraph(Program& p, const std::vector<ResponseRow>& rows, Single designMhz, const std::string& title) {
  auto& con = p.con;
  con.cls();
  con.setMode(static_cast<int>(core::roundHalfEven(p.chart.screenMode)));
  pc::GraphicsScreen& g = con.machine().display.graphicsScreen();
  const int textRows = g.rows();
  const double cell = g.cellHeight();

  // The plot from the middle of row 3 to the middle of the sixth row from
  // the bottom, between the scale's labels (columns 1 to 6) and column 78.
  Plot plot{7 * 8, 78 * 8 - 1, cell * 2 + cell / 2, cell * (textRows - 6) + cell / 2,
            frequencyAxis(rows), decibelAxis(rows)};
  const int labelRow = textRows - 4, legendRow = textRows - 3, promptRow = textRows - 2;

  // The rows by rising frequency, as the curves run.
  std::vector<std::size_t> order(rows.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return rows[a].frequencyMhz < rows[b].frequencyMhz; });

  textAt(p, 1, 1, title);
  markInterpolatedChart(p);
  textAt(p, 2, 5, "dB");
  textAt(p, 2, 16, "GT");
  textAt(p, 2, 24, "input return loss");
  textAt(p, 2, 47, "output return loss");
  textAt(p, legendRow, 14, "design frequency");
  textAt(p, legendRow, 38, "conditionally stable (mu <= 1)");
  textAt(p, legendRow, 76, "MHz");
  const std::optional<Axis> nfAxis = noiseFigureAxis(rows);
  if (nfAxis) {
    textAt(p, 2, 71, "NF");
    textAt(p, 2, 79, "dB");
    sample(g, 2, 67, kNoiseFigure);
  }
  sample(g, 2, 12, kGain);
  sample(g, 2, 20, kInputLoss);
  sample(g, 2, 43, kOutputLoss);
  sample(g, legendRow, 34, kConditional);
  {
    const double x = 11 * 8 + 4, y0 = (legendRow - 1) * cell + 1;
    dottedLine(g, x, y0, x, y0 + cell - 2, kDesignFrequency, 2, 4);
  }

  // Decibel scale: a dotted line and a label at every step.
  for (float v = plot.db.lo.value(); v <= plot.db.hi.value() + plot.db.step.value() / 2; v += plot.db.step.value()) {
    const double y = plot.y(v);
    dottedLine(g, plot.left, y, plot.right, y, kGrid, 1, 8);
    g.line(plot.left - 3, y, plot.left, y, kGrid);
    const std::string label = figureText(v);
    textAt(p, static_cast<int>(y / cell) + 1, 7 - static_cast<int>(label.size()), label);
  }
  // The noise figure's scale on the right: a tick and a label at every
  // step, no grid of its own.
  if (nfAxis) {
    for (float v = nfAxis->lo.value(); v <= nfAxis->hi.value() + nfAxis->step.value() / 2; v += nfAxis->step.value()) {
      const double y = plot.yOn(*nfAxis, v);
      g.line(plot.right, y, plot.right + 3, y, kNoiseFigure);
      const std::string label = figureText(v);
      textAt(p, static_cast<int>(y / cell) + 1, 81 - static_cast<int>(label.size()), label);
    }
  }
  // Frequency scale: labels centred under their ticks, none overlapping.
  {
    const float step = plot.f.step.value();
    int lastEnd = 0;
    for (float t = std::ceil(plot.f.lo.value() / step) * step; t <= plot.f.hi.value(); t += step) {
      const double x = plot.x(t);
      dottedLine(g, x, plot.top, x, plot.bottom, kGrid, 1, 8);
      g.line(x, plot.bottom, x, plot.bottom + 3, kGrid);
      const std::string label = figureText(t);
      const int len = static_cast<int>(label.size());
      const int start = std::clamp(static_cast<int>(x / 8) + 1 - len / 2, 1, 80 - len);
      if (start <= lastEnd) continue;
      textAt(p, labelRow, start, label);
      lastEnd = start + len;
    }
  }
  // The frame.
  g.line(plot.left, plot.top, plot.right, plot.top, kGrid);
  g.line(plot.left, plot.bottom, plot.right, plot.bottom, kGrid);
  g.line(plot.left, plot.top, plot.left, plot.bottom, kGrid);
  g.line(plot.right, plot.top, plot.right, plot.bottom, kGrid);

  // The conditionally stable frequencies: a band along the bottom over the
  // stretch of the band nearer to them than to their neighbours.
  for (std::size_t i = 0; i < order.size(); ++i) {
    const ResponseRow& r = rows[order[i]];
    if (!r.conditional) continue;
    const double x = plot.x(r.frequencyMhz);
    const double from = i == 0 ? x - 3 : (plot.x(rows[order[i - 1]].frequencyMhz) + x) / 2;
    const double to = i + 1 == order.size() ? x + 3 : (plot.x(rows[order[i + 1]].frequencyMhz) + x) / 2;
    for (int dy = 1; dy <= 4; ++dy)
      g.line(std::max(from, plot.left), plot.bottom - dy, std::min(to, plot.right), plot.bottom - dy, kConditional);
  }
  // The design frequency, dashed from top to bottom.
  {
    const double x = plot.x(designMhz);
    dottedLine(g, x, plot.top, x, plot.bottom, kDesignFrequency, 4, 8);
  }
  // The curves, with gaps where a value has faulted; a lone value is a
  // short dash.
  // Where the curves run between the data set's points, its own points are
  // marked on them with a small square.
  const bool finer = std::any_of(rows.begin(), rows.end(), [](const ResponseRow& r) { return r.between; });
  const struct {
    const Figure ResponseRow::*figure;
    int colour;
    const Axis* axis;
  } kCurves[] = {{&ResponseRow::inRlDb, kInputLoss, &plot.db},
                 {&ResponseRow::outRlDb, kOutputLoss, &plot.db},
                 {&ResponseRow::gtDb, kGain, &plot.db},
                 {&ResponseRow::nfDb, kNoiseFigure, nfAxis ? &*nfAxis : nullptr}};
  for (const auto& c : kCurves) {
    if (!c.axis) continue;
    for (std::size_t i = 0; i < order.size(); ++i) {
      const ResponseRow& a = rows[order[i]];
      const Figure& fa = a.*c.figure;
      if (!fa.ok) continue;
      const double xa = plot.x(a.frequencyMhz), ya = plot.yOn(*c.axis, fa.value);
      const bool prevOk = i > 0 && (rows[order[i - 1]].*c.figure).ok;
      const bool nextOk = i + 1 < order.size() && (rows[order[i + 1]].*c.figure).ok;
      for (double dy : {0.0, 1.0}) {
        if (nextOk) {
          const ResponseRow& b = rows[order[i + 1]];
          clippedLine(g, plot, xa, ya + dy, plot.x(b.frequencyMhz), plot.yOn(*c.axis, (b.*c.figure).value) + dy,
                      c.colour);
        } else if (!prevOk) {
          clippedLine(g, plot, xa - 3, ya + dy, xa + 3, ya + dy, c.colour);
        }
      }
      if (finer && !a.between && ya >= plot.top && ya <= plot.bottom) {
        for (const auto& [x0, y0, x1, y1] : {std::array{-3, -3, 3, -3}, std::array{3, -3, 3, 3},
                                             std::array{3, 3, -3, 3}, std::array{-3, 3, -3, -3}})
          g.line(xa + x0, ya + y0, xa + x1, ya + y1, c.colour);
      }
    }
  }

  p.con.locate(promptRow, 1);
  const std::string answer = p.con.inputText("Press RETURN to go back to the end menu, W and RETURN to write files");
  con.cls();
  con.setMode(0);
  return answer == "w" || answer == "W" ? GraphLeft::ToWriteFiles : GraphLeft::ToEndMenu;
}

}  // namespace program
