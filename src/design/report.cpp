#include "design/report.h"

#include "core/polar.h"
#include "design/design_text.h"

namespace program {

void printDesignReport(Program& p) {
  auto& out = p.printer();
  const auto& s = p.design;

  reportHeadingLines(p, out, "S-PARAMETER DESIGN DATA");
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
