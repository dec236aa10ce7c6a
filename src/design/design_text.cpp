#include "design/design_text.h"

#include <utility>

#include "core/frequency.h"
#include "core/polar.h"
#include "design/circles.h"
#include "design/stability.h"
#include "pc/colours.h"
#include "smith/marks.h"

namespace program {

using core::kRadToDeg;

void reportHeadingLines(const Program& p, console::LineOutput& out, std::string_view title) {
  const auto& d = p.device;
  out.put(p.con.timeText());
  out.column(65);
  out.line(p.con.dateText());
  for (int i = 0; i < 6; ++i) out.newline();
  out.column(29);
  out.line(title);
  out.newline();
  out.newline();
  out.line("The input S-parameters were:");
  out.line("S11=", d.s11Mag, " at ", d.s11Ang * kRadToDeg, " deg");
  out.line("S22=", d.s22Mag, " at ", d.s22Ang * kRadToDeg, " deg");
  out.line("S12=", d.s12Mag, " at ", d.s12Ang * kRadToDeg, " deg");
  out.line("S21=", d.s21Mag, " at ", d.s21Ang * kRadToDeg, " deg");
  out.line("For a frequency of ", core::mhzFromHz(d.frequency), " MHz");
  interpolationLine(d, out);
}

std::string interpolationText(const WorkingDevice& d) {
  return "Device interpolated at " + console::plainNumber(d.interpolatedMhz) + " MHz between the data set's " +
         console::plainNumber(d.lowerMhz) + " and " + console::plainNumber(d.upperMhz) + " MHz";
}

void interpolationLine(const WorkingDevice& d, console::LineOutput& out) {
  if (d.interpolated) out.wrapped(interpolationText(d));
}

void markInterpolatedChart(Program& p) {
  if (!p.device.interpolated) return;
  const int rows = std::as_const(p.machine.display).graphicsScreen().rows();
  chartText(p.con, rows, 1, kInterpolatedMark, pc::colour::kWhite);
}

void stabilityRuleLines(console::LineOutput& out) {
  out.line("Absolute stability requires K > 1 and |Delta| < 1 ");
  out.line("or alternately K > 1 and B1 > 0");
  out.line("when S11 and S22 magnitudes are less than 1.");
}

void stabilityFigureLines(const Program& p, console::LineOutput& out) {
  const auto& s = p.design;
  stabilityRuleLines(out);
  out.newline();
  out.line("K=", s.kFactor, "    |Delta|=", s.deltaMag, "    B1=", s.b1);
  out.line("Mag(S11)=", p.device.s11Mag, "    Mag(S22)=", p.device.s22Mag);
}

void designResultLines(Program& p, console::LineOutput& out) {
  auto& s = p.design;
  out.line("Output plane gain circle for desired gain of ", Single(10) * core::log10(s.desiredGain), " dB is:");
  out.line("Gain circle center is ", s.gainCircleCentre, " at an angle of ", -s.c2Ang * kRadToDeg, " deg");
  out.line("Gain circle radius is ", s.gainCircleRadius);
  out.newline();
  // A stability circle's centre is given as its distance from the chart
  // centre and the direction in which it really lies.
  out.line("Output stability circle center is ", core::abs(s.outStabCentre), " at angle of ",
           centreAngle(s.outStabCentre, -s.c2Ang) * kRadToDeg, " deg");
  out.line("Output stability circle radius is ", core::abs(s.outStabRadius));
  out.newline();
  out.line("Input reflection coeff for the chosen load of ", s.loadR, " j", s.loadX, " is:");
  out.line(s.inputReflMag, " at an angle of ", -s.inputReflAng * kRadToDeg, " deg");
  // The source that conjugately matches the input.
  const core::Polar z = reflectionToImpedance(s.inputReflMag, -s.inputReflAng, p.referenceImpedance);
  s.matchImpedanceMag = z.mag;
  s.matchImpedanceAng = z.ang;
  out.line("Input impedance is ", core::realPart(s.matchImpedanceMag, s.matchImpedanceAng), " j ",
           core::imagPart(s.matchImpedanceMag, s.matchImpedanceAng), " ohms");
  out.newline();
  out.line("Input stability circle center is ", core::abs(s.inStabCentre), " at an angle of ",
           centreAngle(s.inStabCentre, -s.c1Ang) * kRadToDeg, " deg");
  out.line("Input stability circle radius is ", core::abs(s.inStabRadius));
}

}  // namespace program
