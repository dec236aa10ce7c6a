// The line matching screens; what each does is with its declaration.
#include "design/line_screens.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "core/frequency.h"
#include "design/design_text.h"
#include "design/response_text.h"
#include "pc/colours.h"
#include "shell/entry.h"
#include "shell/screen_pager.h"
#include "smith/smith.h"
#include "twoport/parameters.h"

namespace program {

namespace {

using console::AfterInput;
using console::LineOutput;

// The colours of the matching path: the series line, then the stub or the
// quarter-wave section; the load and the end of the path marked.
// The whole circles the two elements move on are drawn first, in grey.
constexpr int kSeriesPath = pc::colour::kYellow;
constexpr int kSecondPath = pc::colour::kBrightWhite;
constexpr int kLoadMark = pc::colour::kLightRed;
constexpr int kEndMark = pc::colour::kLightGreen;
constexpr int kWholeCircle = pc::colour::kGrey;

// The typed ranges: the lines' impedance, the ideal line's effective
// permittivity, a substrate's permittivity, height and copper.
constexpr Single kMinZ0 = 1, kMaxZ0 = 1000;
// This bounds both a substrate's relative permittivity and an ideal line's effective permittivity.
// The lower bound of 1 is given at each call.
constexpr Single kMaxPermittivity = 100;
// The copper thickness has no constant of its own: it is bounded by 0 and the height just typed.
constexpr Single kMinHeightMm = 0.01f, kMaxHeightMm = 100;

// ------------------------------------------------------------ the setup

void askZ0(Program& p) {
  auto& s = p.matching.lines;
  // Asks until it gets an accepted value. A 0, which the prompt promises for RETURN alone, gives
  // the reference 50 ohms, so typing 0 does too. A value outside 1 to 1000 is asked again with no
  // message.
  for (;;) {
    const Single v = p.con.inputNumber("Z0 of the lines in ohms (RETURN alone: 50)");
    if (v == Single(0)) {
      s.z0 = twoport::kReferenceOhms<Single>;
      return;
    }
    if (inRange(v, kMinZ0, kMaxZ0)) {
      s.z0 = v;
      return;
    }
  }
}

void askMedium(Program& p) {
  auto& s = p.matching.lines;
  auto& con = p.con;
  con.cls();
  // The menu word picks one of five common substrates, a substrate typed in, or an ideal line. For
  // an ideal line the substrate fields keep whatever they held.
  const std::string word = con.menuChoice("~W=LINEMED,NOESC/", AfterInput::NextLine);
  con.cls();
  const struct {
    const char* word;
    std::size_t substrate;
  } kCommonWords[] = {{"fr4thick", 0}, {"fr4thin", 1}, {"ro4003", 2}, {"ro4350", 3}, {"alumina", 4}};
  for (const auto& c : kCommonWords) {
    if (word != c.word) continue;
    const Substrate& sub = commonSubstrates()[c.substrate];
    s.microstrip = true;
    s.substrate = sub.name;
    s.er = sub.er;
    s.heightMm = sub.heightMm;
    s.copperMm = sub.copperMm;
    return;
  }
  if (word == "typed") {
    s.microstrip = true;
    s.substrate = "a substrate typed in";
    s.er = askInRange(p, "Relative permittivity of the substrate", 1, kMaxPermittivity);
    s.heightMm = askInRange(p, "Height of the substrate (mm)", kMinHeightMm, kMaxHeightMm);
    // The height is asked first because it is the copper's upper bound.
    s.copperMm = askInRange(p, "Thickness of the copper (mm, 0 for a thin film)", 0, s.heightMm);
    return;
  }
  // "ideal" and every other word.
  s.microstrip = false;
  s.eeff = askInRange(p, "Effective permittivity of the lines (1 for air)", 1, kMaxPermittivity);
}

// --------------------------------------------------------------- figures

// One network's lines with their dimensions at the design frequency.
struct NetworkLines {
  // The network's two lines, each with its dimensions. The series line always uses the main Z0,
  // and so does a stub.
  LineNetwork network;
  LineDimensions series, second;
};

struct ProblemLines {
  std::array<LineSolutions, 3> solutions;
  // Networks are flattened kind by kind, in the order of solutions. printLines numbers them in
  // that same order, and "path" indexes them as number minus one.
  std::vector<NetworkLines> networks;  // numbered 1, 2, ... in this order
  std::vector<std::string> notes;      // each said once
};

// Dimensions for the lines' own Z0 are worked once and shared by every series line and stub. Only
// a quarter-wave section, which has its own impedance, gets dimensions of its own. Notes are kept
// once each, in the order first met.
ProblemLines solveProblem(const LineSetup& s, const LineProblem& problem) {
  ProblemLines r;
  const Medium m = lineMedium(s);
  r.solutions = lineSolutions(problem.load, problem.source, s.z0);
  const LineDimensions main = lineDimensions(m, s.z0, problem.frequencyHz);
  const auto note = [&](const LineDimensions& d) {
    for (const auto& n : d.notes)
      if (std::find(r.notes.begin(), r.notes.end(), n) == r.notes.end()) r.notes.push_back(n);
  };
  note(main);
  for (const LineSolutions& kind : r.solutions) {
    for (const LineNetwork& n : kind.networks) {
      const LineDimensions second =
          n.kind == LineNetworkKind::QuarterWave ? lineDimensions(m, n.second.z0, problem.frequencyHz) : main;
      note(second);
      r.networks.push_back({n, main, second});
    }
  }
  return r;
}

// A text right-aligned in a field of `width` characters.
std::string rightAligned(const std::string& text, std::size_t width) {
  // A text wider than the field is returned whole, not cut, so it pushes past the next column.
  return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

// The rows for notes under the table on the screen, above the pause.
constexpr std::size_t kNoteRows = 4;

// The columns of the table.
constexpr int kNameCol = 5, kLineCol = 18, kZ0Col = 39, kDegCol = 46, kWlCol = 54, kWidthCol = 61, kLengthCol = 68,
              kEeffCol = 75;

void tableHeads(LineOutput& out) {
  out.column(2);
  out.text("#");
  out.column(kNameCol);
  out.text("Network");
  out.column(kLineCol);
  out.text("Line");
  out.column(kZ0Col);
  out.text(rightAligned("Z0 ohm", 6));
  out.column(kDegCol);
  out.text(rightAligned("deg", 7));
  out.column(kWlCol);
  out.text(rightAligned("wl", 6));
  out.column(kWidthCol);
  out.text(rightAligned("W mm", 6));
  out.column(kLengthCol);
  out.text(rightAligned("L mm", 6));
  out.column(kEeffCol);
  out.line(rightAligned("eeff", 5));
}

// When the dimensions failed, the width shows "none" and the length and eeff are left blank. An
// ideal line shows "-" for width. The length is the wavelengths times the wavelength in mm, so
// 0.25 wl of a 120 mm wavelength gives 30.00.
void lineRow(LineOutput& out, const LineSetup& s, const LineSection& l, const LineDimensions& d) {
  out.column(kZ0Col);
  out.text(rightAligned(fixedText(l.z0, 1), 6));
  out.column(kDegCol);
  out.text(rightAligned(fixedText(degreesOf(l.theta), 2), 7));
  out.column(kWlCol);
  out.text(rightAligned(fixedText(wavelengthsOf(l.theta), 4), 6));
  out.column(kWidthCol);
  if (!d.ok) {
    out.text(rightAligned("none", 6));
    out.newline();
    return;
  }
  out.text(rightAligned(s.microstrip ? fixedText(d.widthMm, 3) : "-", 6));
  out.column(kLengthCol);
  out.text(rightAligned(fixedText(wavelengthsOf(l.theta) * d.wavelengthMm, 2), 6));
  out.column(kEeffCol);
  out.line(rightAligned(fixedText(d.eeff, 3), 5));
}

std::string secondName(const LineNetwork& n) {
  // A quarter-wave section gets the short "quarter-wave" label. Stubs take their name from
  // lineNetworkName.
  return n.kind == LineNetworkKind::QuarterWave ? "quarter-wave" : lineNetworkName(n.kind);
}

std::string kindTitle(LineNetworkKind k) {
  switch (k) {
    case LineNetworkKind::OpenStub: return "Open stub";
    case LineNetworkKind::ShortedStub: return "Shorted stub";
    case LineNetworkKind::QuarterWave: return "Quarter-wave";
  }
  return "";
}

// The problem, the setup, the networks and the notes: the screen's table
// and the printout alike.
void printLines(LineOutput& out, const LineSetup& s, const LineProblem& problem, const ProblemLines& r,
                std::size_t room) {
  out.line(problem.name, " at ", figureText(core::mhzFromHz(problem.frequencyHz)), " MHz: load ",
           impedanceText(problem.load.re, problem.load.im), ", source ",
           impedanceText(problem.source.re, problem.source.im));
  out.line("Lines of ", figureText(s.z0), " ohms,");
  out.line(lineSetupText(s));
  out.newline();
  tableHeads(out);
  // The number runs across all kinds, stepping through r.networks in the order solveProblem filled
  // it. A kind with no networks prints its reason and uses no number.
  std::size_t number = 0;
  for (const LineSolutions& kind : r.solutions) {
    if (kind.networks.empty()) {
      out.column(kNameCol);
      out.line(kindTitle(kind.kind), ": none,");
      out.column(kNameCol);
      out.line(kind.whyNot);
      continue;
    }
    for (std::size_t i = 0; i < kind.networks.size(); ++i) {
      const NetworkLines& n = r.networks[number++];
      out.column(2);
      out.text(std::to_string(number));
      out.column(kNameCol);
      out.text(kindTitle(n.network.kind));
      out.column(kLineCol);
      out.text(n.network.kind == LineNetworkKind::QuarterWave
                   ? "line to " + fixedText(n.network.point.re, 1) + " ohms"
                   : std::string("line from load"));
      lineRow(out, s, n.network.series, n.series);
      out.column(kLineCol);
      out.text(secondName(n.network));
      lineRow(out, s, n.network.second, n.second);
    }
  }
  if (!r.notes.empty()) out.newline();
  // On the screen the notes have the rows down to the pause; the printout
  // has them all.
  const std::size_t shown = std::min(r.notes.size(), room);
  for (std::size_t i = 0; i < shown; ++i) out.line(r.notes[i]);
  if (shown < r.notes.size()) out.line("... ", std::to_string(r.notes.size() - shown), " more on the printout");
}

// ------------------------------------------------------------ the path

// The pixel of an impedance on the chart, as the reflection coefficient to
// the chart's reference.
struct Pixel {
  Single x, y;
};
Pixel pixelOf(const ChartGeometry& g, Single reference, Complex z) {
  // The reflection coefficient against the chart's reference: z equal to the reference lands at
  // the centre, gamma 0. The y axis is flipped because screen rows grow downward. x and y take
  // separate scales, rx and r.
  const Complex gamma = (z - reference) / (z + reference);
  const auto scale = g.scale();
  return {g.centreX + scale.rx * gamma.re, g.centreY - scale.r * gamma.im};
}

void drawPath(console::Console& con, const ChartGeometry& g, Single reference, const std::vector<Complex>& points,
              int colour) {
  auto& gfx = con.machine().display.graphicsScreen();
  // Consecutive points are joined by straight segments. Fewer than two points draw nothing.
  for (std::size_t i = 1; i < points.size(); ++i) {
    const Pixel a = pixelOf(g, reference, points[i - 1]), b = pixelOf(g, reference, points[i]);
    gfx.line(a.x.value(), a.y.value(), b.x.value(), b.y.value(), colour);
  }
}

void markAt(console::Console& con, const ChartGeometry& g, Single reference, Complex z, int colour) {
  const Complex gamma = (z - reference) / (z + reference);
  // The marker is placed by gamma's magnitude and angle, as plotCircle takes a position.
  plotCircle(con, g, colour, twoport::abs(gamma), twoport::arg(gamma), kMarkerRadius);
}

// Each partial path has 61 points, from fraction 0 to 1 inclusive. The whole circles use 121.
constexpr int kPathSteps = 60;

// The matching path of one network: the series line from the load on its
// constant-|Gamma| circle (of the line's Z0), then the stub's susceptance
// added along the constant-conductance circle, or the quarter-wave section
// on the circle of its own impedance, to the source's conjugate.
void showPath(Program& p, const LineProblem& problem, const NetworkLines& n, std::size_t number) {
  auto& con = p.con;
  const ChartGeometry& g = p.chart;
  const Single reference = p.referenceImpedance;
  const LineNetwork& net = n.network;
  std::vector<Complex> series, second;
  // The load is seen through a growing share of the series line, from none to the full theta. Its
  // last point is the impedance at the junction, where the second element starts.
  for (int k = 0; k <= kPathSteps; ++k) {
    const Single f = Single(k) / Single(kPathSteps);
    series.push_back(lineInputImpedance(problem.load, net.series.z0, net.series.theta * f));
  }
  const Complex one{1, 0};
  const Complex point = series.back();
  if (net.kind == LineNetworkKind::QuarterWave) {
    for (int k = 0; k <= kPathSteps; ++k) {
      const Single f = Single(k) / Single(kPathSteps);
      second.push_back(lineInputImpedance(point, net.second.z0, net.second.theta * f));
    }
  } else {
    const Complex ys = stubAdmittance(net.kind, net.second.z0, net.second.theta);
    for (int k = 0; k <= kPathSteps; ++k) {
      const Single f = Single(k) / Single(kPathSteps);
      // Only the stub's susceptance is scaled in and added to the junction's admittance. The
      // conductance stays fixed, so the path keeps to one constant-conductance circle.
      second.push_back(one / (one / point + Complex{0, ys.im * f}));
    }
  }
  // The whole constant-|Gamma| circle of the series line, and the whole
  // circle of the second element: constant conductance for a stub, the
  // section's own constant-|Gamma| circle for a quarter wave.
  std::vector<Complex> seriesCircle, secondCircle;
  // An electrical length of pi, half a wavelength, takes an impedance once around its
  // constant-|Gamma| circle. That is why this sweep draws the whole circle.
  for (int k = 0; k <= 2 * kPathSteps; ++k) {
    const Single f = Single(k) / Single(2 * kPathSteps);
    seriesCircle.push_back(lineInputImpedance(problem.load, net.series.z0, core::kPi * f));
    if (net.kind == LineNetworkKind::QuarterWave)
      secondCircle.push_back(lineInputImpedance(point, net.second.z0, core::kPi * f));
  }
  con.cls();
  drawSmithChart(con, g);
  drawPath(con, g, reference, seriesCircle, kWholeCircle);
  if (net.kind == LineNetworkKind::QuarterWave) {
    drawPath(con, g, reference, secondCircle, kWholeCircle);
  } else {
    // Re Y = G is the circle of centre -g / (1 + g) and radius 1 / (1 + g),
    // g = G times the chart's reference.
    const Single gn = (one / point).re * reference;
    plotCircle(con, g, kWholeCircle, -(gn / (Single(1) + gn)), 0, Single(1) / (Single(1) + gn));
  }
  drawPath(con, g, reference, series, kSeriesPath);
  drawPath(con, g, reference, second, kSecondPath);
  markAt(con, g, reference, problem.load, kLoadMark);
  markAt(con, g, reference, second.back(), kEndMark);
  auto& out = p.screen();
  con.locate(1, 1);
  out.line("Network ", std::to_string(number), ": ", kindTitle(net.kind));
  out.line("red: the load");
  out.line("yellow: the line");
  out.line(net.kind == LineNetworkKind::QuarterWave ? "white: the section" : "white: the stub");
  out.line("green: the end");
  con.locate(24, 1);
  out.put("Any key to go back");
  con.waitKey();
  con.setMode(0);
}

// Asked again, without a message, until the number of a network.
std::size_t askNetwork(Program& p, const char* prompt, std::size_t count) {
  for (;;) {
    const Single v = p.con.inputNumber(prompt);
    // Only a whole number from 1 to count is accepted. A value such as 0 or 2.5 asks again.
    for (std::size_t i = 1; i <= count; ++i)
      if (v == Single(static_cast<int>(i))) return i;
  }
}

}  // namespace

const char* lineNetworkName(LineNetworkKind kind) {
  switch (kind) {
    case LineNetworkKind::OpenStub: return "open stub";
    case LineNetworkKind::ShortedStub: return "shorted stub";
    case LineNetworkKind::QuarterWave: return "quarter-wave";
  }
  return "";
}

Medium lineMedium(const LineSetup& s) {
  // An ideal medium carries only its eeff. A microstrip carries the substrate fields, with the
  // other members left at their defaults.
  Medium m;
  if (!s.microstrip) {
    m.kind = Medium::Kind::Ideal;
    m.eeff = s.eeff;
    return m;
  }
  m.kind = Medium::Kind::Microstrip;
  m.substrate = {s.substrate, s.er, s.heightMm, s.copperMm};
  return m;
}

std::string lineSetupText(const LineSetup& s) {
  if (!s.microstrip) return "ideal, effective permittivity " + figureText(s.eeff);
  return "microstrip on " + s.substrate + ": er " + figureText(s.er) + ", h " + figureText(s.heightMm) + " mm, copper " +
         figureText(s.copperMm) + " mm";
}

void ensureLineSetup(Program& p) {
  auto& s = p.matching.lines;
  // Asked only once: while chosen stays set, later calls keep the Z0 and medium already given. Z0
  // is asked before the medium.
  if (s.chosen) return;
  p.con.cls();
  p.screen().line("Matching with lines: their characteristic impedance, then how they are made.");
  p.screen().newline();
  askZ0(p);
  askMedium(p);
  s.chosen = true;
}

std::vector<LineCircuit> buildableLines(const LineSetup& s, Complex load, Complex source, Single frequencyHz) {
  // The problem's name is left empty because nothing is printed here. Only networks whose series
  // and second lines both have dimensions can be built.
  const ProblemLines r = solveProblem(s, {"", load, source, frequencyHz});
  std::vector<LineCircuit> built;
  for (const NetworkLines& n : r.networks)
    if (n.series.ok && n.second.ok) built.push_back({n.network, lineMedium(s), frequencyHz, n.series, n.second});
  return built;
}

std::string lineSignalPath(const LineCircuit& c, Side side) {
  const LineNetwork& n = c.network;
  const std::string series = "line " + fixedText(degreesOf(n.series.theta), 1) + " deg";
  std::string second = std::string(lineNetworkName(n.kind)) + " ";
  if (n.kind == LineNetworkKind::QuarterWave) second += fixedText(n.second.z0, 1) + " ohms ";
  second += fixedText(degreesOf(n.second.theta), 1) + " deg";
  if (side == Side::Input) return "50-ohm source, " + second + ", " + series + ", device";
  return "device, " + series + ", " + second + ", 50-ohm load";
}

void showLineMatching(Program& p, const LineProblem& problem) {
  auto& con = p.con;
  ensureLineSetup(p);
  bool show = true;
  for (;;) {
    const LineSetup& s = p.matching.lines;
    // Solved again on every pass, so a Z0 or medium changed from the menu shows in the next table.
    const ProblemLines r = solveProblem(s, problem);
    if (show) {
      con.cls();
      printLines(p.screen(), s, problem, r, kNoteRows);
      pauseAtFoot(p);
    }
    show = true;
    con.cls();
    const std::string word = con.menuChoice("~W=LINEEND,NOESC/", AfterInput::NextLine);
    con.cls();
    if (word == "path") {
      // With no networks there is no path to follow, so the table is shown again.
      if (r.networks.empty()) continue;
      const std::size_t k = askNetwork(p, "Network to follow on the chart", r.networks.size());
      calledOperation(p, [&] { showPath(p, problem, r.networks[k - 1], k); });
    } else if (word == "lineprint") {
      auto& prn = p.printer();
      printLines(prn, s, problem, r, r.notes.size());
      // Three empty lines before the job ends. Clearing show keeps the table from being redrawn
      // after a print.
      for (int i = 0; i < 3; ++i) prn.newline();
      prn.endJob();
      show = false;
    } else if (word == "medium") {
      askMedium(p);
    } else if (word == "linez0") {
      askZ0(p);
    } else if (word == "linedone") {
      return;
    } else {
      show = false;  // any other word: the menu again
    }
  }
}

void showAmplifierLines(Program& p) {
  const auto& d = p.design;
  const Complex fifty{twoport::kReferenceOhms<Single>, 0};
  // The load's reactance and the match impedance's imaginary part are both negated, so each
  // network is solved from the conjugate of its end to 50 ohms.
  const Complex loadEnd{d.loadR, -d.loadX};
  const Complex sourceEnd{core::realPart(d.matchImpedanceMag, d.matchImpedanceAng),
                          -core::imagPart(d.matchImpedanceMag, d.matchImpedanceAng)};
  // The heading of each names an interpolated device.
  const std::string of = p.device.interpolated ? " (" + std::string(kInterpolatedMark) + ")" : "";
  // The output network is shown first, then the input. Each runs through calledOperation.
  calledOperation(p, [&] { showLineMatching(p, {"Output network" + of, loadEnd, fifty, p.device.frequency}); });
  calledOperation(p, [&] { showLineMatching(p, {"Input network" + of, sourceEnd, fifty, p.device.frequency}); });
}

}  // namespace program
