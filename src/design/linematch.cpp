// Line matching; the formulas are with the declarations.
#include "design/linematch.h"

#include <algorithm>

#include "core/polar.h"

namespace program {

namespace {

using core::kPi;

// An angle brought into 0..pi: a line's electrical length, which repeats
// every half wavelength.
Single halfTurn(Single theta) {
  while (theta < Single(0)) theta = theta + kPi;
  while (theta >= kPi) theta = theta - kPi;
  return theta;
}

// Gamma = (Z - Z0) / (Z + Z0).
Complex reflectionTo(Complex z, Single z0) { return (z - z0) / (z + z0); }

// acos(c) for |c| <= 1, as the angle of c + j sqrt(1 - c^2).
Single arcCos(Single c) { return twoport::arg(Complex{c, core::sqrt(Single(1) - c * c)}); }

// The stub's length for the susceptance b (normalised to its Z0).
Single stubLength(LineNetworkKind kind, Single b) {
  if (kind == LineNetworkKind::OpenStub) return halfTurn(core::atan(b));
  // A shorted stub of a quarter wave is an open circuit: no susceptance.
  if (b == Single(0)) return kPi / Single(2);
  return halfTurn(core::atan(Single(-1) / b));
}

}  // namespace

Complex lineInputImpedance(Complex z, Single z0, Single theta) {
  const Single c = core::cos(theta), s = core::sin(theta);
  return z0 * (z * c + Complex{0, z0 * s}) / (Complex{z0 * c, 0} + Complex{0, s} * z);
}

Complex stubAdmittance(LineNetworkKind kind, Single z0, Single theta) {
  const Single c = core::cos(theta), s = core::sin(theta);
  if (kind == LineNetworkKind::OpenStub) return Complex{0, s / (c * z0)};
  return Complex{0, Single(-1) * c / (s * z0)};
}

Complex presentedImpedance(const LineNetwork& n, Complex load) {
  const Complex z = lineInputImpedance(load, n.series.z0, n.series.theta);
  if (n.kind == LineNetworkKind::QuarterWave) return lineInputImpedance(z, n.second.z0, n.second.theta);
  const Complex one{1, 0};
  return one / (one / z + stubAdmittance(n.kind, n.second.z0, n.second.theta));
}

LineSolutions singleStubs(Complex load, Complex source, Single z0, LineNetworkKind stub) {
  LineSolutions s{stub, {}, ""};
  const Complex one{1, 0};
  const Complex gammaL = reflectionTo(load, z0);
  const Single rho = twoport::abs(gammaL);
  const Single phiL = twoport::arg(gammaL);
  const Complex yt = z0 * (one / twoport::conj(source));  // the admittance to present, normalised
  const Single gt = yt.re;

  std::vector<Single> turns;  // beta d of each point on the conductance circle
  if (rho == Single(0)) {
    // The load is the line's own impedance: the line changes nothing, and
    // the stub alone must do, which it can only when the conductance is
    // the source's already.
    if (core::abs(gt - Single(1)) > Single(1e-6f)) {
      s.whyNot = "the load is the line's Z0, whose conductance is not the source's";
      return s;
    }
    turns.push_back(0);
  } else {
    const Single c = ((Single(1) - rho * rho) / gt - Single(1) - rho * rho) / (Single(2) * rho);
    if (core::abs(c) > Single(1)) {
      s.whyNot = "the load's |Gamma| circle never meets the source's conductance circle";
      return s;
    }
    const Single phi = arcCos(c);
    turns.push_back(halfTurn((phiL - phi) / Single(2)));
    if (phi != Single(0)) turns.push_back(halfTurn((phiL + phi) / Single(2)));
    std::sort(turns.begin(), turns.end());
  }
  for (const Single bd : turns) {
    const Complex zd = lineInputImpedance(load, z0, bd);
    const Complex yd = z0 * (one / zd);
    const Single bs = yt.im - yd.im;
    s.networks.push_back({stub, {z0, bd}, {z0, stubLength(stub, bs)}, zd});
  }
  return s;
}

LineSolutions quarterWaves(Complex load, Complex source, Single z0) {
  LineSolutions s{LineNetworkKind::QuarterWave, {}, ""};
  if (source.im != Single(0)) {
    s.whyNot = "the source has reactance, and a quarter-wave section presents a resistance";
    return s;
  }
  const Complex gammaL = reflectionTo(load, z0);
  const Single rho = twoport::abs(gammaL);
  const Single phiL = twoport::arg(gammaL);
  const Single quarter = kPi / Single(2);
  if (rho == Single(0)) {
    // The load is z0 itself: no series line, one section.
    s.networks.push_back({s.kind, {z0, 0}, {core::sqrt(z0 * source.re), quarter}, Complex{z0, 0}});
    return s;
  }
  struct Point {
    Single turn, r;
  };
  std::vector<Point> points = {
      {halfTurn(phiL / Single(2)), z0 * (Single(1) + rho) / (Single(1) - rho)},
      {halfTurn((phiL - kPi) / Single(2)), z0 * (Single(1) - rho) / (Single(1) + rho)},
  };
  std::sort(points.begin(), points.end(), [](const Point& a, const Point& b) { return a.turn < b.turn; });
  for (const Point& p : points)
    s.networks.push_back({s.kind, {z0, p.turn}, {core::sqrt(p.r * source.re), quarter}, Complex{p.r, 0}});
  return s;
}

std::array<LineSolutions, 3> lineSolutions(Complex load, Complex source, Single z0) {
  return {singleStubs(load, source, z0, LineNetworkKind::OpenStub),
          singleStubs(load, source, z0, LineNetworkKind::ShortedStub), quarterWaves(load, source, z0)};
}

Single degreesOf(Single theta) { return theta * core::kRadToDeg; }

Single wavelengthsOf(Single theta) { return theta / (Single(2) * core::kPi); }

}  // namespace program
