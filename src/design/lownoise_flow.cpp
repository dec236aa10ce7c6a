// The low-noise design flow (main menu "noise"): the device as in the
// classic flow, its noise parameters at the design frequency, stability, the
// source picked on the Smith chart between the noise circles and the
// available-gain circles, the output matched conjugately, a summary, and an
// end menu with the report, the chart again, the L-networks, the response
// across the band, the main menu and sign-off.
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <utility>

#include "console/format.h"
#include "core/frequency.h"
#include "design/chart_keys.h"
#include "design/circles.h"
#include "design/design_text.h"
#include "design/line_screens.h"
#include "design/lownoise.h"
#include "design/matching.h"
#include "design/noise.h"
#include "design/response_screens.h"
#include "design/stability.h"
#include "pc/colours.h"
#include "shell/flow.h"
#include "shell/screen_pager.h"
#include "smith/cross.h"
#include "smith/marks.h"
#include "smith/smith.h"

namespace program {

namespace {

// The colours of the source-plane chart.
constexpr int kBrown = pc::colour::kBrown;    // available-gain circles, as the classic gain circle
constexpr int kRed = pc::colour::kRed;        // the input stability circle and its unstable side
constexpr int kWhite = pc::colour::kWhite;    // Gopt
constexpr int kYellow = pc::colour::kYellow;  // noise circles

// The noise circles drawn, in dB above Fmin.
constexpr float kNoiseSteps[] = {0.25f, 0.5f, 1.0f, 2.0f};
// The available-gain circles drawn, in dB below Gmag rounded down.
constexpr int kGainSteps[] = {1, 2, 3};

// The text rows at the top left that the prompt and the readout use, and
// how wide they are: clear of the rim in both graphics modes.
constexpr int kReadoutRows = 4;
constexpr int kReadoutWidth = 26;


bool inRange(Single v, Single lo, Single hi) { return v >= lo && v <= hi; }

// A number through a PRINT USING template, without the blanks in front.
std::string field(std::string_view tmpl, Single v) { return console::trimmedUsing(tmpl, v); }

// Noise parameters typed in, each asked again on the next line until it
// lies in its range (bounds included).
void typeNoiseParameters(Program& p) {
  auto& con = p.con;
  NoisePoint& n = p.lowNoise.noise;
  n.frequency = core::mhzFromHz(p.device.frequency);
  do {
    n.fminDb = con.inputNumber("Minimum noise figure Fmin (dB)");
  } while (!inRange(n.fminDb, 0, 30));
  for (;;) {
    const auto v = con.inputNumbers("Optimum source reflection Gopt (mag, angle deg)", 2);
    n.gammaOptMag = v[0];
    n.gammaOptAng = v[1];
    if (inRange(v[0], 0, 0.99f) && inRange(v[1], -180, 180)) break;
  }
  n.gammaOptAng = n.gammaOptAng * core::kDegToRad;
  do {
    n.rnOhms = con.inputNumber("Noise resistance Rn (ohms)");
  } while (!inRange(n.rnOhms, 0.1f, 1000));
  p.lowNoise.origin = NoiseOrigin::Typed;
}

// The noise parameters at the device's frequency: from the data set's noise
// table when the device came from the data set and the table covers that
// frequency, else typed in.
void noiseParameters(Program& p, DeviceSource source) {
  auto& ln = p.lowNoise;
  const Single mhz = core::mhzFromHz(p.device.frequency);
  const auto& table = p.data.noise;
  if (source == DeviceSource::DataSet) {
    if (const auto at = noiseNeighbours(table, mhz)) {
      ln.noise = *noiseAt(table, mhz);
      ln.origin = NoiseOrigin::DataSet;
      ln.lowerMhz = table[at->lower].frequency;
      ln.upperMhz = table[at->upper].frequency;
      return;
    }
  }
  auto& out = p.screen();
  p.con.cls();
  out.wrappedLine("Noise parameters at ", mhz, " MHz");
  if (source == DeviceSource::DataSet) {
    if (table.empty()) {
      out.line("The data set holds no noise parameters.");
    } else {
      out.wrappedLine("The data set's noise parameters cover ", table.front().frequency, " to ", table.back().frequency,
               " MHz only.");
    }
  }
  out.newline();
  typeNoiseParameters(p);
}

Next sourceChart(Program& p);

// Stability first: K, |Delta|, B1, Gmag, the stability circles, and the
// noise parameters the design works with.
Next lowNoiseAnalysis(Program& p) {
  auto& s = p.design;
  const auto& d = p.device;
  auto& out = p.screen();
  analyseStability(d, s);
  s.gmag = maximumGain(d, s);
  inputStabilityCircle(d, s);
  outputStabilityCircle(d, s);

  p.con.cls();
  out.line("LOW-NOISE DESIGN at ", core::mhzFromHz(d.frequency), " MHz");
  interpolationLine(d, out);
  out.newline();
  out.line(unconditionallyStable(d, s) ? "UNCONDITIONAL STABILITY EXISTS!" : "CONDITIONAL STABILITY EXISTS!");
  out.newline();
  lowNoiseAnalysisLines(p, out);
  pauseAtFoot(p);
  return Next{sourceChart};
}

// A label beside a circle, in its colour, when there is room for it.
void labelCircle(Program& p, std::vector<CellSpan>& taken, int colour, const Circle& c, const std::string& label) {
  const auto& g = p.chart;
  const auto& screen = std::as_const(p.machine.display).graphicsScreen();
  const auto at = labelPlace(g, screen.cellHeight(), c.centre.re, c.centre.im, c.radius,
                             static_cast<int>(label.size()), kReadoutRows + 1, screen.rows(), taken);
  if (!at) return;
  taken.push_back(*at);
  chartText(p.con, at->row, at->col, label, colour);
}

// A circle of the source plane with its label.
void circleWithLabel(Program& p, std::vector<CellSpan>& taken, int colour, const Circle& c, const std::string& label) {
  const auto& g = p.chart;
  plotCircle(p.con, g, colour, twoport::abs(c.centre), twoport::arg(c.centre), c.radius);
  labelCircle(p, taken, colour, c, label);
}

// The source plane: noise circles, available-gain circles, the input
// stability circle with strokes on its unstable side, Gopt, and a legend in
// the top right corner.
void drawSourcePlane(Program& p) {
  const auto& g = p.chart;
  const auto& s = p.design;
  const auto& ln = p.lowNoise;
  auto& out = p.screen();
  const SMatrix sm = sMatrixOf(p.device);
  std::vector<CellSpan> taken;

  p.con.cls();
  out.line("Smith Chart...");
  drawSmithChart(p.con, g);
  markInterpolatedChart(p);

  p.con.locate(1, 1);
  out.line("Noise circles...");
  for (float step : kNoiseSteps) {
    const Single fDb = ln.noise.fminDb + Single(step);
    circleWithLabel(p, taken, kYellow, noiseCircle(ln.noise, fDb), field("##.##", fDb));
  }

  p.con.locate(1, 1);
  out.line("Available gain circles...");
  const int top = static_cast<int>(std::floor((Single(10) * core::log10(s.gmag)).value()));
  for (int step : kGainSteps) {
    // Levels no source reaches (between the two roots of a device with
    // K > 1 and B1 < 0) have no circle.
    if (const auto c = availableGainCircle(sm, core::dbToPower(Single(top - step))))
      circleWithLabel(p, taken, kBrown, *c, field("###", Single(top - step)));
  }

  p.con.locate(1, 1);
  out.line("Input stability circle...");
  plotCircle(p.con, g, kRed, s.inStabCentre, -s.c1Ang, core::abs(s.inStabRadius));
  const bool inside = unstableInside(core::abs(s.inStabCentre), core::abs(s.inStabRadius), p.device.s22Mag);
  drawChartLines(p.con, sideStrokes(g, kRed, core::realPart(s.inStabCentre, -s.c1Ang),
                                    core::imagPart(s.inStabCentre, -s.c1Ang), core::abs(s.inStabRadius), inside));

  // Gopt: a marker, and its name beside it.
  const Complex gopt = twoport::fromPolar(ln.noise.gammaOptMag, ln.noise.gammaOptAng);
  plotCircle(p.con, g, kWhite, ln.noise.gammaOptMag, ln.noise.gammaOptAng, kMarkerRadius);
  labelCircle(p, taken, kWhite, {gopt, 0.08f}, "Gopt");

  // The legend, each line in the colour of what it names.
  chartText(p.con, 1, 61, "Noise figure, dB", kYellow);
  chartText(p.con, 2, 61, "Available gain, dB", kBrown);
  chartText(p.con, 3, 61, "Strokes: unstable", kRed);
  chartText(p.con, 4, 61, "Gopt: Fmin " + field("##.##", ln.noise.fminDb) + " dB", kWhite);
}

// The readout at the top left: the prompt (or why the last pick was
// refused), the noise figure and available gain under the cross, the source
// impedance, and the step of the arrow keys.
void sourceReadout(Program& p, const SMatrix& sm, core::Rect at, bool coarse, std::string& notice) {
  auto& out = p.screen();
  const auto row = [&](int r, const std::string& text) {
    p.con.locate(r, 1);
    out.put(text + std::string(kReadoutWidth - std::min<std::size_t>(text.size(), kReadoutWidth), ' '));
  };
  row(1, notice.empty() ? std::string("Pick the source with '+'") : notice);
  notice.clear();
  const Complex gs{at.re, at.im};
  if (twoport::norm(gs) >= Single(1)) {
    row(2, "Outside the chart");
    row(3, "");
  } else {
    std::string gain = "unstable";
    if (twoport::norm(outputReflectionOf(sm, gs)) < Single(1))
      gain = field("###.#", Single(10) * core::log10(availableGain(sm, gs))) + " dB";
    row(2, "NF " + field("##.##", noiseFigureDb(p.lowNoise.noise, gs)) + " dB  GA " + gain);
    const Complex one{1, 0};
    const Complex z = p.referenceImpedance * ((one + gs) / (one - gs));
    row(3, "Zs " + field("#####.#", z.re) + " j " + field("#####.#", z.im) + " ohms");
  }
  row(4, coarse ? "Step coarse (Tab: fine)" : "Step fine (Tab: coarse)");
}

Next lowNoiseSummary(Program& p);

// The source: moved with the arrow keys from Gopt (or from the source picked
// before), taken with '+'. A source outside the chart or one that makes the
// output unstable (|Gout| >= 1) is refused and the cross stays where it is.
Next sourceChart(Program& p) {
  const auto& g = p.chart;
  auto& ln = p.lowNoise;
  const SMatrix sm = sMatrixOf(p.device);
  drawSourcePlane(p);

  const Complex startAt = ln.picked ? ln.gammaS : twoport::fromPolar(ln.noise.gammaOptMag, ln.noise.gammaOptAng);
  CrossCorner at = cornerAt({startAt.re, startAt.im}, g);
  std::string notice;
  bool coarse = false;
  for (;;) {
    at = moveCross(
        p.con, g, at, coarse,
        [&](core::Rect gamma, bool coarseStep) { sourceReadout(p, sm, gamma, coarseStep, notice); },
        // The source typed in: an impedance after 'z', a reflection after
        // 'p', asked on the prompt's row.
        [&](const std::string& key, CrossCorner) -> std::optional<CrossCorner> {
          if (key != "z" && key != "p") return std::nullopt;
          const auto typed = askTypedPoint(p, 1, kReadoutWidth, key[0], "Source", notice);
          if (!typed) return std::nullopt;
          return cornerExactlyAt(typed->gamma, g);
        });
    const core::Rect r = reflectionAtPixel(at.column + Single(kCrossCentreDx), at.row + Single(kCrossCentreDy), g);
    const Complex gs{r.re, r.im};
    if (twoport::norm(gs) >= Single(1)) {
      notice = "Refused: outside the chart";
      continue;
    }
    if (twoport::norm(outputReflectionOf(sm, gs)) >= Single(1)) {
      notice = "Refused: unstable source";
      continue;
    }
    ln.gammaS = gs;
    ln.picked = true;
    break;
  }
  p.con.setMode(0);
  return Next{lowNoiseSummary};
}

// The output matched conjugately to Gout of the picked source; the source
// and load impedances go where the classic flow keeps them, for the
// L-networks.
void matchOutput(Program& p) {
  auto& ln = p.lowNoise;
  auto& s = p.design;
  const SMatrix sm = sMatrixOf(p.device);
  ln.gammaOut = outputReflectionOf(sm, ln.gammaS);
  ln.gammaL = twoport::conj(ln.gammaOut);
  ln.gammaIn = inputReflectionOf(sm, ln.gammaL);
  ln.noiseFigureDb = noiseFigureDb(ln.noise, ln.gammaS);
  ln.availableGain = availableGain(sm, ln.gammaS);
  ln.transducerGain = transducerGain(sm, ln.gammaS, ln.gammaL);

  const core::Polar zs = reflectionToImpedance(twoport::abs(ln.gammaS), twoport::arg(ln.gammaS), p.referenceImpedance);
  s.matchImpedanceMag = zs.mag;
  s.matchImpedanceAng = zs.ang;
  const core::Polar zl = reflectionToImpedance(twoport::abs(ln.gammaL), twoport::arg(ln.gammaL), p.referenceImpedance);
  s.loadR = core::realPart(zl.mag, zl.ang);
  s.loadX = core::imagPart(zl.mag, zl.ang);
}

Next lowNoiseEndMenu(Program& p);

Next lowNoiseSummary(Program& p) {
  auto& out = p.screen();
  matchOutput(p);
  p.con.cls();
  out.line("LOW-NOISE DESIGN at ", core::mhzFromHz(p.device.frequency), " MHz");
  interpolationLine(p.device, out);
  out.newline();
  lowNoiseResultLines(p, out);
  pauseAtFoot(p);
  return Next{lowNoiseEndMenu};
}

Next lowNoiseEndMenu(Program& p) {
  auto& con = p.con;
  con.cls();
  const std::string word = con.menuChoice("~W=NOISEEND,NOESC/", console::AfterInput::NextLine);
  if (word == "a") {
    calledOperation(p, [&] { printLowNoiseReport(p); });
    return Next{lowNoiseEndMenu};
  }
  if (word == "b") return Next{sourceChart};
  if (word == "d") {
    showAmplifierNetworks(p);
    return Next{lowNoiseEndMenu};
  }
  if (word == "lines") {
    showAmplifierLines(p);
    return Next{lowNoiseEndMenu};
  }
  // The amplifier as built across the data set's frequencies: its input
  // network presents the picked source, not a conjugate match, so the noise
  // figure at the design frequency is the one the chart showed.
  if (word == "resp") {
    calledOperation(p, [&] { showAmplifierResponse(p, DesignFlow::LowNoise); });
    return Next{lowNoiseEndMenu};
  }
  if (word == "f") {
    con.cls();
    return Next{mainMenu};
  }
  if (word == "g") return Next{signOff};
  return Next{lowNoiseEndMenu};
}

}  // namespace

Next lowNoiseDesign(Program& p) {
  const DeviceSource source = enterDevice(p);
  if (source == DeviceSource::None) return Next{mainMenu};
  p.lowNoise.picked = false;
  noiseParameters(p, source);
  return Next{lowNoiseAnalysis};
}

}  // namespace program
