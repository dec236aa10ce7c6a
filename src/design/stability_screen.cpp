// The stability analysis on the screen: first step of the design flow.
#include "design/design_text.h"
#include "design/stability.h"
#include "shell/flow.h"

namespace program {

using core::imagPart;
using core::kRadToDeg;
using core::realPart;

namespace {

void figureLines(Program& p) {
  const auto& s = p.design;
  const auto& d = p.device;
  p.screen().line("K=", s.kFactor, "  |Delta|=", s.deltaMag, "   B1=", s.b1);
  p.screen().line("Mag(S11)=", d.s11Mag, "   Mag(S22)=", d.s22Mag);
}

Next gmagMenu(Program& p) {
  const std::string word = p.con.menuChoice("~W=GMAG_LOW,NOESC/", console::AfterInput::StayOnLine);
  if (word == "g") {
    p.design.gmagChosen = true;
    return Next{endMenu};
  }
  if (word == "s") {
    p.design.gmagChosen = false;
    return Next{desiredGainAfterAnalysis};
  }
  return Next{gmagMenu};
}

Next unconditionalScreen(Program& p) {
  auto& s = p.design;
  const auto& d = p.device;
  auto& out = p.screen();
  p.con.cls();
  out.line("UNCONDITIONAL STABILITY EXISTS!");
  interpolationLine(d, out);
  out.newline();
  out.line("You may match for maximum gain Gmag using the following");
  out.line("source and load or go on to select a gain lower than Gmag.");
  out.newline();
  stabilityRuleLines(out);
  out.newline();
  figureLines(p);

  const Single ratio = d.s21Mag / d.s12Mag;
  const Single root = core::sqrt(s.kFactor * s.kFactor - Single(1));
  if (s.b1 < Single(0)) s.gmag = (s.kFactor + root) * ratio;
  if (s.b1 > Single(0)) s.gmag = (s.kFactor - root) * ratio;

  const Single sourceRefl = conjugateMatchReflection(s.b1, s.c1Re, s.c1Im);
  const Single loadRefl = conjugateMatchReflection(s.b2, s.c2Re, s.c2Im);

  out.newline();
  out.line("Gmag=", Single(10) * core::log10(s.gmag), " dB");
  out.newline();

  const core::Polar load = reflectionToImpedance(loadRefl, -s.c2Ang, p.referenceImpedance);
  s.loadR = realPart(load.mag, load.ang);
  s.loadX = imagPart(load.mag, load.ang);
  out.line("Load impedance required for Gmag gain=", load.mag, " at angle=", load.ang * kRadToDeg);

  const core::Polar source = reflectionToImpedance(sourceRefl, -s.c1Ang, p.referenceImpedance);
  s.matchImpedanceMag = source.mag;
  s.matchImpedanceAng = source.ang;
  out.line("Input impedance required for Gmag gain=", s.matchImpedanceMag, " at angle=",
           s.matchImpedanceAng * kRadToDeg);
  out.newline();
  out.newline();
  return gmagMenu(p);
}

Next conditionalScreen(Program& p) {
  auto& s = p.design;
  const auto& d = p.device;
  auto& out = p.screen();
  s.gmagChosen = false;
  p.con.cls();
  out.line("CONDITIONAL STABILITY EXISTS!");
  interpolationLine(d, out);
  out.newline();
  out.line("Do not attempt conjugate match of input and output.");
  out.line("Check the stability circles first.");
  out.newline();
  stabilityRuleLines(out);

  s.gmag = maximumGain(d, s);

  out.newline();
  figureLines(p);
  out.newline();
  out.line("Max available gain Gmag=", Single(10) * core::log10(s.gmag), " dB");
  return Next{desiredGainAfterAnalysis};
}

}  // namespace

Next stabilityAnalysis(Program& p) {
  p.con.cls();
  auto& s = p.design;
  const auto& d = p.device;
  s.gmagChosen = false;

  analyseStability(d, s);
  return unconditionallyStable(d, s) ? unconditionalScreen(p) : conditionalScreen(p);
}

}  // namespace program
