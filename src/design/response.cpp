// The amplifier as built, across frequency; the formulas are with the
// declarations.
#include "design/response.h"

#include <cmath>
#include <iterator>
#include <type_traits>
#include <utility>

#include "core/frequency.h"
#include "core/polar.h"
#include "design/noise.h"

namespace program {

namespace {

using core::FailureKind;
using core::RuntimeFailure;
using twoport::ComplexD;
using twoport::SMatrixD;

Single omegaAt(Single frequencyMhz) { return Single(2) * core::kPi * core::hzFromMhz(frequencyMhz); }

// The E series as whole tenths of the values in one decade, 1.0 to 9.1.
constexpr int kE12[] = {10, 12, 15, 18, 22, 27, 33, 39, 47, 56, 68, 82};
constexpr int kE24[] = {10, 11, 12, 13, 15, 16, 18, 20, 22, 24, 27, 30,
                        33, 36, 39, 43, 47, 51, 56, 62, 68, 75, 82, 91};
static_assert(std::size(kE12) == 12 && std::size(kE24) == 24);

// 10^n as a single; exact for the powers used (|n| well below 11).
Single powerOfTen(int n) {
  Single r = 1;
  for (int i = 0; i < (n < 0 ? -n : n); ++i) r = r * Single(10);
  return r;
}

// tenths x 10^(decade - 1), the single nearest to that decimal value.
Single standardValue(int tenths, int decade) {
  const int n = decade - 1;
  return n >= 0 ? Single(tenths) * powerOfTen(n) : Single(tenths) / powerOfTen(-n);
}

// A figure worked out on its own: its value, or the reason it has none.
template <class F>
Figure figure(F&& f) {
  Figure r;
  try {
    r.value = f();
    r.ok = true;
  } catch (const RuntimeFailure& e) {
    r.fault = e.what();
  }
  return r;
}

// A figure of the amplifier: its value from the cascade in double
// precision, rounded once; where that has no finite value, the reason the
// same steps in single precision give (a division by zero, the logarithm
// of zero), and "Overflow" should they give none.
template <class D, class S>
Figure amplifierFigure(D&& inDouble, S&& inSingle) {
  return figure([&] {
    const double v = inDouble();
    if (!std::isfinite(v)) {
      (void)inSingle();
      throw RuntimeFailure(FailureKind::Overflow);
    }
    return core::roundedToSingle(v);
  });
}

// A single as the real type R: itself, or widened to double exactly.
template <class R>
R widened(Single v) {
  if constexpr (std::is_same_v<R, Single>) {
    return v;
  } else {
    return static_cast<R>(v.value());
  }
}

// circuitAbcd on the complex type C. The reactances are the elements' own
// figures, worked in single precision either way (a capacitance of zero
// divides by zero there); in double a shunt reactance of zero (a short)
// gives an infinite admittance, which the single steps then name.
template <class C>
twoport::BasicAbcd<C> chainOf(const LCircuit& c, Side side, Single frequencyMhz) {
  using R = twoport::RealOf<C>;
  const C one{R(1), R(0)}, zero{R(0), R(0)};
  const C z{R(0), widened<R>(reactanceOhms(c.series, frequencyMhz))};
  // 1 / (jX) = -j / X; a shunt reactance of zero (a short) divides by zero.
  const C y{R(0), R(-1) / widened<R>(reactanceOhms(c.shunt, frequencyMhz))};
  const twoport::BasicAbcd<C> series{one, z, zero, one};
  const twoport::BasicAbcd<C> shunt{one, zero, y, one};
  // The signal meets the 50-ohm end's element first on the input side and
  // the device end's element first on the output side.
  const bool shuntFirst = (side == Side::Input) == (c.shuntAt == ShuntAt::FiftyOhms);
  return shuntFirst ? shunt * series : series * shunt;
}


}  // namespace

Element elementFromValue(Single v) {
  if (v >= Single(0)) return {ElementKind::Inductor, v * Single(1000)};  // uH to nH
  return {ElementKind::Capacitor, -v};
}

Single reactanceOhms(const Element& e, Single frequencyMhz) {
  const Single w = omegaAt(frequencyMhz);
  if (e.kind == ElementKind::Inductor) return w * (e.value * 1e-9f);
  return Single(-1) / (w * (e.value * 1e-12f));
}

Single nearestStandardValue(Single value, ValueSeries series) {
  // An element of zero (a series inductance of 0 nH: a plain wire) needs no
  // part at all.
  if (series == ValueSeries::AsDesigned || value == Single(0)) return value;
  if (value < Single(0)) throw RuntimeFailure(FailureKind::IllegalFunctionCall, "no standard value below zero");
  // The mantissa m in 1 <= m < 10 and the decade of the value.
  int decade = 0;
  Single m = value;
  while (m >= Single(10)) {
    m = m / Single(10);
    ++decade;
  }
  while (m < Single(1)) {
    m = m * Single(10);
    --decade;
  }
  const int* first = series == ValueSeries::E12 ? std::begin(kE12) : std::begin(kE24);
  const int* last = series == ValueSeries::E12 ? std::end(kE12) : std::end(kE24);
  // Up the series while m lies at or beyond the border with the next value;
  // past the last value of the decade the next one is 10, the first value
  // of the decade above.
  const Single tenthsOfM = m * Single(10);
  for (const int* v = first; v != last; ++v) {
    const int next = (v + 1 == last) ? 100 : *(v + 1);
    const Single border = core::sqrt(Single(*v) * Single(next));
    if (tenthsOfM < border) return standardValue(*v, decade);
  }
  return standardValue(10, decade + 1);
}

Element roundedElement(const Element& e, ValueSeries series) { return {e.kind, nearestStandardValue(e.value, series)}; }

std::vector<Single> standardValuesBetween(ValueSeries series, Single lowest, Single highest) {
  std::vector<Single> out;
  if (series == ValueSeries::AsDesigned || !(lowest > Single(0))) return out;
  const int* first = series == ValueSeries::E12 ? std::begin(kE12) : std::begin(kE24);
  const int* last = series == ValueSeries::E12 ? std::end(kE12) : std::end(kE24);
  // From the decade of `lowest` (1 <= m < 10 times 10^(decade)) upwards.
  int decade = 0;
  for (Single m = lowest; m >= Single(10); m = m / Single(10)) ++decade;
  for (Single m = lowest; m < Single(1); m = m * Single(10)) --decade;
  for (;; ++decade) {
    for (const int* v = first; v != last; ++v) {
      const Single value = standardValue(*v, decade);
      if (value > highest) return out;
      if (!(value < lowest)) out.push_back(value);
    }
  }
}

CircuitOptions circuitOptions(Single deviceEndR, Single deviceEndX, Single omega) {
  CircuitOptions options;
  // First arrangement: end A, which carries the shunt element, is the
  // display's load (the device end); then the other way round.
  constexpr Single kZ0 = twoport::kReferenceOhms<Single>;
  const struct {
    ShuntAt shuntAt;
    Single aR, aX, bR, bX;
  } kArrangements[] = {
      {ShuntAt::Device, deviceEndR, deviceEndX, kZ0, 0},
      {ShuntAt::FiftyOhms, kZ0, 0, deviceEndR, deviceEndX},
  };
  std::size_t i = 0;
  for (const auto& a : kArrangements) {
    CircuitOption& network = options[i++];
    CircuitOption& dual = options[i++];
    try {
      const LNetwork n = solveLNetwork(a.aR, a.aX, a.bR, a.bX, omega);
      if (!n.works) {
        network.whyNot = dual.whyNot = "will not work for this source and load";
        continue;
      }
      // X(1), X(2) the network's shunt and series reactances, X(3), X(4)
      // the dual network's.
      network = {true, "", {a.shuntAt, elementFromValue(n.v[1]), elementFromValue(n.v[0])}};
      dual = {true, "", {a.shuntAt, elementFromValue(n.v[3]), elementFromValue(n.v[2])}};
    } catch (const RuntimeFailure& e) {
      network.whyNot = dual.whyNot = std::string("cannot be solved: ") + e.what();
    }
  }
  return options;
}

DesignNetworks designNetworks(const DesignState& s, Single frequencyHz) {
  DesignNetworks n;
  n.outputEndR = s.loadR;
  n.outputEndX = -s.loadX;
  n.inputEndR = core::realPart(s.matchImpedanceMag, s.matchImpedanceAng);
  n.inputEndX = -core::imagPart(s.matchImpedanceMag, s.matchImpedanceAng);
  const Single omega = Single(2) * core::kPi * frequencyHz;
  n.output = circuitOptions(n.outputEndR, n.outputEndX, omega);
  n.input = circuitOptions(n.inputEndR, n.inputEndX, omega);
  return n;
}

Abcd circuitAbcd(const LCircuit& c, Side side, Single frequencyMhz) { return chainOf<Complex>(c, side, frequencyMhz); }

Single lineThetaAt(const LineCircuit& c, const LineSection& line, const LineDimensions& d, Single frequencyMhz) {
  const Single hz = core::hzFromMhz(frequencyMhz);
  return line.theta * (hz / c.designHz) * core::sqrt(permittivityAt(c.medium, d, hz) / d.eeff);
}

namespace {

// lineCircuitAbcd on the complex type C. Each line's electrical length at
// the frequency is its own figure, worked in single precision either way;
// a lossless line of Z0 and length t is [cos t, jZ0 sin t; j sin t / Z0,
// cos t], an open stub a shunt j tan(t) / Z0, a shorted one -j cot(t) / Z0.
template <class C>
twoport::BasicAbcd<C> lineChainOf(const LineCircuit& c, Side side, Single frequencyMhz) {
  using R = twoport::RealOf<C>;
  const C one{R(1), R(0)}, zero{R(0), R(0)};
  const auto line = [&](const LineSection& l, const LineDimensions& d) {
    const R t = widened<R>(lineThetaAt(c, l, d, frequencyMhz));
    const R z0 = widened<R>(l.z0);
    using std::cos, std::sin;
    const R cs = cos(t), sn = sin(t);
    return twoport::BasicAbcd<C>{C{cs, R(0)}, C{R(0), z0 * sn}, C{R(0), sn / z0}, C{cs, R(0)}};
  };
  const LineNetwork& n = c.network;
  const auto series = line(n.series, c.series);
  twoport::BasicAbcd<C> second;
  if (n.kind == LineNetworkKind::QuarterWave) {
    second = line(n.second, c.second);
  } else {
    const R t = widened<R>(lineThetaAt(c, n.second, c.second, frequencyMhz));
    const R z0 = widened<R>(n.second.z0);
    using std::cos, std::sin;
    const R cs = cos(t), sn = sin(t);
    const C y = n.kind == LineNetworkKind::OpenStub ? C{R(0), sn / (cs * z0)} : C{R(0), R(-1) * cs / (sn * z0)};
    second = twoport::BasicAbcd<C>{one, zero, y, one};
  }
  // From the 50-ohm end the signal meets the stub or quarter-wave section
  // first on the input side, the series line first on the output side.
  return side == Side::Input ? second * series : series * second;
}

// networkAbcd on the complex type C.
template <class C>
twoport::BasicAbcd<C> networkChainOf(const NetworkCircuit& c, Side side, Single frequencyMhz) {
  if (const auto* l = std::get_if<LCircuit>(&c)) return chainOf<C>(*l, side, frequencyMhz);
  return lineChainOf<C>(std::get<LineCircuit>(c), side, frequencyMhz);
}

// amplifierS on the complex type C.
template <class C>
twoport::BasicSMatrix<C> amplifierOf(const NetworkCircuit& input, const FrequencyPoint& point,
                                     const NetworkCircuit& output) {
  const auto in = twoport::sFromAbcd(networkChainOf<C>(input, Side::Input, point.frequency));
  const auto out = twoport::sFromAbcd(networkChainOf<C>(output, Side::Output, point.frequency));
  return twoport::cascade(twoport::cascade(in, twoport::sMatrixFromPolar<C>(polarSlots(point))), out);
}

}  // namespace

Abcd lineCircuitAbcd(const LineCircuit& c, Side side, Single frequencyMhz) {
  return lineChainOf<Complex>(c, side, frequencyMhz);
}

Abcd networkAbcd(const NetworkCircuit& c, Side side, Single frequencyMhz) {
  return networkChainOf<Complex>(c, side, frequencyMhz);
}

SMatrix deviceS(const FrequencyPoint& point) { return twoport::sMatrixFromPolar(polarSlots(point)); }

SMatrix amplifierS(const NetworkCircuit& input, const FrequencyPoint& point, const NetworkCircuit& output) {
  return amplifierOf<Complex>(input, point, output);
}

SMatrixD amplifierSInDouble(const NetworkCircuit& input, const FrequencyPoint& point, const NetworkCircuit& output) {
  return amplifierOf<ComplexD>(input, point, output);
}

ResponseRow responseAt(const FrequencyPoint& point, const NetworkCircuit& input, const NetworkCircuit& output,
                       const std::vector<NoisePoint>& noise) {
  ResponseRow row;
  row.frequencyMhz = point.frequency;
  if (const auto n = noiseAt(noise, point.frequency)) {
    row.nfDb = figure(
        [&] { return noiseFigureDb(*n, twoport::sFromAbcd(networkAbcd(input, Side::Input, point.frequency)).s22); });
  }
  SMatrix s;
  SMatrixD d;
  try {
    s = amplifierS(input, point, output);
    d = amplifierSInDouble(input, point, output);
  } catch (const RuntimeFailure& e) {
    Figure f;
    f.fault = e.what();
    row.gtDb = row.inRlDb = row.inVswr = row.outRlDb = row.outVswr = row.k = row.deltaMag = row.mu = f;
    return row;
  }
  // Each figure as worked in double and as worked in single, which gives
  // the reason where the first has no value.
  const auto both = [&](auto f) { return amplifierFigure([&] { return f(d); }, [&] { return f(s); }); };
  row.gtDb = both([](const auto& m) { return twoport::transducerGainDb(m); });
  row.inRlDb = both([](const auto& m) { return twoport::returnLossDb(m.s11); });
  row.inVswr = both([](const auto& m) { return twoport::vswr(m.s11); });
  row.outRlDb = both([](const auto& m) { return twoport::returnLossDb(m.s22); });
  row.outVswr = both([](const auto& m) { return twoport::vswr(m.s22); });
  row.k = both([](const auto& m) { return twoport::rollettK(m); });
  row.deltaMag = both([](const auto& m) { return twoport::deltaMagnitude(m); });
  row.mu = both([](const auto& m) { return twoport::muFactor(m); });
  row.conditional = row.mu.ok && row.mu.value <= Single(1);
  return row;
}

}  // namespace program
