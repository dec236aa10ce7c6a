// The amplifier as built, across frequency; the formulas are with the
// declarations.
#include "design/response.h"

#include <iterator>
#include <utility>

#include "core/frequency.h"
#include "core/polar.h"
#include "design/noise.h"

namespace program {

namespace {

using core::FailureKind;
using core::RuntimeFailure;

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

Abcd circuitAbcd(const LCircuit& c, Side side, Single frequencyMhz) {
  const Complex one{1, 0}, zero{0, 0};
  const Complex z{0, reactanceOhms(c.series, frequencyMhz)};
  // 1 / (jX) = -j / X; a shunt reactance of zero (a short) divides by zero.
  const Complex y{0, Single(-1) / reactanceOhms(c.shunt, frequencyMhz)};
  const Abcd series{one, z, zero, one};
  const Abcd shunt{one, zero, y, one};
  // The signal meets the 50-ohm end's element first on the input side and
  // the device end's element first on the output side.
  const bool shuntFirst = (side == Side::Input) == (c.shuntAt == ShuntAt::FiftyOhms);
  return shuntFirst ? shunt * series : series * shunt;
}

SMatrix deviceS(const FrequencyPoint& point) { return twoport::sMatrixFromPolar(polarSlots(point)); }

SMatrix amplifierS(const LCircuit& input, const FrequencyPoint& point, const LCircuit& output) {
  const SMatrix in = twoport::sFromAbcd(circuitAbcd(input, Side::Input, point.frequency));
  const SMatrix out = twoport::sFromAbcd(circuitAbcd(output, Side::Output, point.frequency));
  return twoport::cascade(twoport::cascade(in, deviceS(point)), out);
}

ResponseRow responseAt(const FrequencyPoint& point, const LCircuit& input, const LCircuit& output,
                       const std::vector<NoisePoint>& noise) {
  ResponseRow row;
  row.frequencyMhz = point.frequency;
  if (const auto n = noiseAt(noise, point.frequency)) {
    row.nfDb = figure(
        [&] { return noiseFigureDb(*n, twoport::sFromAbcd(circuitAbcd(input, Side::Input, point.frequency)).s22); });
  }
  SMatrix s;
  try {
    s = amplifierS(input, point, output);
  } catch (const RuntimeFailure& e) {
    Figure f;
    f.fault = e.what();
    row.gtDb = row.inRlDb = row.inVswr = row.outRlDb = row.outVswr = row.k = row.deltaMag = row.mu = f;
    return row;
  }
  row.gtDb = figure([&] { return twoport::transducerGainDb(s); });
  row.inRlDb = figure([&] { return twoport::returnLossDb(s.s11); });
  row.inVswr = figure([&] { return twoport::vswr(s.s11); });
  row.outRlDb = figure([&] { return twoport::returnLossDb(s.s22); });
  row.outVswr = figure([&] { return twoport::vswr(s.s22); });
  row.k = figure([&] { return twoport::rollettK(s); });
  row.deltaMag = figure([&] { return twoport::deltaMagnitude(s); });
  row.mu = figure([&] { return twoport::muFactor(s); });
  row.conditional = row.mu.ok && row.mu.value <= Single(1);
  return row;
}

}  // namespace program
