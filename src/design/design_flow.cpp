// The design flow after the stability analysis: a desired gain below Gmag,
// its gain circle and the stability circles on the Smith chart, the load
// picked there, the source that matches the input, a summary, and the end
// menu from which the report, the chart again, another gain, the L-networks,
// the amplifier's response across frequency, the analysis again, the main
// menu and sign-off are reached.
#include "design/chart_keys.h"
#include "design/circles.h"
#include "design/design_text.h"
#include "design/line_screens.h"
#include "design/matching.h"
#include "design/report.h"
#include "design/response_screens.h"
#include "design/stability.h"
#include "pc/colours.h"
#include "shell/flow.h"
#include "shell/screen_pager.h"
#include "smith/smith.h"
#include "twoport/parameters.h"

namespace program {

namespace {

// The colours of the chart's circles.
constexpr int kGainCircle = pc::colour::kBrown;
constexpr int kStabilityCircle = pc::colour::kRed;
constexpr int kSourcePoint = pc::colour::kWhite;

Next chart(Program& p);

// The least desired gain the prompt takes, in dB.
constexpr Single kLeastGainDb = 1;

// The desired gain in dB, kLeastGainDb up to Gmag (both included); then the
// circles. Where Gmag lies below the least gain (a lossless device has
// Gmag = 0 dB) no answer could be taken and the prompt would ask for ever:
// it is not asked, the user is told why, and the flow goes `back` to the
// menu before it.
Next desiredGain(Program& p, Next back) {
  auto& s = p.design;
  const Single gmagDb = Single(10) * core::log10(s.gmag);
  if (gmagDb < kLeastGainDb) {
    p.screen().wrapped("No gain can be asked for: Gmag, " + console::plainNumber(gmagDb) + " dB, is below " +
                       console::plainNumber(kLeastGainDb) + " dB, the least a design takes.");
    pauseAtFoot(p);
    return back;
  }
  s.gmagChosen = false;
  Single gainDb;
  do {
    gainDb = p.con.inputNumber("Desired gain less than Gmag (dB)");
  } while (gmagDb < gainDb || gainDb < kLeastGainDb);
  s.desiredGain = core::dbToPower(gainDb);
  gainAndOutputCircles(p.device, s);
  return Next{chart};
}

// The end menu's "another gain".
Next anotherGain(Program& p) { return desiredGain(p, Next{endMenu}); }

// A conditionally stable device whose Gmag lies below the least desired
// gain: there is no design to go on with.
Next leaveForMainMenu(Program& p) {
  p.con.cls();
  return Next{mainMenu};
}

Next stableRegionQuestion(Program& p);

Next chart(Program& p) {
  auto& s = p.design;
  const auto& g = p.chart;
  auto& out = p.screen();
  p.con.cls();
  out.line("Smith Chart...");
  drawSmithChart(p.con, g);
  markInterpolatedChart(p);

  // Each caption overwrites the last from the top-left corner; the tail of a
  // longer one stays behind a shorter one.
  p.con.locate(1, 1);
  out.line("Gain circle...");
  plotCircle(p.con, g, kGainCircle, s.gainCircleCentre, -s.c2Ang, s.gainCircleRadius);
  // A stability circle goes where its centre really lies: a negative centre
  // magnitude (|S22| < |Delta|) puts it opposite -angle(C2).
  p.con.locate(1, 1);
  out.line("Output stability circle...");
  plotCircle(p.con, g, kStabilityCircle, s.outStabCentre, -s.c2Ang, core::abs(s.outStabRadius));

  ClassicChartKeys more(p);
  const LoadChoice load = selectLoad(p.con, p.referenceImpedance, g, &more);
  s.loadDriven = load.helped;
  s.loadReflMag = load.reflMag;
  s.loadReflAng = load.reflAng;
  s.loadR = load.resistance;
  s.loadX = load.reactance;

  const core::Polar gin = inputReflection(p.device, s);
  s.inputReflMag = gin.mag;
  s.inputReflAng = gin.ang;
  // The source for a conjugate match at the input lies at conj(Gin).
  p.con.locate(1, 1);
  out.line("Source impedance...");
  plotCircle(p.con, g, kSourcePoint, s.inputReflMag, -s.inputReflAng, kMarkerRadius);

  inputStabilityCircle(p.device, s);
  p.con.locate(1, 1);
  out.line("Input stability circle...");
  plotCircle(p.con, g, kStabilityCircle, s.inStabCentre, -s.c1Ang, core::abs(s.inStabRadius));
  return Next{stableRegionQuestion};
}

Next summary(Program& p);

Next stableRegionQuestion(Program& p) {
  auto& out = p.screen();
  for (;;) {
    p.con.locate(1, 1);
    out.line("Source impedance in        ");
    out.line("the stable region       ");
    const std::string answer = p.con.inputText("           (y/n)");
    if (answer == "y") {
      p.con.setMode(0);
      return Next{summary};
    }
    if (answer == "n") {
      p.con.setMode(0);
      return Next{endMenu};
    }
  }
}

Next summary(Program& p) {
  auto& out = p.screen();
  interpolationLine(p.device, out);
  stabilityFigureLines(p, out);
  out.newline();
  designResultLines(p, out);
  if (p.design.loadDriven) gainReachedLine(p, out);
  pauseAtFoot(p);
  return Next{endMenu};
}

// "d" and every other word of the end menu.
Next amplifierNetworks(Program& p) {
  showAmplifierNetworks(p);
  return Next{endMenu};
}

Next menuChoice(Program& p) {
  auto& con = p.con;
  const std::string word = con.menuChoice("~W=ENDMENU,NOESC/", console::AfterInput::NextLine);

  if (word == "a") {
    calledOperation(p, [&] { printDesignReport(p); });
    return Next{endMenu};
  }
  if (word == "b") {
    con.cls();
    if (p.design.gmagChosen) {
      // Stopped at Gmag: there is no gain circle to show.
      p.screen().line("Choose a gain first ...");
      return Next{menuChoice};
    }
    return Next{chart};
  }
  if (word == "c") {
    con.cls();
    return Next{anotherGain};
  }
  if (word == "e") return Next{stabilityAnalysis};
  if (word == "lines") {
    // The same two networks made of lines.
    showAmplifierLines(p);
    return Next{endMenu};
  }
  if (word == "resp") {
    // The amplifier as built, across the data set's frequencies.
    calledOperation(p, [&] { showAmplifierResponse(p, DesignFlow::Gain); });
    return Next{endMenu};
  }
  if (word == "f") {
    con.cls();
    return Next{mainMenu};
  }
  if (word == "g") return Next{signOff};
  // "d" and every other word: the L-networks of this amplifier.
  return Next{amplifierNetworks};
}

}  // namespace

// The output network matches the 50-ohm load to the conjugate of the chosen
// load impedance, the input network the 50-ohm source to the conjugate of the
// match impedance; both at the device's frequency, the printer answer of the
// first reused for the second. Each display is a called operation.
void showAmplifierNetworks(Program& p) {
  auto& m = p.matching;
  const auto& s = p.design;
  m.matchLoadR = s.loadR;
  m.matchLoadX = -s.loadX;
  m.matchSourceR = twoport::kReferenceOhms<Single>;
  m.matchSourceX = 0;
  m.keepSource = false;
  p.con.cls();
  calledOperation(p, [&] { showNetworks(p); });
  pauseAtFoot(p);

  m.matchLoadR = core::realPart(s.matchImpedanceMag, s.matchImpedanceAng);
  m.matchLoadX = -core::imagPart(s.matchImpedanceMag, s.matchImpedanceAng);
  m.matchSourceR = twoport::kReferenceOhms<Single>;
  m.matchSourceX = 0;
  m.keepSource = true;
  calledOperation(p, [&] { showNetworks(p); });
  pauseAtFoot(p);
}

Next desiredGainAfterAnalysis(Program& p) {
  // The question follows the text of the stability screen. Where no gain
  // can be asked for, an unconditionally stable device goes back to its
  // screen and the choice of stopping at Gmag; a conditionally stable one
  // to the main menu.
  p.screen().newline();
  p.screen().newline();
  return desiredGain(p, unconditionallyStable(p.device, p.design) ? Next{stabilityAnalysis} : Next{leaveForMainMenu});
}

Next endMenu(Program& p) {
  p.con.cls();
  return menuChoice(p);
}

}  // namespace program
