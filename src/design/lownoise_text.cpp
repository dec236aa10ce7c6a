// The lines of the low-noise design's screens and report.
#include "core/polar.h"
#include "design/circles.h"
#include "design/design_text.h"
#include "design/lownoise.h"
#include "design/noise.h"
#include "design/stability.h"

namespace program {

using core::kRadToDeg;

namespace {

Single dB(Single ratio) { return Single(10) * core::log10(ratio); }
Single degreesOf(Complex g) { return twoport::arg(g) * kRadToDeg; }

}  // namespace

twoport::SMatrix sMatrixOf(const WorkingDevice& d) {
  return twoport::sMatrixFromPolar(
      {{{d.s11Mag, d.s11Ang}, {d.s12Mag, d.s12Ang}, {d.s21Mag, d.s21Ang}, {d.s22Mag, d.s22Ang}}});
}

void noiseParameterLines(const Program& p, console::LineOutput& out) {
  const LowNoiseState& ln = p.lowNoise;
  if (ln.origin == NoiseOrigin::Typed) {
    out.line("Noise parameters typed in:");
  } else if (ln.lowerMhz == ln.upperMhz) {
    out.line("Noise parameters from the data set at ", ln.lowerMhz, " MHz:");
  } else {
    out.line("Noise parameters from the data set, interpolated between ", ln.lowerMhz, " and ", ln.upperMhz,
             " MHz:");
  }
  out.line("Fmin=", ln.noise.fminDb, " dB    Gopt=", ln.noise.gammaOptMag, " at ", ln.noise.gammaOptAng * kRadToDeg,
           " deg    Rn=", ln.noise.rnOhms, " ohms");
}

void maximumGainLine(const Program& p, console::LineOutput& out) {
  if (unconditionallyStable(p.device, p.design)) {
    out.line("Gmag=", dB(p.design.gmag), " dB");
  } else {
    out.line("Max available gain Gmag=", dB(p.design.gmag), " dB");
  }
}

void stabilityCircleLines(const Program& p, console::LineOutput& out) {
  const DesignState& s = p.design;
  // A circle's centre is given as its distance from the chart centre and
  // the direction in which it really lies.
  out.line("Input stability circle center is ", core::abs(s.inStabCentre), " at an angle of ",
           centreAngle(s.inStabCentre, -s.c1Ang) * kRadToDeg, " deg");
  out.line("Input stability circle radius is ", core::abs(s.inStabRadius));
  out.line("Output stability circle center is ", core::abs(s.outStabCentre), " at angle of ",
           centreAngle(s.outStabCentre, -s.c2Ang) * kRadToDeg, " deg");
  out.line("Output stability circle radius is ", core::abs(s.outStabRadius));
  if (unstableInside(core::abs(s.inStabCentre), core::abs(s.inStabRadius), p.device.s22Mag)) {
    out.line("Sources inside the input stability circle are unstable.");
  } else {
    out.line("Sources outside the input stability circle are unstable.");
  }
}

void lowNoiseResultLines(const Program& p, console::LineOutput& out) {
  const LowNoiseState& ln = p.lowNoise;
  const DesignState& s = p.design;
  out.line("Source reflection coeff is ", twoport::abs(ln.gammaS), " at an angle of ", degreesOf(ln.gammaS), " deg");
  out.line("Source impedance is ", core::realPart(s.matchImpedanceMag, s.matchImpedanceAng), " j ",
           core::imagPart(s.matchImpedanceMag, s.matchImpedanceAng), " ohms");
  out.line("Noise figure is ", ln.noiseFigureDb, " dB    Fmin=", ln.noise.fminDb, " dB");
  out.line("Available gain is ", dB(ln.availableGain), " dB");
  out.newline();
  out.line("The output matched conjugately:");
  out.line("Output reflection coeff is ", twoport::abs(ln.gammaOut), " at an angle of ", degreesOf(ln.gammaOut),
           " deg");
  out.line("Load reflection coeff is ", twoport::abs(ln.gammaL), " at an angle of ", degreesOf(ln.gammaL), " deg");
  out.line("Load impedance is ", s.loadR, " j ", s.loadX, " ohms");
  out.line("Transducer gain is ", dB(ln.transducerGain), " dB");
  out.line("Input reflection coeff is ", twoport::abs(ln.gammaIn), " at an angle of ", degreesOf(ln.gammaIn),
           " deg");
  if (twoport::norm(ln.gammaIn) < Single(1)) {
    out.line("Input VSWR is ", inputVswr(ln.gammaIn, ln.gammaS));
  } else {
    // The output matched, the input oscillates: |Gin| > 1 with this load.
    out.line("This load is not in the stable region: |Gin| > 1. Pick another source.");
  }
}

void lowNoiseAnalysisLines(const Program& p, console::LineOutput& out) {
  stabilityFigureLines(p, out);
  out.newline();
  maximumGainLine(p, out);
  out.newline();
  stabilityCircleLines(p, out);
  out.newline();
  noiseParameterLines(p, out);
}

void printLowNoiseReport(Program& p) {
  auto& out = p.printer();
  reportHeadingLines(p, out, "LOW-NOISE DESIGN DATA");
  out.newline();
  lowNoiseAnalysisLines(p, out);
  out.newline();
  lowNoiseResultLines(p, out);
  out.formFeed();
  out.endJob();
}

}  // namespace program
