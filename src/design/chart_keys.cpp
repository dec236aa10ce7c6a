#include "design/chart_keys.h"

#include <utility>

#include "console/format.h"
#include "design/lownoise.h"
#include "pc/colours.h"
#include "smith/marks.h"

namespace program {

using console::trimmedUsing;

namespace {

// The readout in the top right corner and the legend in the bottom right
// one: clear of the chart's rim in both graphics modes (in the EGA's
// 640x350 the rim comes within a few pixels of column 57 on row 5).
constexpr int kReadoutCol = 58, kReadoutRows = 5, kReadoutWidth = 23;
constexpr int kLegendRows = 2;
// The classic prompt's third row, blank in the classic program: where a
// refusal is told and a point is typed.
constexpr int kNoticeRow = 3, kNoticeWidth = 26;

constexpr int kText = pc::colour::kBrightWhite;
constexpr int kGainCircle = pc::colour::kBrown;
constexpr int kStabilityCircle = pc::colour::kRed;

// How far one press of '.' or ',' walks round the gain circle, in
// reflection units: about the fine and the coarse steps of the arrows.
constexpr Single kFineArc = 0.02f, kCoarseArc = 0.07f;

std::string padded(std::string text, std::size_t width) {
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

LoadPoint pointAt(Complex gamma, Single z0) { return {{gamma.re, gamma.im}, impedanceAtReflection({gamma.re, gamma.im}, z0)}; }

}  // namespace

std::optional<LoadPoint> askTypedPoint(Program& p, int row, int width, char key, std::string_view what,
                                       std::string& refusal) {
  const bool impedance = key == 'z';
  const std::string prompt = std::string(what) + (impedance ? " R, X ohms? " : " |G|, angle deg? ");
  const std::string line = typedOnChart(p.con, row, width, prompt);
  const auto numbers = twoNumbers(line);
  if (!numbers) {
    refusal = impedance ? "Refused: type R, X" : "Refused: type |G|, angle";
    return std::nullopt;
  }
  const auto [a, b] = *numbers;
  TypedPoint t = impedance ? pointFromImpedance(a, b, p.referenceImpedance) : pointFromReflection(a, b, p.referenceImpedance);
  refusal = std::move(t.refusal);
  return t.point;
}

ClassicChartKeys::ClassicChartKeys(Program& p) : p_(p), sm_(sMatrixOf(p.device)), gain_(gainCircleOf(p.design)) {}

LoadPickingKeys::Answer ClassicChartKeys::key(const std::string& key, const LoadPoint& at, bool coarse) {
  Answer a;
  if (key.size() != 1) return a;
  const Complex here{at.gamma.re, at.gamma.im};
  // A point of the gain circle, where the circle reaches it on the chart.
  const auto moveOnCircle = [&](Complex on) {
    if (twoport::norm(on) >= Single(1))
      notice_ = "Refused: circle off chart";
    else
      a.moveTo = pointAt(on, p_.referenceImpedance);
  };
  switch (key[0]) {
    case 'r':
      if (readoutShown_) {
        hideReadout();
      } else {
        const auto& screen = std::as_const(p_.machine.display).graphicsScreen();
        underReadout_ = screen.saveCells(0, kReadoutCol - 1, kReadoutRows, kReadoutWidth);
        underLegend_ = screen.saveCells(screen.rows() - kLegendRows, kReadoutCol - 1, kLegendRows, kReadoutWidth);
        readoutShown_ = true;
      }
      break;
    case 'g':
      moveOnCircle(nearestOnCircle(gain_, here));
      break;
    case '.':
    case ',': {
      const Single arc = coarse ? kCoarseArc : kFineArc;
      moveOnCircle(alongCircle(gain_, nearestOnCircle(gain_, here), key[0] == '.' ? arc : -arc));
      break;
    }
    case 'z':
    case 'p':
      a.moveTo = askTypedPoint(p_, kNoticeRow, kNoticeWidth, key[0], "Load", notice_);
      break;
    default:
      return a;
  }
  a.used = true;
  return a;
}

void ClassicChartKeys::hideReadout() {
  auto& screen = p_.machine.display.graphicsScreen();
  screen.restoreCells(underReadout_);
  screen.restoreCells(underLegend_);
  readoutShown_ = false;
}

void ClassicChartKeys::show(const LoadPoint& at, bool coarse) {
  if (!notice_.empty() || noticeShown_) {
    chartText(p_.con, kNoticeRow, 1, padded(notice_, kNoticeWidth), kText);
    noticeShown_ = !notice_.empty();
    notice_.clear();
  }
  if (!readoutShown_) return;

  const LoadFigures f = loadFigures(sm_, {at.gamma.re, at.gamma.im});
  std::string gain, stability;
  if (!f.onChart) {
    gain = "Outside the chart";
  } else if (!f.gammaInKnown) {
    gain = "No gain: load unstable";
    stability = "|Gin| without bound";
  } else if (!f.loadStable) {
    gain = "No gain: load unstable";
    stability = "|Gin| " + trimmedUsing("####.###", f.gammaInMag) + " >= 1";
  } else {
    gain = "Gain " + trimmedUsing("####.##", Single(10) * core::log10(f.operatingGain)) + " dB";
    stability = "|Gout| " + trimmedUsing("####.###", f.gammaOutMag) + (f.sourceStable ? " stable" : " unstable");
  }
  std::string z = "ZL " + trimmedUsing("######.#", at.impedance.re) + " j " + trimmedUsing("######.#", at.impedance.im);
  if (z.size() + 5 <= kReadoutWidth) z += " ohms";
  const Complex gl{at.gamma.re, at.gamma.im};
  const std::string reflection = "GL " + trimmedUsing("#.###", twoport::abs(gl)) + " at " +
                                 trimmedUsing("####.#", twoport::arg(gl) * core::kRadToDeg) + " deg";
  const std::string lines[kReadoutRows] = {gain, stability, z, reflection,
                                           coarse ? "Step coarse (Tab: fine)" : "Step fine (Tab: coarse)"};
  for (int i = 0; i < kReadoutRows; ++i)
    chartText(p_.con, i + 1, kReadoutCol, padded(lines[i], kReadoutWidth).substr(0, kReadoutWidth), kText);

  // The legend, each line in the colour of what it names.
  const int rows = std::as_const(p_.machine.display).graphicsScreen().rows();
  const Single chosenDb = Single(10) * core::log10(p_.design.desiredGain);
  chartText(p_.con, rows - 1, kReadoutCol, padded("Gain circle " + trimmedUsing("###.##", chosenDb) + " dB", kReadoutWidth),
            kGainCircle);
  chartText(p_.con, rows, kReadoutCol, padded("Output stability circle", kReadoutWidth), kStabilityCircle);
}

void gainReachedLine(const Program& p, console::LineOutput& out) {
  const auto& s = p.design;
  const LoadFigures f = loadFigures(sMatrixOf(p.device), twoport::fromPolar(s.loadReflMag, s.loadReflAng));
  const Single chosenDb = Single(10) * core::log10(s.desiredGain);
  if (!f.loadStable) {
    out.wrappedLine("No gain is reached with this load: it is outside the chart or makes |Gin| 1 or more.");
    return;
  }
  const Single reachedDb = Single(10) * core::log10(f.operatingGain);
  if (core::abs(reachedDb - chosenDb) <= Single(0.01f)) return;
  out.wrappedLine("Operating gain reached with this load: ", trimmedUsing("####.##", reachedDb), " dB (",
                  trimmedUsing("####.##", chosenDb), " dB asked for)");
}

}  // namespace program
