// Noise figure, noise circles, the interpolation of noise parameters and the
// available gain in the source plane, checked against devices solved by
// hand, a double-precision computation of the textbook relations, and
// Pozar's low-noise design example reproduced to its printed digits.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <complex>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "design/noise.h"
#include "design/response.h"
#include "design/response_screens.h"
#include "key_queue.h"
#include "pc/keys.h"
#include "shell/flow.h"
#include "test_support.h"

using core::Single;
using namespace program;
using cd = std::complex<double>;
using testing_support::expectThreeFigures;
using testing_support::failureOf;

namespace {

constexpr double kDegree = 3.14159265358979 / 180;

Complex polarDeg(double mag, double deg) {
  return {static_cast<float>(mag * std::cos(deg * kDegree)), static_cast<float>(mag * std::sin(deg * kDegree))};
}
cd toCd(Complex c) { return {c.re.value(), c.im.value()}; }
double degreesOf(Complex c) { return std::arg(toCd(c)) / kDegree; }

NoisePoint noisePoint(float mhz, double fminDb, double optMag, double optDeg, float rn) {
  return {mhz, static_cast<float>(fminDb), static_cast<float>(optMag), static_cast<float>(optDeg * kDegree), rn};
}

// Pozar, Microwave Engineering, the low-noise amplifier example: a GaAs FET at
// 4 GHz, S11 = 0.6 at -60, S21 = 1.9 at 81, S12 = 0.05 at 26, S22 = 0.5 at
// -60 degrees; Fmin = 1.6 dB, Gopt = 0.62 at 100 degrees, Rn = 20 ohms.
SMatrix pozarFet() { return {polarDeg(0.6, -60), polarDeg(0.05, 26), polarDeg(1.9, 81), polarDeg(0.5, -60)}; }
NoisePoint pozarNoise() { return noisePoint(4000, 1.6, 0.62, 100, 20); }

// The example device of the classic flow: 0.5 at -60, 0.6 at -30, 0.05 at
// 40, 4 at 100 degrees; its Gmag is 14.87907 dB with the source
// 56.55083 ohms at 49.1413 degrees.
SMatrix exampleDevice() { return {polarDeg(0.5, -60), polarDeg(0.05, 40), polarDeg(4, 100), polarDeg(0.6, -30)}; }

// A unilateral device with a matched input: GA = 4 (1 - |Gs|^2) / 0.75.
SMatrix unilateralDevice() { return {{0, 0}, {0, 0}, {2, 0}, {0.5f, 0}}; }

TEST(NoiseFigure, SolvedByHand) {
  struct Case {
    const char* what;
    NoisePoint noise;
    Complex gammaS;
    double expectedDb;
  } cases[] = {
      // At Gopt the device reaches Fmin.
      {"at Gopt", pozarNoise(), polarDeg(0.62, 100), 1.6},
      // Gopt = 0, Rn = Z0, F = 1 + 4 (0.25) / 0.75 = 7/3.
      {"Gopt 0, Gs 0.5", noisePoint(1000, 0, 0, 0, 50), {0.5f, 0}, 10 * std::log10(7.0 / 3)},
      // Gopt = 0, Rn = Z0/2, F = 10^0.3 + 2 (0.36) / 0.64.
      {"Gopt 0, Gs j0.6", noisePoint(1000, 3, 0, 0, 25), {0, 0.6f}, 10 * std::log10(std::pow(10, 0.3) + 1.125)},
      // 1 + Gopt = 0.5: the same distance costs four times as much.
      {"Gopt -0.5, Gs 0", noisePoint(1000, 0, 0.5, 180, 50), {0, 0}, 10 * std::log10(1 + 4 * 0.25 / 0.25)},
  };
  for (const auto& c : cases) EXPECT_NEAR(noiseFigureDb(c.noise, c.gammaS).value(), c.expectedDb, 2e-5) << c.what;
}

TEST(NoiseFigure, PozarSourceLiesOnTheTwoDecibelCircle) {
  // The example picks Gs = 0.53 at 75 degrees on the 2.0 dB circle.
  const Single f = noiseFigureDb(pozarNoise(), polarDeg(0.53, 75));
  EXPECT_NEAR(f.value(), 2.0, 0.05);
  EXPECT_NEAR(f.value(), 1.98118, 1e-4);  // 1.445440 + 0.132600, worked by hand
}

TEST(NoiseFigure, ASourceOnTheRimDividesByZero) {
  EXPECT_EQ(failureOf([] { noiseFigureDb(pozarNoise(), {1, 0}); }), core::FailureKind::DivisionByZero);
}

TEST(NoiseCircles, PozarTwoDecibelCircleToItsPrintedDigits) {
  // The book works with F = 1.58 and Fmin = 1.445 as ratios and prints
  // N = 0.0986, C_F = 0.56 at 100 degrees, R_F = 0.24.
  NoisePoint noise = pozarNoise();
  noise.fminDb = static_cast<float>(10 * std::log10(1.445));
  const Circle c = noiseCircle(noise, static_cast<float>(10 * std::log10(1.58)));
  const double centreMag = std::abs(toCd(c.centre));
  expectThreeFigures(0.62 / centreMag - 1, 0.0986, "N = |Gopt| / |C_F| - 1");
  EXPECT_NEAR(centreMag, 0.56, 0.005);
  EXPECT_NEAR(degreesOf(c.centre), 100, 0.0005);
  EXPECT_NEAR(c.radius.value(), 0.24, 0.005);
}

TEST(NoiseCircles, SolvedByHand) {
  // Gopt = 0, Rn = Z0, F = 7/3: N = (4/3) / 4 = 1/3, radius sqrt(N / (N + 1)) = 0.5.
  const Circle c = noiseCircle(noisePoint(1000, 0, 0, 0, 50), static_cast<float>(10 * std::log10(7.0 / 3)));
  EXPECT_NEAR(std::abs(toCd(c.centre)), 0, 1e-7);
  EXPECT_NEAR(c.radius.value(), 0.5, 1e-5);
  // At F = Fmin the circle is the point Gopt.
  const Circle at = noiseCircle(pozarNoise(), 1.6f);
  EXPECT_NEAR(std::abs(toCd(at.centre) - toCd(polarDeg(0.62, 100))), 0, 1e-6);
  EXPECT_EQ(at.radius.value(), 0);
}

TEST(NoiseCircles, EverySourceOnACircleHasItsNoiseFigure) {
  const NoisePoint noises[] = {pozarNoise(), noisePoint(1000, 0.4, 0.8, -35, 7), noisePoint(1000, 2.5, 0.1, 170, 60)};
  for (const NoisePoint& n : noises) {
    for (float offset : {0.25f, 0.5f, 1.0f, 2.0f}) {
      const Single fDb = n.fminDb + Single(offset);
      const Circle c = noiseCircle(n, fDb);
      for (int k = 0; k < 8; ++k) {
        const Complex gs = c.centre + Complex{c.radius * core::cos(Single(k) * 0.785398f),
                                               c.radius * core::sin(Single(k) * 0.785398f)};
        EXPECT_NEAR(noiseFigureDb(n, gs).value(), fDb.value(), 2e-4) << n.fminDb << " +" << offset << " point " << k;
      }
    }
  }
}

TEST(NoiseInterpolation, BetweenTheTwoNearestFrequencies) {
  const std::vector<NoisePoint> table = {
      noisePoint(2000, 0.5, 0.8, 100, 20),
      noisePoint(4000, 0.9, 0.6, 140, 10),
      noisePoint(6000, 1.3, 0.5, 170, 8),
      noisePoint(8000, 1.5, 0.4, -170, 6),
  };
  struct Case {
    float mhz;
    double fminDb, optMag, optDeg, rn;
    std::size_t lower, upper;
  } cases[] = {
      {3000, 0.7, 0.7, 120, 15, 0, 1},       // half way
      {2500, 0.6, 0.75, 110, 17.5, 0, 1},    // a quarter of the way
      {4000, 0.9, 0.6, 140, 10, 1, 1},       // a frequency of the table: its own point
      {2000, 0.5, 0.8, 100, 20, 0, 0},       // the ends of the band are in it
      {8000, 1.5, 0.4, -170, 6, 3, 3},
      // 170 to -170 degrees turns 20 degrees through 180, not 340 through 0.
      {7000, 1.4, 0.45, 180, 7, 2, 3},
      {7500, 1.45, 0.425, -175, 6.5, 2, 3},
  };
  for (const auto& c : cases) {
    const auto p = noiseAt(table, c.mhz);
    ASSERT_TRUE(p) << c.mhz;
    EXPECT_EQ(p->frequency.value(), c.mhz);
    EXPECT_NEAR(p->fminDb.value(), c.fminDb, 1e-6) << c.mhz;
    EXPECT_NEAR(p->gammaOptMag.value(), c.optMag, 1e-6) << c.mhz;
    // Angles compared on the circle: 180 and -180 degrees are one direction.
    EXPECT_NEAR(std::remainder(p->gammaOptAng.value() / kDegree - c.optDeg, 360), 0, 2e-4) << c.mhz;
    EXPECT_LE(std::fabs(p->gammaOptAng.value()), 3.1415927f) << c.mhz;
    EXPECT_NEAR(p->rnOhms.value(), c.rn, 1e-5) << c.mhz;
    const auto at = noiseNeighbours(table, c.mhz);
    ASSERT_TRUE(at);
    EXPECT_EQ(at->lower, c.lower) << c.mhz;
    EXPECT_EQ(at->upper, c.upper) << c.mhz;
  }
  // A point of the table comes back exactly.
  EXPECT_EQ(noiseAt(table, 6000)->gammaOptAng.bits(), table[2].gammaOptAng.bits());
}

TEST(NoiseInterpolation, NothingOutsideTheBand) {
  const std::vector<NoisePoint> table = {noisePoint(2000, 0.5, 0.8, 100, 20), noisePoint(4000, 0.9, 0.6, 140, 10)};
  EXPECT_FALSE(noiseAt(table, 1999.9f));
  EXPECT_FALSE(noiseAt(table, 4000.1f));
  EXPECT_FALSE(noiseAt({}, 3000));
  const std::vector<NoisePoint> one = {noisePoint(2000, 0.5, 0.8, 100, 20)};
  EXPECT_TRUE(noiseAt(one, 2000));
  EXPECT_FALSE(noiseAt(one, 2001));
  EXPECT_FALSE(noiseNeighbours(table, 5000));
}

TEST(AvailableGain, SolvedByHand) {
  const SMatrix s = unilateralDevice();
  // GA = 4 (1 - |Gs|^2) / 0.75
  EXPECT_NEAR(availableGain(s, {0, 0}).value(), 16.0 / 3, 1e-5);
  EXPECT_NEAR(availableGain(s, {0, 0.5f}).value(), 4.0, 1e-5);
  // GA = 4 lies at |Gs| = 0.5 around the centre of the chart.
  const auto c = availableGainCircle(s, 4);
  ASSERT_TRUE(c);
  EXPECT_NEAR(std::abs(toCd(c->centre)), 0, 1e-7);
  EXPECT_NEAR(c->radius.value(), 0.5, 1e-6);
  // Above the maximum 16/3 no source gives the gain.
  EXPECT_FALSE(availableGainCircle(s, 6));
  // A unilateral device's Gout is S22 whatever the source.
  EXPECT_EQ(outputReflectionOf(s, {0.3f, -0.4f}), s.s22);
  EXPECT_EQ(inputReflectionOf(s, {0.3f, -0.4f}), s.s11);
}

TEST(AvailableGain, ReachesGmagAtTheClassicConjugateMatch) {
  // The classic flow prints Gmag = 14.87907 dB with the source 56.55083 ohms
  // at 49.1413 degrees for the example device.
  const cd zs = std::polar(56.55083 / 50, 49.1413 * kDegree);
  const cd gms = (zs - 1.0) / (zs + 1.0);
  const SMatrix s = exampleDevice();
  const Complex g{static_cast<float>(gms.real()), static_cast<float>(gms.imag())};
  EXPECT_NEAR(10 * std::log10(availableGain(s, g).value()), 14.87907, 2e-3);
  // The circle of a gain just below Gmag is a small one around that source.
  const auto c = availableGainCircle(s, core::dbToPower(14.87f));
  ASSERT_TRUE(c);
  EXPECT_NEAR(std::abs(toCd(c->centre) - gms), 0, 2e-3);
  EXPECT_LT(c->radius.value(), 0.05f);
  EXPECT_FALSE(availableGainCircle(s, core::dbToPower(15)));
}

// The textbook available-gain circle in double precision, K computed as such.
struct TextbookCircle {
  cd centre;
  double radius;
};
TextbookCircle textbookCircle(const SMatrix& m, double gain) {
  const cd s11 = toCd(m.s11), s12 = toCd(m.s12), s21 = toCd(m.s21), s22 = toCd(m.s22);
  const cd delta = s11 * s22 - s12 * s21;
  const double k = (1 - std::norm(s11) - std::norm(s22) + std::norm(delta)) / (2 * std::abs(s12 * s21));
  const cd c1 = s11 - delta * std::conj(s22);
  const double ga = gain / std::norm(s21), loop = std::abs(s12 * s21);
  const double d = 1 + ga * (std::norm(s11) - std::norm(delta));
  return {ga * std::conj(c1) / d, std::sqrt(1 - 2 * k * loop * ga + loop * loop * ga * ga) / std::fabs(d)};
}

TEST(AvailableGain, CirclesAgreeWithTheTextbookAndHoldTheirGain) {
  struct Case {
    const char* what;
    SMatrix s;
    double gainDb;
  } cases[] = {
      {"Pozar FET, 6 dB", pozarFet(), 6},
      {"Pozar FET, 8 dB", pozarFet(), 8},
      {"example, 12 dB", exampleDevice(), 12},
      {"example, 14 dB", exampleDevice(), 14},
      // K < 1: conditionally stable, circles for any gain
      {"conditional, 15 dB", {polarDeg(0.9, -150), polarDeg(0.1, 30), polarDeg(5, 60), polarDeg(0.8, -40)}, 15},
  };
  for (const auto& c : cases) {
    const Single gain = core::dbToPower(static_cast<float>(c.gainDb));
    const auto circle = availableGainCircle(c.s, gain);
    ASSERT_TRUE(circle) << c.what;
    const TextbookCircle t = textbookCircle(c.s, gain.value());
    EXPECT_NEAR(std::abs(toCd(circle->centre) - t.centre), 0, 2e-5 * std::max(1.0, std::abs(t.centre))) << c.what;
    EXPECT_NEAR(circle->radius.value(), t.radius, 2e-5 * std::max(1.0, t.radius)) << c.what;
    // Every source on the circle inside the chart has that available gain.
    for (int k = 0; k < 12; ++k) {
      const Complex gs = circle->centre + Complex{circle->radius * core::cos(Single(k) * 0.5235988f),
                                                   circle->radius * core::sin(Single(k) * 0.5235988f)};
      if (twoport::norm(gs) >= Single(1)) continue;
      EXPECT_NEAR(10 * std::log10(availableGain(c.s, gs).value()), c.gainDb, 2e-3) << c.what << " " << k;
    }
  }
}

TEST(TransducerGain, EqualsTheAvailableGainWithTheOutputConjugatelyMatched) {
  const SMatrix devices[] = {pozarFet(), exampleDevice()};
  const Complex sources[] = {{0, 0}, polarDeg(0.53, 75), polarDeg(0.3, -120), polarDeg(0.6, 10)};
  for (const SMatrix& s : devices)
    for (Complex gs : sources) {
      const Complex gl = twoport::conj(outputReflectionOf(s, gs));
      EXPECT_NEAR(transducerGain(s, gs, gl).value(), availableGain(s, gs).value(),
                  2e-6 * availableGain(s, gs).value());
    }
}

TEST(TransducerGain, PozarUnilateralDesign) {
  // With S12 taken as 0 the book adds GS = 1.7 dB (Gs = 0.53 at 75), G0 =
  // 5.58 dB and GL = 1.25 dB (GL = conj(S22)) to GT = 8.53 dB; unrounded the
  // three make 8.519 dB.
  SMatrix s = pozarFet();
  s.s12 = {0, 0};
  const double gt = 10 * std::log10(transducerGain(s, polarDeg(0.53, 75), twoport::conj(s.s22)).value());
  EXPECT_NEAR(gt, 8.519, 5e-4);
  EXPECT_NEAR(gt - 5.58 - 1.25, 1.7, 0.05);
  EXPECT_NEAR(gt, 8.53, 0.015);
}

TEST(InputVswr, FromTheMismatchAtTheInput) {
  struct Case {
    Complex gin, gs;
    double vswr;
  } cases[] = {
      {{0.3f, -0.4f}, {0.3f, 0.4f}, 1},  // Gs = conj(Gin): matched
      {{0.5f, 0}, {0, 0}, 3},             // a 50-ohm source on Gin = 0.5
      {{0, 0}, {-0.5f, 0}, 3},            // a matched input on a 16.7-ohm source
  };
  for (const auto& c : cases) EXPECT_NEAR(inputVswr(c.gin, c.gs).value(), c.vswr, 1e-5);
}

TEST(StabilityCircles, WhichSideIsUnstable) {
  struct Case {
    float centre, radius, otherPort;
    bool unstableInside;
  } cases[] = {
      {6.06f, 4.67f, 0.6f, true},    // the chart centre outside, stable: the inside is unstable
      {0.3f, 1.2f, 0.6f, false},     // the chart centre inside and stable: the outside is unstable
      {0.3f, 1.2f, 1.1f, true},      // the chart centre inside but unstable (|S22| > 1)
      {2.0f, 0.5f, 1.1f, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(unstableInside(c.centre, c.radius, c.otherPort), c.unstableInside) << c.centre << " " << c.radius;
}

// The low-noise flow on a virtual PC of its own, keys typed in advance, the
// printer in a temporary file, without the window runtime (menu words typed).
struct Flow {
  Flow()
      : dir(std::filesystem::temp_directory_path() / ("design_noise_tests" + std::to_string(::getpid()))),
        machine(config(dir)),
        p(machine) {
    machine.setHost(&keys);
    p.referenceImpedance = 50;
    p.chart = {12, 0.55f, 1, 319, 240};
  }
  ~Flow() {
    machine.setHost(nullptr);
    std::filesystem::remove_all(dir);
  }
  static pc::MachineConfig config(const std::filesystem::path& dir) {
    std::filesystem::create_directories(dir);
    pc::MachineConfig c;
    c.printer = std::make_shared<pc::PrinterFile>(dir / "printer.txt");
    c.fonts = frontend::consoleFonts();
    c.fixedClock = pc::Clock::parse("1992-02-03 14:05:09");
    return c;
  }
  // From the main menu's choice until the flow goes back to the main menu.
  void run() {
    Next n{lowNoiseDesign};
    for (int steps = 0; n.fn != mainMenu; ++steps) {
      ASSERT_LT(steps, 50);
      n = n.fn(p);
    }
  }
  std::vector<std::string> printerLines() {
    machine.printer.close();
    std::ifstream f(dir / "printer.txt", std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(f, line);) lines.push_back(line.substr(0, line.find('\r')));
    return lines;
  }
  std::vector<std::string> screen() const { return frontend::screenLines(machine.display); }

  std::filesystem::path dir;
  testing_support::KeyQueue keys;
  pc::Machine machine;
  Program p;
};

bool holds(const std::vector<std::string>& lines, const std::string& text) {
  for (const auto& l : lines)
    if (l.find(text) != std::string::npos) return true;
  return false;
}

// A data set of Pozar's FET: its S-parameters at 2000, 4000 and 8000 MHz,
// and noise parameters at 2000 and 6000 MHz whose values half way, at
// 4000 MHz, are the book's: Fmin 1.6 dB, Gopt 0.62 at 100 degrees, Rn 20.
void fillPozarDataSet(DataSet& data) {
  const auto rad = [](float deg) { return Single(deg) * core::kDegToRad; };
  data.pointCount = 3;
  for (int k = 1; k <= 3; ++k) {
    FrequencyPoint& f = data.point(k);
    f.frequency = k == 1 ? 2000 : k == 2 ? 4000 : 8000;
    f.s11Mag = 0.6f, f.s11Ang = rad(-60);
    f.s12Mag = 0.05f, f.s12Ang = rad(26);
    f.s21Mag = 1.9f, f.s21Ang = rad(81);
    f.s22Mag = 0.5f, f.s22Ang = rad(-60);
  }
  data.noise = {noisePoint(2000, 1.2, 0.72, 80, 24), noisePoint(6000, 2.0, 0.52, 120, 16)};
}

TEST(LowNoiseFlow, NoiseParametersInterpolatedFromTheDataSetAndSaidSo) {
  Flow f;
  fillPozarDataSet(f.p.data);
  // GET_S_P "y", the frequency, CHOOSE_F "n"; the analysis; "+" at Gopt;
  // the summary; the report; back to the main menu.
  f.keys.type("y\n4000\nn\n\n+\na\nf\n");
  f.run();
  const LowNoiseState& ln = f.p.lowNoise;
  EXPECT_EQ(ln.origin, NoiseOrigin::DataSet);
  EXPECT_EQ(ln.lowerMhz.value(), 2000);
  EXPECT_EQ(ln.upperMhz.value(), 6000);
  EXPECT_NEAR(ln.noise.fminDb.value(), 1.6, 1e-6);
  EXPECT_NEAR(ln.noise.gammaOptMag.value(), 0.62, 1e-6);
  EXPECT_NEAR(ln.noise.gammaOptAng.value() / kDegree, 100, 1e-3);
  EXPECT_NEAR(ln.noise.rnOhms.value(), 20, 1e-5);
  // The cross started on Gopt: the source is within a pixel of it.
  EXPECT_NEAR(ln.noiseFigureDb.value(), 1.6, 0.005);
  EXPECT_NEAR(ln.transducerGain.value(), ln.availableGain.value(), 1e-5 * ln.availableGain.value());
  const auto report = f.printerLines();
  EXPECT_TRUE(holds(report, "LOW-NOISE DESIGN DATA"));
  EXPECT_TRUE(holds(report, "Noise parameters from the data set, interpolated between  2000  and  6000  MHz:"));
  EXPECT_TRUE(holds(report, "Fmin= 1.6  dB    Gopt= .62  at "));
  EXPECT_TRUE(holds(report, "Noise figure is  1.60"));
  EXPECT_TRUE(holds(report, "Input VSWR is "));
  // The networks of the classic end menu get this design's impedances.
  const cd zs = 50.0 * (1.0 + toCd(ln.gammaS)) / (1.0 - toCd(ln.gammaS));
  EXPECT_NEAR(f.p.design.matchImpedanceMag.value(), std::abs(zs), 1e-3 * std::abs(zs));
  const cd zl = 50.0 * (1.0 + toCd(ln.gammaL)) / (1.0 - toCd(ln.gammaL));
  EXPECT_NEAR(f.p.design.loadR.value(), zl.real(), 1e-3 * std::abs(zl));
  EXPECT_NEAR(f.p.design.loadX.value(), zl.imag(), 1e-3 * std::abs(zl));
}

TEST(LowNoiseFlow, AFrequencyOutsideTheNoiseDataIsTypedIn) {
  Flow f;
  fillPozarDataSet(f.p.data);
  f.keys.type("y\n8000\nn\n1.1\n0.5,45\n12\n");
  (void)lowNoiseDesign(f.p);
  const auto screen = f.screen();
  EXPECT_EQ(screen[0], "Noise parameters at  8000  MHz");
  EXPECT_EQ(screen[1], "The data set's noise parameters cover  2000  to  6000  MHz only.");
  EXPECT_EQ(f.p.lowNoise.origin, NoiseOrigin::Typed);
  EXPECT_NEAR(f.p.lowNoise.noise.fminDb.value(), 1.1, 1e-6);
  EXPECT_NEAR(f.p.lowNoise.noise.gammaOptAng.value() / kDegree, 45, 1e-3);
  EXPECT_NEAR(f.p.lowNoise.noise.rnOhms.value(), 12, 1e-6);
}

TEST(LowNoiseFlow, TypedNoiseParametersAreAskedAgainOutOfRange) {
  Flow f;
  // A typed device; then Fmin 31 and -1 dB, |Gopt| 1 and an angle of 181
  // degrees, Rn 0.05 and 1001 ohms are asked again; the bounds themselves pass.
  f.keys.type("n\n0.6,-60\n0.5,-60\n0.05,26\n1.9,81\n4000\n31\n-1\n30\n1,0\n0.5,181\n0.99,-180\n0.05\n1001\n1000\n");
  (void)lowNoiseDesign(f.p);
  const NoisePoint& n = f.p.lowNoise.noise;
  EXPECT_EQ(n.fminDb.value(), 30);
  EXPECT_EQ(n.gammaOptMag.value(), 0.99f);
  EXPECT_EQ(n.gammaOptAng, Single(-180) * core::kDegToRad);
  EXPECT_EQ(n.rnOhms.value(), 1000);
  EXPECT_EQ(n.frequency.value(), 4000);
  const auto screen = f.screen();
  EXPECT_EQ(screen[0], "Noise parameters at  4000  MHz");
  EXPECT_EQ(screen[2], "Minimum noise figure Fmin (dB)? 31");
  EXPECT_EQ(screen[4], "Minimum noise figure Fmin (dB)? 30");
  EXPECT_EQ(screen[7], "Optimum source reflection Gopt (mag, angle deg)? 0.99,-180");
  EXPECT_EQ(screen[10], "Noise resistance Rn (ohms)? 1000");
}

// The response of a low-noise design builds the source the chart picked, not
// the conjugate match of the gain design. The source is moved from Gopt
// towards Pozar's choice, 0.53 at 75 degrees on the 2 dB noise circle; at the
// design frequency the amplifier as built then has, worked in double from the
// book's noise parameters and the S-parameters at the picked source Gs and
// the load GL = conj(Gout):
//   F  = Fmin + 4 (Rn/Z0) |Gs - Gopt|^2 / ((1 - |Gs|^2) |1 + Gopt|^2),
//   GT = |S21|^2 (1 - |Gs|^2)(1 - |GL|^2) / |(1 - S11 Gs)(1 - S22 GL) - S12 S21 Gs GL|^2,
//   input return loss -20 log10 |(Gin - conj(Gs)) / (1 - Gin Gs)|, the
//   mismatch the low-noise source leaves, and an output matched.
TEST(LowNoiseFlow, TheResponseBuildsThePickedSourceWithItsNoiseFigure) {
  Flow f;
  fillPozarDataSet(f.p.data);
  f.p.data.fileName = "POZAR.s2p";
  using namespace pc::key;
  f.keys.type("y\n4000\nn\n\n");
  f.keys.press(kTab);
  f.keys.press(kRight, 3);
  f.keys.press(kDown);
  f.keys.press(kTab);
  f.keys.press(kRight, 2);
  f.keys.press(kDown, 2);
  f.keys.type("+\nf\n");
  f.run();
  const LowNoiseState& ln = f.p.lowNoise;

  const cd gs = toCd(ln.gammaS);
  const cd gopt = std::polar(0.62, 100 * kDegree);
  const double fmin = std::pow(10, 0.16), rn = 20.0 / 50;
  const double nfDb =
      10 * std::log10(fmin + 4 * rn * std::norm(gs - gopt) / ((1 - std::norm(gs)) * std::norm(1.0 + gopt)));
  ASSERT_NEAR(nfDb, 2.0, 0.1) << "the cross near Pozar's source";
  const SMatrix sm = pozarFet();
  const cd s11 = toCd(sm.s11), s12 = toCd(sm.s12), s21 = toCd(sm.s21), s22 = toCd(sm.s22);
  const cd gl = std::conj(s22 + s12 * s21 * gs / (1.0 - s11 * gs));
  const double gtDb = 10 * std::log10(std::norm(s21) * (1 - std::norm(gs)) * (1 - std::norm(gl)) /
                                      std::norm((1.0 - s11 * gs) * (1.0 - s22 * gl) - s12 * s21 * gs * gl));
  const cd gin = s11 + s12 * s21 * gl / (1.0 - s22 * gl);
  const double inRlDb = -20 * std::log10(std::abs((gin - std::conj(gs)) / (1.0 - gin * gs)));
  ASSERT_LT(inRlDb, 20) << "a source for noise, not the conjugate match";

  const DesignNetworks n = designNetworks(f.p.design, f.p.device.frequency);
  const FrequencyPoint& point = f.p.data.point(2);
  int built = 0;
  for (const auto& in : n.input) {
    for (const auto& out : n.output) {
      if (!in.works || !out.works) continue;
      ++built;
      EXPECT_NEAR(std::abs(toCd(sFromAbcd(circuitAbcd(in.circuit, Side::Input, 4000)).s22) - gs), 0, 1e-4);
      const ResponseRow row = responseAt(point, in.circuit, out.circuit, f.p.data.noise);
      ASSERT_TRUE(row.nfDb.ok && row.gtDb.ok && row.inRlDb.ok && row.outRlDb.ok);
      EXPECT_NEAR(row.nfDb.value.value(), nfDb, 1e-3);
      EXPECT_NEAR(row.nfDb.value.value(), ln.noiseFigureDb.value(), 1e-3);
      EXPECT_NEAR(row.gtDb.value.value(), gtDb, 0.01);
      EXPECT_NEAR(row.inRlDb.value.value(), inRlDb, 0.01);
      EXPECT_GT(row.outRlDb.value.value(), 40.0f);
    }
  }
  ASSERT_GE(built, 1);

  // The end menu's item: the first circuits that work, the values as
  // designed, the table on the printer too, the table's and the graph's Enter.
  int in = 1, out = 1;
  while (!n.input[static_cast<std::size_t>(in - 1)].works) ++in;
  while (!n.output[static_cast<std::size_t>(out - 1)].works) ++out;
  f.keys.type(std::to_string(in) + "\n" + std::to_string(out) + "\nexact\ny\n\n\n");
  showAmplifierResponse(f.p, DesignFlow::LowNoise);
  const auto lines = f.printerLines();
  ASSERT_GE(lines.size(), 9u);
  EXPECT_EQ(lines[0], "Response of the amplifier: POZAR.s2p, designed at 4000 MHz, values as designed");
  EXPECT_EQ(lines[7].substr(0, 8), "  4000.0");
  char nf[8];
  std::snprintf(nf, sizeof nf, "%5.2f", nfDb);
  EXPECT_EQ(lines[7].substr(lines[7].size() - 5), nf) << lines[7];
}

// A low-noise design whose device was typed in has no response: the guard
// sends the user to the low-noise design's own main-menu item.
TEST(LowNoiseFlow, TheResponseOfATypedDeviceSaysHowToDesignFromADataSet) {
  Flow f;
  fillPozarDataSet(f.p.data);
  f.keys.type("n\n0.6,-60\n0.5,-60\n0.05,26\n1.9,81\n3000\n1.6\n0.62,100\n20\n\n+\nf\n");
  f.run();
  f.keys.type("\n");
  showAmplifierResponse(f.p, DesignFlow::LowNoise);
  const auto screen = f.screen();
  EXPECT_EQ(screen[3], "The design frequency, 3000 MHz, is not in the data set.");
  EXPECT_EQ(screen[5], "To design from a data set: choose the low-noise amplifier design in the");
  EXPECT_EQ(f.printerLines().size(), 0u);
}

}  // namespace
