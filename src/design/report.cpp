#include "design/report.h"

#include "core/polar.h"
#include "design/design_text.h"

namespace program {

using core::kRadToDeg;

void printDesignReport(Program& p) {
  auto& out = p.printer();
  const auto& d = p.device;
  const auto& s = p.design;

  out.put(p.con.timeText());
  out.column(65);
  out.line(p.con.dateText());
  for (int i = 0; i < 6; ++i) out.newline();
  out.column(29);
  out.line("S-PARAMETER DESIGN DATA");
  out.newline();
  out.newline();
  out.line("The input S-parameters were:");
  out.line("S11=", d.s11Mag, " at ", d.s11Ang * kRadToDeg, " deg");
  out.line("S22=", d.s22Mag, " at ", d.s22Ang * kRadToDeg, " deg");
  out.line("S12=", d.s12Mag, " at ", d.s12Ang * kRadToDeg, " deg");
  out.line("S21=", d.s21Mag, " at ", d.s21Ang * kRadToDeg, " deg");
  out.line("For a frequency of ", d.frequency / Single(1000000), " MHz");
  out.newline();
  stabilityFigureLines(p, out);
  out.newline();
  out.line("Gmag=", Single(10) * core::log10(s.gmag), " dB");
  out.newline();

  if (!s.gmagChosen) {
    designResultLines(p, out);
  } else {
    // Stopped at Gmag: the simultaneous conjugate match.
    out.newline();
    out.newline();
    out.line("Load impedance required for Gmag gain=", s.loadR, " j", s.loadX, " ohms");
    out.line("Source impedance required for Gmag gain=", core::realPart(s.matchImpedanceMag, s.matchImpedanceAng),
             " j", core::imagPart(s.matchImpedanceMag, s.matchImpedanceAng), " ohms");
  }
  out.formFeed();
  out.endJob();
}

}  // namespace program
