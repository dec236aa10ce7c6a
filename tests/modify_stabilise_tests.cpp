// The stabiliser: the resistances searched, the element arithmetic it shares
// with the parts menu, the noise of a device with resistors added, and the
// search itself, each checked against an independent double-precision
// computation written here from the textbook relations (and the closed forms
// of circuits simple enough to solve by hand), not against the program's own
// output.
#include <gtest/gtest.h>

#include "test_support.h"

#include <array>
#include <cmath>
#include <complex>
#include <cstring>
#include <string>
#include <vector>

#include "datafile/start_file.h"
#include "design/noise.h"
#include "design/response.h"
#include "modify/added_parts.h"
#include "modify/stabilise.h"

using core::Single;
using program::DataSet;
using program::FrequencyPoint;
using program::NoisePoint;
using program::PlacedResistor;
using program::ResistorPlace;
using program::StabiliserSearch;
using program::StabilisingNetwork;
using program::StabilityAim;

namespace {

using C = std::complex<double>;
using M = std::array<C, 4>;  // a 2x2 matrix: 11, 12, 21, 22
constexpr double kZ0 = 50;

// ------------------------------------------- an independent two-port algebra

M product(const M& a, const M& b) {
  return {a[0] * b[0] + a[1] * b[2], a[0] * b[1] + a[1] * b[3], a[2] * b[0] + a[3] * b[2], a[2] * b[1] + a[3] * b[3]};
}

M sOfAbcd(const M& m) {
  const C a = m[0], b = m[1], c = m[2], d = m[3];
  const C den = a + b / kZ0 + c * kZ0 + d;
  return {(a + b / kZ0 - c * kZ0 - d) / den, 2.0 * (a * d - b * c) / den, 2.0 / den, (-a + b / kZ0 - c * kZ0 + d) / den};
}

M abcdOfS(const M& s) {
  const C s11 = s[0], s12 = s[1], s21 = s[2], s22 = s[3];
  return {((1.0 + s11) * (1.0 - s22) + s12 * s21) / (2.0 * s21), kZ0 * ((1.0 + s11) * (1.0 + s22) - s12 * s21) / (2.0 * s21),
          ((1.0 - s11) * (1.0 - s22) - s12 * s21) / (2.0 * s21) / kZ0,
          ((1.0 - s11) * (1.0 + s22) + s12 * s21) / (2.0 * s21)};
}

// Y = (1 - S)(1 + S)^-1 / Z0 and back, by the 2x2 inverse.
M inverse(const M& m) {
  const C det = m[0] * m[3] - m[1] * m[2];
  return {m[3] / det, -m[1] / det, -m[2] / det, m[0] / det};
}
M yOfS(const M& s) {
  const M y = product({1.0 - s[0], -s[1], -s[2], 1.0 - s[3]}, inverse({1.0 + s[0], s[1], s[2], 1.0 + s[3]}));
  return {y[0] / kZ0, y[1] / kZ0, y[2] / kZ0, y[3] / kZ0};
}
M sOfY(const M& y) {
  const M n{y[0] * kZ0, y[1] * kZ0, y[2] * kZ0, y[3] * kZ0};
  return product({1.0 - n[0], -n[1], -n[2], 1.0 - n[3]}, inverse({1.0 + n[0], n[1], n[2], 1.0 + n[3]}));
}

M sOfPoint(const FrequencyPoint& p) {
  const auto v = [](Single m, Single a) { return std::polar<double>(m.value(), a.value()); };
  return {v(p.s11Mag, p.s11Ang), v(p.s12Mag, p.s12Ang), v(p.s21Mag, p.s21Ang), v(p.s22Mag, p.s22Ang)};
}

// The device with resistors, the input ones before it, the output ones after.
M withResistors(M s, const StabilisingNetwork& network) {
  for (const PlacedResistor& r : network) {
    const double R = r.ohms.value();
    switch (r.place) {
      case ResistorPlace::InputSeries:
        s = sOfAbcd(product({1, R, 0, 1}, abcdOfS(s)));
        break;
      case ResistorPlace::InputShunt:
        s = sOfAbcd(product({1, 0, 1 / R, 1}, abcdOfS(s)));
        break;
      case ResistorPlace::OutputSeries:
        s = sOfAbcd(product(abcdOfS(s), {1, R, 0, 1}));
        break;
      case ResistorPlace::OutputShunt:
        s = sOfAbcd(product(abcdOfS(s), {1, 0, 1 / R, 1}));
        break;
      case ResistorPlace::Feedback: {
        M y = yOfS(s);
        y = {y[0] + 1 / R, y[1] - 1 / R, y[2] - 1 / R, y[3] + 1 / R};
        s = sOfY(y);
        break;
      }
    }
  }
  return s;
}

// Edwards and Sinsky's mu and mu', Rollett's K, and the maximum gain (MAG
// where mu > 1, else MSG) as the textbooks write them.
double mu(const M& s) {
  const C delta = s[0] * s[3] - s[1] * s[2];
  return (1 - std::norm(s[0])) / (std::abs(s[3] - delta * std::conj(s[0])) + std::abs(s[1] * s[2]));
}
double muPrime(const M& s) {
  const C delta = s[0] * s[3] - s[1] * s[2];
  return (1 - std::norm(s[3])) / (std::abs(s[0] - delta * std::conj(s[3])) + std::abs(s[1] * s[2]));
}
double maxGainDb(const M& s) {
  const C delta = s[0] * s[3] - s[1] * s[2];
  const double k = (1 - std::norm(s[0]) - std::norm(s[3]) + std::norm(delta)) / (2 * std::abs(s[1] * s[2]));
  const double msg = std::abs(s[2]) / std::abs(s[1]);
  return 10 * std::log10(mu(s) > 1 ? msg * (k - std::sqrt(k * k - 1)) : msg);
}

// Available gain with the source reflection gs:
//   GA = |S21|^2 (1 - |gs|^2) / (|1 - S11 gs|^2 (1 - |Gout|^2)).
double availableGain(const M& s, C gs) {
  const C gout = s[3] + s[1] * s[2] * gs / (1.0 - s[0] * gs);
  return std::norm(s[2]) * (1 - std::norm(gs)) / (std::norm(1.0 - s[0] * gs) * (1 - std::norm(gout)));
}

DataSet readExample(const std::string& path) {
  const auto start = datafile::readStartFile(std::string(DESIGNER_SOURCE_DIR) + "/" + path);
  EXPECT_TRUE(start.data) << path;
  return start.data ? *start.data : DataSet{};
}

std::vector<const FrequencyPoint*> band(const DataSet& d, double lower, double upper) {
  std::vector<const FrequencyPoint*> out;
  for (int k = 1; Single(k) <= d.pointCount; ++k) {
    const double f = d.point(k).frequency.value();
    if (f >= lower && f <= upper) out.push_back(&d.point(k));
  }
  return out;
}

const FrequencyPoint& pointAt(const DataSet& d, double mhz) {
  for (int k = 1; Single(k) <= d.pointCount; ++k)
    if (d.point(k).frequency.value() == mhz) return d.point(k);
  ADD_FAILURE() << mhz << " MHz not in the data set";
  return d.point(1);
}

// ------------------------------------------------------ the E24 resistances

TEST(Stabiliser, TheE24ResistancesFrom1OhmTo10Kilohms) {
  const std::vector<Single>& r = program::stabiliserResistances();
  ASSERT_EQ(r.size(), 97u);
  constexpr int kE24[] = {10, 11, 12, 13, 15, 16, 18, 20, 22, 24, 27, 30, 33, 36, 39, 43, 47, 51, 56, 62, 68, 75, 82, 91};
  for (int decade = 0; decade < 4; ++decade) {
    for (int i = 0; i < 24; ++i) {
      // tenths x 10^(decade - 1): 1.0 ... 9.1, 10 ... 91, 100 ... 910, 1000 ... 9100
      const float want = decade == 0 ? static_cast<float>(kE24[i]) / 10 : static_cast<float>(kE24[i] * std::pow(10, decade - 1));
      EXPECT_EQ(r[static_cast<std::size_t>(decade * 24 + i)].value(), want) << decade << " " << i;
    }
  }
  EXPECT_EQ(r.back().value(), 10000.0f);
  // The E12 series of one decade and the value that opens the next.
  const auto e12 = program::standardValuesBetween(program::ValueSeries::E12, 10, 100);
  const std::vector<float> want12{10, 12, 15, 18, 22, 27, 33, 39, 47, 56, 68, 82, 100};
  ASSERT_EQ(e12.size(), want12.size());
  for (std::size_t i = 0; i < e12.size(); ++i) EXPECT_EQ(e12[i].value(), want12[i]);
  // Bounds that are not values of the series: those between them.
  const auto some = program::standardValuesBetween(program::ValueSeries::E24, 4.5f, 5.7f);
  ASSERT_EQ(some.size(), 3u);
  EXPECT_EQ(some[0].value(), 4.7f);
  EXPECT_EQ(some[2].value(), 5.6f);
}

// ------------------------------------------------ the element arithmetic

// The shunt resistor across the input, which the parts menu does not offer,
// is its arithmetic all the same: on a through connection its chain matrix,
// and each element in both value forms alike.
TEST(Stabiliser, ElementArithmeticInBothValueForms) {
  using program::CascadeElement;
  const twoport::PolarSet through{core::Polar{1, 0}, core::Polar{0, 0}, core::Polar{0, 0}, core::Polar{1, 0}};
  const std::array<std::complex<double>, 4> throughD{1.0, 0.0, 0.0, 1.0};
  const struct {
    CascadeElement kind;
    float r;
    float a, b, c, d;
  } cases[] = {
      {CascadeElement::InputSeries, 10, 1, 10, 0, 1},
      {CascadeElement::InputShunt, 200, 1, 0, 0.005f, 1},
      {CascadeElement::OutputSeries, 10, 1, 10, 0, 1},
      {CascadeElement::OutputShunt, 200, 1, 0, 0.005f, 1},
  };
  for (const auto& c : cases) {
    const twoport::RectSet single = program::addCascadeResistor(through, c.kind, Single(c.r));
    const auto dbl = program::addCascadeResistor(throughD, c.kind, static_cast<double>(c.r));
    const float want[4] = {c.a, c.b, c.c, c.d};
    for (std::size_t i = 0; i < 4; ++i) {
      EXPECT_EQ(single[i].re.value(), want[i]) << static_cast<int>(c.kind) << " slot " << i;
      EXPECT_NEAR(dbl[i].real(), want[i], 1e-9) << static_cast<int>(c.kind) << " slot " << i;
      EXPECT_EQ(dbl[i].imag(), 0.0);
    }
  }
  // The feedback conductance: 1/R on the diagonal, -1/R off it.
  std::array<std::complex<double>, 4> y{};
  program::addFeedbackConductance(y, 250.0);
  EXPECT_EQ(y[0], (std::complex<double>{0.004, 0}));
  EXPECT_EQ(y[1], (std::complex<double>{-0.004, 0}));
  EXPECT_EQ(y[2], (std::complex<double>{-0.004, 0}));
  EXPECT_EQ(y[3], (std::complex<double>{0.004, 0}));
}

// Each place of resistor on a real device, as the parts menu adds it in
// singles, against the cascade worked here in double.
TEST(Stabiliser, ResistorsAddedAsTheCascadeOfTheirTwoPorts) {
  const DataSet npn = readExample("examples/NPN.DAT");
  const FrequencyPoint& at500 = pointAt(npn, 500);
  const StabilisingNetwork cases[] = {
      {{ResistorPlace::InputSeries, 22}},   {{ResistorPlace::InputShunt, 150}},
      {{ResistorPlace::OutputSeries, 47}},  {{ResistorPlace::OutputShunt, 330}},
      {{ResistorPlace::Feedback, 1200}},    {{ResistorPlace::InputShunt, 110}, {ResistorPlace::OutputShunt, 240}},
      {{ResistorPlace::InputSeries, 2.2f}, {ResistorPlace::OutputSeries, 5.6f}},
  };
  for (const auto& network : cases) {
    DataSet d = npn;
    program::addStabilisingNetwork(d, network);
    const M want = withResistors(sOfPoint(at500), network);
    const M got = sOfPoint(pointAt(d, 500));
    for (std::size_t i = 0; i < 4; ++i)
      EXPECT_NEAR(std::abs(got[i] - want[i]), 0, 2e-6 * std::max(1.0, std::abs(want[i])))
          << program::networkShortText(network) << " S" << i;
    // Named among the additions, the input resistor first.
    ASSERT_EQ(d.additions.size(), network.size());
    EXPECT_NE(d.additions[0].find(network[0].place == ResistorPlace::Feedback ? "feedback" : "resistor"),
              std::string::npos);
  }
  // A point the parts menu cannot work (no transmission: no chain matrix)
  // faults, and the data set stays as it was.
  DataSet broken = npn;
  broken.points[3].s21Mag = 0;
  const DataSet before = broken;
  EXPECT_EQ(testing_support::failureOf([&] {
              program::addStabilisingNetwork(broken, {{ResistorPlace::InputSeries, 10}});
            }),
            core::FailureKind::DivisionByZero);
  EXPECT_EQ(std::memcmp(&broken.points, &before.points, sizeof before.points), 0);
  EXPECT_TRUE(broken.additions.empty());
}

// ------------------------------------------------------------------ noise

// A noiseless matched amplifier (S11 = S22 = S12 = 0, S21 = g) with one
// resistor, its noise figure from a 50-ohm source in closed form:
//   series R at the input         F = 1 + R / Rs
//   series R at the output        F = 1 + R / (Rs |g|^2)
//   shunt R across the output     F = 1 + Rs / (|g|^2 R)
//   feedback R (conductance Gf)   F = 1 + (Gf / Gs) |1 + m11 / m21|^2
//     with the nodal matrix of source, device and Gf: m11 = Gs + 1/Z0 + Gf,
//     m21 = -2 g / Z0 - Gf (the load's own noise is not the amplifier's);
// and, for the shunt R across the input, a device whose only noise is a
// series resistor R0 at its input (Fmin = 1, Gopt = 0, Rn = R0):
//   F = (Rth + R0) (Rs + R)^2 / (Rs R^2),  Rth = Rs R / (Rs + R).
// A noiseless device with that shunt resistor alone has no noise
// parameters (no noise voltage: its noise figure falls without end as the
// source's resistance does), and is refused.
TEST(StabiliserNoise, NoiselessAmplifierWithAResistor) {
  const double g = 3, rs = 50;
  const FrequencyPoint amp{1000, 0, 0, 0, 0, 3, 0, 0, 0};
  const NoisePoint noiseless{1000, 0, 0, 0, 0};
  const double gs = 1 / rs, gf = 1 / 500.0;
  const double m11 = gs + 1 / kZ0 + gf, m21 = -2 * g / kZ0 - gf;
  const struct {
    PlacedResistor r;
    double f;
  } cases[] = {
      {{ResistorPlace::InputSeries, 30}, 1 + 30 / rs},
      {{ResistorPlace::OutputSeries, 20}, 1 + 20 / (rs * g * g)},
      {{ResistorPlace::OutputShunt, 200}, 1 + rs / (g * g * 200)},
      {{ResistorPlace::Feedback, 500}, 1 + gf / gs * std::pow(1 + m11 / m21, 2)},
  };
  for (const auto& c : cases) {
    const NoisePoint n = program::noiseWithNetwork(amp, noiseless, {c.r});
    EXPECT_NEAR(program::noiseFigureDb(n, {0, 0}).value(), 10 * std::log10(c.f), 2e-5) << static_cast<int>(c.r.place);
  }
  // The series resistor from any source: F = 1 + R / Re(Zs).
  const NoisePoint series = program::noiseWithNetwork(amp, noiseless, {{ResistorPlace::InputSeries, 30}});
  const C gamma = std::polar(0.4, 0.7);
  const C zs = kZ0 * (1.0 + gamma) / (1.0 - gamma);
  const twoport::Complex gammaS{Single(static_cast<float>(gamma.real())), Single(static_cast<float>(gamma.imag()))};
  EXPECT_NEAR(program::noiseFigureDb(series, gammaS).value(), 10 * std::log10(1 + 30 / zs.real()), 2e-5);

  const NoisePoint seriesR0{1000, 0, 1, 0, 20};
  const double r = 150, r0 = 20, rth = rs * r / (rs + r);
  const NoisePoint withShunt = program::noiseWithNetwork(amp, seriesR0, {{ResistorPlace::InputShunt, Single(150)}});
  EXPECT_NEAR(program::noiseFigureDb(withShunt, {0, 0}).value(),
              10 * std::log10((rth + r0) * std::pow(rs + r, 2) / (rs * r * r)), 2e-5);
  EXPECT_EQ(testing_support::failureOf(
                [&] { program::noiseWithNetwork(amp, noiseless, {{ResistorPlace::InputShunt, 150}}); }),
            core::FailureKind::Overflow);
}

// A matched attenuator of loss L at 290 K: its noise figure is its loss from
// any source, F = 1 / GA, so Fmin = L at Gopt = 0 and, from
// F - Fmin = 4 (Rn / Z0) |Gs|^2 / (1 - |Gs|^2) worked out of GA,
// Rn = Z0 (L - 1/L) / 4. With resistors added it stays a passive network at
// 290 K, whose noise figure is again 1 / GA, from every source.
TEST(StabiliserNoise, AnAttenuatorsNoiseFigureIsItsLoss) {
  for (const double lossDb : {3.0, 10.0}) {
    SCOPED_TRACE(lossDb);
    const double l = std::pow(10, lossDb / 10);
    const float a = static_cast<float>(1 / std::sqrt(l));
    const FrequencyPoint pad{2000, 0, 0, a, 0, a, 0, 0, 0};
    const NoisePoint padNoise{2000, Single(static_cast<float>(lossDb)), 0, 0,
                              Single(static_cast<float>(kZ0 * (l - 1 / l) / 4))};
    // Alone: its noise parameters come back through the correlation matrix.
    const NoisePoint same = program::noiseWithNetwork(pad, padNoise, {});
    EXPECT_NEAR(same.fminDb.value(), lossDb, 1e-5);
    EXPECT_NEAR(same.gammaOptMag.value(), 0, 1e-6);
    EXPECT_NEAR(same.rnOhms.value(), kZ0 * (l - 1 / l) / 4, 1e-4);
    const StabilisingNetwork networks[] = {
        {{ResistorPlace::InputSeries, 33}},  {{ResistorPlace::InputShunt, 68}},
        {{ResistorPlace::OutputSeries, 12}}, {{ResistorPlace::OutputShunt, 220}},
        {{ResistorPlace::Feedback, 390}},    {{ResistorPlace::InputShunt, 100}, {ResistorPlace::OutputSeries, 27}},
    };
    for (const auto& network : networks) {
      const NoisePoint n = program::noiseWithNetwork(pad, padNoise, network);
      const M s = withResistors(sOfPoint(pad), network);
      for (const C gs : {C{0, 0}, std::polar(0.5, -1.0), std::polar(0.3, 2.5)}) {
        const twoport::Complex g{Single(static_cast<float>(gs.real())), Single(static_cast<float>(gs.imag()))};
        EXPECT_NEAR(program::noiseFigureDb(n, g).value(), -10 * std::log10(availableGain(s, gs)), 1e-4)
            << program::networkShortText(network) << " from " << gs;
      }
    }
  }
}

// ------------------------------------------------------------- the search

struct Best {
  double gainDb = -INFINITY;   // of those reaching the aim
  double least = -INFINITY;    // the highest least mu or mu' of all
  // Of those reaching the aim with the best gain (to 1e-4 dB) and the
  // fewest resistors, the highest least mu or mu': where K < 1 remains at
  // the design frequency the gain is the MSG, which no resistor at a port
  // changes, and the parts and the margin decide.
  double leastAtBestGain = -INFINITY;
};

// Every network of the search space worked here, straightforwardly.
Best bruteForce(const DataSet& d, const StabilityAim& aim) {
  const auto points = band(d, aim.lowerMhz.value(), aim.upperMhz.value());
  std::vector<M> bandS;
  for (const auto* p : points) bandS.push_back(sOfPoint(*p));
  const M design = sOfPoint(pointAt(d, aim.designMhz.value()));
  const auto& values = program::stabiliserResistances();
  const ResistorPlace places[] = {ResistorPlace::InputSeries, ResistorPlace::InputShunt, ResistorPlace::OutputSeries,
                                  ResistorPlace::OutputShunt, ResistorPlace::Feedback};
  std::vector<StabilisingNetwork> networks;
  for (const auto place : places)
    for (const Single r : values) networks.push_back({{place, r}});
  for (int i = 0; i < 2; ++i)
    for (int o = 2; o < 4; ++o)
      for (const Single ri : values)
        for (const Single ro : values) networks.push_back({{places[i], ri}, {places[o], ro}});
  EXPECT_EQ(networks.size(), 38121u);
  Best best;
  struct Reaching {
    double gain, least;
    std::size_t parts;
  };
  std::vector<Reaching> reaching;
  for (const auto& n : networks) {
    double least = INFINITY;
    for (const M& s : bandS) {
      const M t = withResistors(s, n);
      least = std::min({least, mu(t), muPrime(t)});
      if (std::isnan(least)) break;
    }
    if (std::isnan(least)) continue;
    best.least = std::max(best.least, least);
    if (least > aim.margin.value()) {
      reaching.push_back({maxGainDb(withResistors(design, n)), least, n.size()});
      best.gainDb = std::max(best.gainDb, reaching.back().gain);
    }
  }
  std::size_t fewest = 2;
  for (const auto& r : reaching)
    if (r.gain >= best.gainDb - 1e-4) fewest = std::min(fewest, r.parts);
  for (const auto& r : reaching)
    if (r.gain >= best.gainDb - 1e-4 && r.parts == fewest) best.leastAtBestGain = std::max(best.leastAtBestGain, r.least);
  return best;
}

struct SearchCase {
  const char* file;
  float lower, upper, design, margin;
  StabiliserSearch::Outcome outcome;
};

// The sample data sets and made-up devices of the usual kinds (a SiGe HBT
// and a GaAs pHEMT with noise parameters: tests/stabilise/make_fixtures.py),
// over their whole band and over part of it (the bipolar's gain counted
// below its band); the FET and the HBT at the top
// of their bands, where they are stable already; a device with a negative
// input resistance that the search holds above a margin of 1.7 over its
// unstable stretch, but not over its whole band.
constexpr SearchCase kSearchCases[] = {
    {"examples/NPN.DAT", 100, 2000, 1000, 1.05f, StabiliserSearch::Outcome::Reached},
    {"examples/NPN5MA.ts", 100, 2000, 1000, 1.05f, StabiliserSearch::Outcome::Reached},
    // The gain counted below the band, where K < 1 may remain: MSG there.
    {"examples/NPN.DAT", 1000, 2000, 200, 1.05f, StabiliserSearch::Outcome::Reached},
    {"examples/FET.s2p", 2000, 12000, 8000, 1.05f, StabiliserSearch::Outcome::Reached},
    {"examples/FET.s2p", 11000, 12000, 11000, 1.05f, StabiliserSearch::Outcome::AlreadyStable},
    {"tests/stabilise/HBT.s2p", 3500, 12000, 6000, 1.05f, StabiliserSearch::Outcome::AlreadyStable},
    {"tests/stabilise/HBT.s2p", 100, 12000, 2400, 1.05f, StabiliserSearch::Outcome::Reached},
    {"tests/stabilise/HBT.s2p", 500, 6000, 2400, 1.2f, StabiliserSearch::Outcome::Reached},
    {"tests/stabilise/PHEMT.s2p", 1000, 18000, 10000, 1.1f, StabiliserSearch::Outcome::Reached},
    {"tests/stabilise/WILD.s2p", 2200, 3800, 3000, 1.7f, StabiliserSearch::Outcome::Reached},
    {"tests/stabilise/WILD.s2p", 1000, 5000, 3000, 1.7f, StabiliserSearch::Outcome::NotReached},
};

TEST(Stabiliser, TheBestRowIsTheBestOfTheWholeSearchSpace) {
  for (const auto& c : kSearchCases) {
    SCOPED_TRACE(std::string(c.file) + " " + std::to_string(c.lower) + "-" + std::to_string(c.upper));
    const DataSet d = readExample(c.file);
    const StabilityAim aim{c.lower, c.upper, c.design, c.margin};
    ASSERT_FALSE(program::stabilityAimRefusal(d, aim));
    const StabiliserSearch search = program::searchStabilisers(d, aim);
    ASSERT_EQ(search.outcome, c.outcome);
    EXPECT_EQ(search.candidates, c.outcome == StabiliserSearch::Outcome::AlreadyStable ? 0u : 38121u);

    // The device alone, worked here.
    double deviceLeast = INFINITY;
    for (const auto* p : band(d, c.lower, c.upper)) deviceLeast = std::min({deviceLeast, mu(sOfPoint(*p)), muPrime(sOfPoint(*p))});
    EXPECT_NEAR(search.device.band.least(), deviceLeast, 1e-9);
    if (c.outcome == StabiliserSearch::Outcome::AlreadyStable) {
      EXPECT_GT(deviceLeast, c.margin);
      EXPECT_TRUE(search.rows.empty());
      continue;
    }
    EXPECT_LE(deviceLeast, c.margin);
    ASSERT_FALSE(search.rows.empty());
    const Best best = bruteForce(d, aim);
    const auto& top = search.rows.front();
    // The best row, added to the data set, recomputed here at every
    // frequency of the band.
    DataSet stabilised = d;
    program::addStabilisingNetwork(stabilised, top.network);
    double least = INFINITY;
    for (const auto* p : band(stabilised, c.lower, c.upper)) least = std::min({least, mu(sOfPoint(*p)), muPrime(sOfPoint(*p))});
    EXPECT_NEAR(top.figures.band.least(), least, 1e-9);
    if (c.outcome == StabiliserSearch::Outcome::Reached) {
      EXPECT_GT(least, c.margin);
      EXPECT_NEAR(maxGainDb(sOfPoint(pointAt(stabilised, c.design))), best.gainDb, 2e-4);
      EXPECT_NEAR(top.figures.gain.db, best.gainDb, 2e-4);
      EXPECT_NEAR(least, best.leastAtBestGain, 1e-4);
      // MAG where the stabilised device is unconditionally stable at the
      // design frequency, MSG where it is not.
      EXPECT_EQ(top.figures.gain.stable, mu(sOfPoint(pointAt(stabilised, c.design))) > 1);
      // By falling gain; the same gain, by rising count of resistors, then
      // falling least mu or mu'.
      for (std::size_t i = 1; i < search.rows.size(); ++i) {
        const auto& a = search.rows[i - 1];
        const auto& b = search.rows[i];
        EXPECT_GT(b.figures.band.least(), c.margin);
        EXPECT_LE(b.figures.gain.db, a.figures.gain.db + 1e-4);
        if (b.figures.gain.db > a.figures.gain.db - 1e-4) {
          EXPECT_GE(b.network.size(), a.network.size());
          if (b.network.size() == a.network.size()) {
            EXPECT_LE(b.figures.band.least(), a.figures.band.least());
          }
        }
      }
    } else {
      EXPECT_LE(least, c.margin);
      EXPECT_NEAR(least, best.least, 2e-4);
      EXPECT_TRUE(std::isinf(best.gainDb));
    }
    // Noise: kept where the data set has it, at the frequencies it covers.
    if (!d.noise.empty()) {
      EXPECT_FALSE(stabilised.noise.empty());
      EXPECT_TRUE(top.figures.fminDb.has_value());
    }
  }
}

TEST(Stabiliser, BadAimsAreRefusedWithTheirReason) {
  const DataSet npn = readExample("examples/NPN.DAT");
  const struct {
    StabilityAim aim;
    const char* words;
  } cases[] = {
      {{50, 2000, 1000, 1.05f}, "reaches beyond the data set"},
      {{100, 3000, 1000, 1.05f}, "reaches beyond the data set"},
      {{2000, 100, 1000, 1.05f}, "lies above its upper"},
      {{1010, 1190, 1000, 1.05f}, "No frequency of the data set lies from 1010 to 1190 MHz"},
      {{100, 2000, 1050, 1.05f}, "the nearest are 1000 and 1200 MHz"},
      {{100, 2000, 2500, 1.05f}, "the nearest is 2000 MHz"},
      {{100, 2000, 1000, 0.99f}, "A margin below 1 is refused"},
  };
  for (const auto& c : cases) {
    const auto why = program::stabilityAimRefusal(npn, c.aim);
    ASSERT_TRUE(why) << c.words;
    EXPECT_NE(why->find(c.words), std::string::npos) << *why;
    // Every line of the message fits the screen.
    std::size_t start = 0;
    for (std::size_t end; start <= why->size(); start = end + 1) {
      end = std::min(why->find('\n', start), why->size());
      EXPECT_LT(end - start, 80u) << *why;
    }
  }
  EXPECT_FALSE(program::stabilityAimRefusal(npn, {100, 2000, 1000, 1}));
  EXPECT_FALSE(program::stabilityAimRefusal(npn, {1000, 1000, 1000, 1.05f}));
  DataSet empty = npn;
  empty.pointCount = 0.5f;
  EXPECT_NE(program::stabilityAimRefusal(empty, {100, 2000, 1000, 1.05f})->find("no frequency point"),
            std::string::npos);
  DataSet y = npn;
  y.holds = program::SlotContent::Y;
  EXPECT_NE(program::stabilityAimRefusal(y, {100, 2000, 1000, 1.05f})->find("YtoS"), std::string::npos);
}

}  // namespace
