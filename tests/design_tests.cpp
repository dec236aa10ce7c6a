// The design flow's arithmetic: gain and stability circles, the input
// reflection coefficient, the printed design report, L-network matching, and
// the finished amplifier's response across frequency.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "design/circles.h"
#include "design/interpolation.h"
#include "design/matching.h"
#include "design/report.h"
#include "design/response.h"
#include "design/response_graph.h"
#include "design/response_screens.h"
#include "design/response_text.h"
#include "design/stability.h"
#include "example_devices.h"
#include "formats/dat_files.h"
#include "key_queue.h"
#include "peer_run.h"
#include "shell/entry.h"
#include "shell/flow.h"
#include "shell/screen_pager.h"
#include "test_support.h"

using core::Single;
using namespace program;
using cd = std::complex<double>;
using testing_support::failureOf;
using testing_support::KeyQueue;

namespace {

using Device = testing_support::DeviceDeg;
using testing_support::pointOf;
constexpr Device kExample = testing_support::kDesignExample;
// |Delta| > |S22|: the output stability circle's denominator is negative.
constexpr Device kNegativeD{0.8f, 0, 0.1f, 90, 5, 90, 0.5f, 0};
// Gin's angle comes out past 180 degrees.
constexpr Device kGinPastPi{0.9f, 175, 0.05f, 0, 2, 0, 0.5f, 105};

// Degrees to radians with the program's own factor, so that the comparisons
// below test the formulas and not the constant.
cd rect(float mag, float deg) { return std::polar(static_cast<double>(mag), deg * 0.0174532); }

// A program on a virtual PC of its own, printing into a temporary file.
struct Session {
  explicit Session(const std::string& name = "design_tests")
      : dir(std::filesystem::temp_directory_path() / (name + std::to_string(::getpid()))),
        machine(config(dir)),
        p(machine) {
    machine.setHost(&keys);
    p.referenceImpedance = 50;
    p.chart = {9, 0.55f, 1, 319, 175};
  }
  ~Session() {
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
  // The device typed in at device entry, its common tail, then the
  // stability analysis.
  Next enter(const Device& dv, float mhz) {
    p.device = {};
    p.device.takeSParameters(testing_support::pointOf(dv, mhz));
    p.device.frequency = mhz;
    finishDeviceEntry(p.device);
    return stabilityAnalysis(p);
  }
  std::vector<std::string> printerLines() {
    p.machine.printer.close();
    std::ifstream f(dir / "printer.txt", std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return testing_support::crlfLines(ss.str());
  }

  std::filesystem::path dir;
  KeyQueue keys;
  pc::Machine machine;
  Program p;
};

// The textbook circles, worked in double precision from the S-parameters:
// the output stability circle conj(C2) / d with radius |S12 S21| / |d|, the
// gain circle g conj(C2) / (1 + d g) with radius
// sqrt(1 - 2K|S12 S21|g + |S12 S21|^2 g^2) / |1 + d g|, and the input
// stability circle conj(C1) / e with radius |S12 S21| / |e|.
struct Textbook {
  cd gainCentre, outStabCentre, inStabCentre;
  double gainRadius, outStabRadius, inStabRadius;
};
Textbook textbook(const Device& dv, double gainDb) {
  const cd s11 = rect(dv.s11m, dv.s11a), s22 = rect(dv.s22m, dv.s22a);
  const cd s12 = rect(dv.s12m, dv.s12a), s21 = rect(dv.s21m, dv.s21a);
  const cd delta = s11 * s22 - s12 * s21;
  const double k = (1 - std::norm(s11) - std::norm(s22) + std::norm(delta)) / (2 * std::abs(s12 * s21));
  const double d = std::norm(s22) - std::norm(delta), e = std::norm(s11) - std::norm(delta);
  const cd c1 = s11 - delta * std::conj(s22), c2 = s22 - delta * std::conj(s11);
  const double g = std::pow(10, gainDb / 10) / std::norm(s21);
  const double loop = std::abs(s12 * s21);
  Textbook t;
  t.gainCentre = g * std::conj(c2) / (1 + d * g);
  t.gainRadius = std::sqrt(1 - 2 * k * loop * g + loop * loop * g * g) / std::abs(1 + d * g);
  t.outStabCentre = std::conj(c2) / d;
  t.outStabRadius = loop / std::abs(d);
  t.inStabCentre = std::conj(c1) / e;
  t.inStabRadius = loop / std::abs(e);
  return t;
}

// Where a circle's centre really lies: the signed magnitude at the angle.
cd centreOf(Single signedMag, Single ang) { return std::polar(static_cast<double>(signedMag.value()), ang.value() * 1.0); }

TEST(Circles, TheExampleDesignAtTwelveDecibels) {
  Session s;
  s.keys.type("s\n");
  s.enter(kExample, 1000);
  auto& st = s.p.design;
  st.desiredGain = core::dbToPower(12);
  gainAndOutputCircles(s.p.device, st);
  inputStabilityCircle(s.p.device, st);
  EXPECT_NEAR(st.desiredGain.value(), 15.85, 0.01);
  EXPECT_NEAR(st.gainCircleCentre.value(), 0.338, 0.0005);
  EXPECT_NEAR((-st.c2Ang * core::kRadToDeg).value(), 41.2, 0.05);
  EXPECT_NEAR(st.gainCircleRadius.value(), 0.581, 0.0005);
  EXPECT_NEAR(st.outStabCentre.value(), 2.57, 0.005);
  EXPECT_NEAR(st.outStabRadius.value(), 1.31, 0.005);
  EXPECT_NEAR(st.inStabCentre.value(), 6.06, 0.005);
  EXPECT_NEAR(st.inStabRadius.value(), 4.67, 0.005);
}

TEST(Circles, AgreeWithTheTextbookCirclesSignsIncluded) {
  struct Case {
    const char* what;
    Device device;
    float gainDb;
    bool negativeOutputCentre;
  } cases[] = {
      {"example, 12 dB", kExample, 12, false},
      {"example, 5 dB", kExample, 5, false},
      {"|Delta| > |S22|, 10 dB", kNegativeD, 10, true},
      {"|Delta| > |S22|, 3 dB", kNegativeD, 3, true},
  };
  for (const auto& c : cases) {
    Session s;
    s.keys.type("s\n");
    s.enter(c.device, 1000);
    auto& st = s.p.design;
    st.desiredGain = core::dbToPower(c.gainDb);
    gainAndOutputCircles(s.p.device, st);
    inputStabilityCircle(s.p.device, st);
    const Textbook t = textbook(c.device, c.gainDb);
    const auto near = [&](cd got, cd want, const char* which) {
      EXPECT_NEAR(std::abs(got - want), 0, 2e-5 * std::max(1.0, std::abs(want))) << c.what << ": " << which;
    };
    // The gain circle's signed centre at -angle(C2) is the true centre; its
    // signed radius has the size of the true one.
    near(centreOf(st.gainCircleCentre, -st.c2Ang), t.gainCentre, "gain centre");
    EXPECT_NEAR(std::abs(st.gainCircleRadius.value()), t.gainRadius, 2e-5) << c.what;
    // Stability circles: the signed centre at -angle(C) is the true centre,
    // and so is |centre| at centreAngle.
    near(centreOf(st.outStabCentre, -st.c2Ang), t.outStabCentre, "output stability centre");
    near(centreOf(core::abs(st.outStabCentre), centreAngle(st.outStabCentre, -st.c2Ang)), t.outStabCentre,
         "output stability centre, printed form");
    near(centreOf(st.inStabCentre, -st.c1Ang), t.inStabCentre, "input stability centre");
    near(centreOf(core::abs(st.inStabCentre), centreAngle(st.inStabCentre, -st.c1Ang)), t.inStabCentre,
         "input stability centre, printed form");
    EXPECT_NEAR(std::abs(st.outStabRadius.value()), t.outStabRadius, 2e-5 * t.outStabRadius) << c.what;
    EXPECT_NEAR(std::abs(st.inStabRadius.value()), t.inStabRadius, 2e-5 * t.inStabRadius) << c.what;
    EXPECT_EQ(st.outStabCentre < Single(0), c.negativeOutputCentre) << c.what;
  }
}

TEST(Circles, NegativeDenominatorPutsTheOutputCentreOppositeMinusAngleC2) {
  // d = 0.25 - 0.81 = -0.56 and C2 = -0.22: the classic drawing put the
  // circle at -angle(C2), about -180 degrees; it lies at about 0 degrees.
  Session s;
  s.enter(kNegativeD, 1000);
  auto& st = s.p.design;
  st.desiredGain = core::dbToPower(10);
  gainAndOutputCircles(s.p.device, st);
  EXPECT_NEAR(st.outStabCentre.value(), -0.3928571, 1e-6);
  EXPECT_NEAR((-st.c2Ang * core::kRadToDeg).value(), -180, 0.01);
  EXPECT_NEAR((centreAngle(st.outStabCentre, -st.c2Ang) * core::kRadToDeg).value(), 0, 0.01);
}

TEST(Circles, CentreAngle) {
  struct Case {
    float mag, ang, expected;
  } cases[] = {
      {0.5f, 1.0f, 1.0f},                        // a positive magnitude keeps its angle
      {0.0f, -2.0f, -2.0f},
      {-0.5f, 1.0f, 1.0f - 3.1415925f},          // opposite direction, wrapped back
      {-0.5f, -1.0f, -1.0f + 3.1415925f},        // opposite direction, already in range
      {-2.0f, -3.1415925f, 0.0f},
  };
  for (const auto& c : cases)
    EXPECT_NEAR(centreAngle(c.mag, c.ang).value(), c.expected, 1e-6) << c.mag << " " << c.ang;
}

TEST(InputReflection, AgreesWithTheTwoPortFormulaAndIsNotWrapped) {
  struct Case {
    Device device;
    float loadMag, loadDeg;
  } cases[] = {
      {kExample, 0, 0},              // no load reflection: Gin = S11
      {kExample, 0.15f, -12.5f},
      {kExample, 0.6f, 140},
      {kGinPastPi, 0.9f, -90},
  };
  for (const auto& c : cases) {
    Session s;
    s.keys.type("s\n");
    s.enter(c.device, 1000);
    auto& st = s.p.design;
    st.loadReflMag = c.loadMag;
    st.loadReflAng = Single(c.loadDeg) * core::kDegToRad;
    const core::Polar gin = inputReflection(s.p.device, st);
    const Device& dv = c.device;
    const cd s11 = rect(dv.s11m, dv.s11a), s22 = rect(dv.s22m, dv.s22a);
    const cd delta = s11 * s22 - rect(dv.s12m, dv.s12a) * rect(dv.s21m, dv.s21a);
    const cd gl = rect(c.loadMag, c.loadDeg);
    const cd want = (s11 - delta * gl) / (1.0 - s22 * gl);
    EXPECT_NEAR(std::abs(std::polar(static_cast<double>(gin.mag.value()), gin.ang.value() * 1.0) - want), 0, 1e-5)
        << c.loadMag << " " << c.loadDeg;
  }
  Session s;
  s.enter(kGinPastPi, 1000);
  s.p.design.loadReflMag = 0.9f;
  s.p.design.loadReflAng = Single(-90) * core::kDegToRad;
  EXPECT_GT(core::abs(inputReflection(s.p.device, s.p.design).ang).value(), core::kPi.value());
  // With no load reflection the input sees S11 itself.
  s.p.design.loadReflMag = 0;
  s.p.design.loadReflAng = 0;
  EXPECT_EQ(inputReflection(s.p.device, s.p.design).mag, s.p.device.s11Mag);
}

TEST(Report, StoppedAtGmagPrintsThirtyOneLines) {
  Session s;
  s.keys.type("g\n");
  s.enter(kExample, 1500);
  ASSERT_TRUE(s.p.design.gmagChosen);
  printDesignReport(s.p);
  const auto lines = s.printerLines();
  ASSERT_EQ(lines.size(), 31u);
  // The time in columns 1 to 8, the date in 65 to 74.
  EXPECT_EQ(lines[0], "14:05:09" + std::string(56, ' ') + "02-03-1992");
  for (int i = 1; i <= 6; ++i) EXPECT_EQ(lines[static_cast<std::size_t>(i)], "") << i;
  EXPECT_EQ(lines[7], std::string(28, ' ') + "S-PARAMETER DESIGN DATA");
  EXPECT_EQ(lines[10], "The input S-parameters were:");
  EXPECT_EQ(lines[11], "S11= .5  at -60  deg");
  // 1.5E+9 hertz: the number 1500 with its sign position and trailing space.
  EXPECT_EQ(lines[15], "For a frequency of  1500  MHz");
  EXPECT_EQ(lines[21], "K= 1.492841     |Delta|= .4551225     B1= .6828635 ");
  EXPECT_EQ(lines[22], "Mag(S11)= .5     Mag(S22)= .6 ");
  EXPECT_EQ(lines[24], "Gmag= 14.87907  dB");
  EXPECT_EQ(lines[26], "");
  EXPECT_EQ(lines[27], "");
  // The conjugate match of the analysis in rectangular form: 109.5346 at
  // 49.4613 degrees and 56.55083 at 49.1413 degrees on the screen.
  EXPECT_EQ(lines[28], "Load impedance required for Gmag gain= 71.19363  j 83.24234  ohms");
  EXPECT_EQ(lines[29], "Source impedance required for Gmag gain= 36.99551  j 42.77066  ohms");
  EXPECT_EQ(lines[30], "\f");
}

TEST(Report, AGainCircleDesignPrintsFortyLinesAndStoresTheMatch) {
  Session s;
  s.keys.type("s\n12\n+c\n");
  Next step = s.enter(kExample, 1000);
  step = step.fn(s.p);  // the desired gain
  step = step.fn(s.p);  // the chart and the load at the cross's starting point
  s.p.design.matchImpedanceMag = 0;
  s.p.design.matchImpedanceAng = 0;
  printDesignReport(s.p);
  const auto lines = s.printerLines();
  ASSERT_EQ(lines.size(), 40u);
  EXPECT_EQ(lines[26], "Output plane gain circle for desired gain of  12  dB is:");
  EXPECT_EQ(lines[27], "Gain circle center is  .3383124  at an angle of  41.23272  deg");
  EXPECT_EQ(lines[28], "Gain circle radius is  .581144 ");
  EXPECT_EQ(lines[30], "Output stability circle center is  2.572574  at angle of  41.23272  deg");
  EXPECT_EQ(lines[31], "Output stability circle radius is  1.308357 ");
  EXPECT_EQ(lines[33].rfind("Input reflection coeff for the chosen load of ", 0), 0u);
  EXPECT_EQ(lines[35].rfind("Input impedance is ", 0), 0u);
  EXPECT_EQ(lines[37].rfind("Input stability circle center is  6.058254  at an angle of ", 0), 0u) << lines[37];
  EXPECT_EQ(lines[38], "Input stability circle radius is  4.665974 ");
  EXPECT_EQ(lines[39], "\f");
  // The match impedance of the report is that of the summary.
  const core::Polar z = reflectionToImpedance(s.p.design.inputReflMag, -s.p.design.inputReflAng, 50);
  EXPECT_EQ(s.p.design.matchImpedanceMag, z.mag);
  EXPECT_EQ(s.p.design.matchImpedanceAng, z.ang);
}

constexpr float kOmega100MHz = 2 * 3.1415925f * 1e8f;

// The network terminated at end A by ZA presents conj(ZB) at end B:
// (ZA parallel jXshunt) + jXseries = conj(ZB).
cd seenAtB(cd za, double shunt, double series) {
  const cd js(0, shunt);
  return za * js / (za + js) + cd(0, series);
}

TEST(LNetwork, TheWorkedExampleShuntAtTheLoad) {
  // Load 100 + j20 against source 50 + j10 at 100 MHz.
  const LNetwork n = solveLNetwork(100, 20, 50, 10, kOmega100MHz);
  ASSERT_TRUE(n.works);
  EXPECT_EQ(n.q1.value(), 20.0f);
  EXPECT_EQ(n.q2.value(), 10400.0f);
  struct Value {
    float x, v;
  } expected[] = {
      {123.923f, 0.1972297f},     // X(1) shunt, uH
      {-61.96152f, -25.68609f},   // X(2) series, pF
      {-83.92305f, -18.96439f},   // X(3) dual shunt, pF
      {41.96152f, 0.06678384f},   // X(4) dual series, uH
  };
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_NEAR(n.x[i].value(), expected[i].x, 1e-4 * std::abs(expected[i].x)) << i + 1;
    EXPECT_NEAR(n.v[i].value(), expected[i].v, 1e-5 * std::abs(expected[i].v)) << i + 1;
  }
  for (auto [shunt, series] : {std::pair{0, 1}, std::pair{2, 3}}) {
    const cd z = seenAtB({100, 20}, n.x[static_cast<std::size_t>(shunt)].value(),
                         n.x[static_cast<std::size_t>(series)].value());
    EXPECT_NEAR(z.real(), 50, 1e-3);
    EXPECT_NEAR(z.imag(), -10, 1e-3);
  }
}

TEST(LNetwork, WhenTheShuntSideHasTheLowerResistanceThereMayBeNoSolution) {
  struct Case {
    float ar, ax, br, bx;
    bool works;
  } cases[] = {
      {50, 10, 100, 20, false},   // the worked example's second arrangement
      {50, 50, 100, 0, false},    // Q1^2 + Q2 exactly 0: 10000 - 10000
      {50, 51, 100, 0, true},     // just beyond it
      {100, 0, 50, -50, true},
  };
  for (const auto& c : cases) {
    const LNetwork n = solveLNetwork(c.ar, c.ax, c.br, c.bx, kOmega100MHz);
    EXPECT_EQ(n.works, c.works) << c.ar << " " << c.ax;
    if (!n.works) continue;
    for (auto [shunt, series] : {std::pair{0, 1}, std::pair{2, 3}}) {
      const cd z = seenAtB({c.ar, c.ax}, n.x[static_cast<std::size_t>(shunt)].value(),
                           n.x[static_cast<std::size_t>(series)].value());
      EXPECT_NEAR(z.real(), c.br, 1e-3 * c.br) << c.ar << " " << c.ax;
      EXPECT_NEAR(z.imag(), -c.bx, 1e-2) << c.ar << " " << c.ax;
    }
  }
}

TEST(LNetwork, AZeroReactanceIsAnInductanceOfZero) {
  // 100 + j0 against 50 - j50: the series element of the network vanishes.
  const LNetwork n = solveLNetwork(100, 0, 50, -50, kOmega100MHz);
  ASSERT_TRUE(n.works);
  EXPECT_EQ(n.x[1].value(), 0.0f);
  EXPECT_EQ(n.v[1].value(), 0.0f);
  EXPECT_EQ(console::formatUsing("##.##^^^^", n.v[1]), " 0.00E+00");
  EXPECT_EQ(n.x[3].value(), 100.0f);
}

TEST(LNetwork, EqualResistancesDivideByZero) {
  for (auto [ax, bx] : {std::pair{10.0f, 0.0f}, std::pair{0.0f, 0.0f}, std::pair{-5.0f, 5.0f}}) {
    EXPECT_EQ(testing_support::failureOf([&] { (void)solveLNetwork(50, ax, 50, bx, kOmega100MHz); }),
              core::FailureKind::DivisionByZero)
        << ax << " " << bx;
  }
}

// ------------------------------------------------- the amplifier's response

using twoport::cascade;
using twoport::Complex;
using twoport::deltaMagnitude;
using twoport::muFactor;
using twoport::returnLossDb;
using twoport::rollettK;
using twoport::sFromAbcd;
using twoport::transducerGainDb;
using twoport::vswr;

cd toCd(Complex c) { return {c.re.value(), c.im.value()}; }
double dbOf(double powerRatio) { return 10 * std::log10(powerRatio); }

// The working device as a frequency point of the data set.
FrequencyPoint pointOf(const WorkingDevice& d, float mhz) {
  return {mhz, d.s11Mag, d.s11Ang, d.s12Mag, d.s12Ang, d.s21Mag, d.s21Ang, d.s22Mag, d.s22Ang};
}

constexpr Complex kOne{1, 0}, kZero{0, 0};
Abcd seriesReactance(Single x) { return {kOne, {0, x}, kZero, kOne}; }

TEST(Response, ElementReactances) {
  // At 100 MHz 79.57747 nH and 31.83099 pF both have 50 ohms of reactance.
  EXPECT_NEAR(reactanceOhms({ElementKind::Inductor, 79.57747f}, 100).value(), 50, 5e-5);
  EXPECT_NEAR(reactanceOhms({ElementKind::Capacitor, 31.83099f}, 100).value(), -50, 5e-5);
  // Ten times the frequency: ten times the inductor's, a tenth of the
  // capacitor's reactance.
  EXPECT_NEAR(reactanceOhms({ElementKind::Inductor, 79.57747f}, 1000).value(), 500, 5e-4);
  EXPECT_NEAR(reactanceOhms({ElementKind::Capacitor, 31.83099f}, 1000).value(), -5, 5e-6);
  EXPECT_EQ(failureOf([] { (void)reactanceOhms({ElementKind::Capacitor, 0}, 100); }),
            core::FailureKind::DivisionByZero);
  // The solver's values: uH from 0 up, negative pF below.
  EXPECT_EQ(elementFromValue(0.25f).kind, ElementKind::Inductor);
  EXPECT_EQ(elementFromValue(0.25f).value.value(), 250.0f);
  EXPECT_EQ(elementFromValue(0).kind, ElementKind::Inductor);
  EXPECT_EQ(elementFromValue(-3.3f).kind, ElementKind::Capacitor);
  EXPECT_EQ(elementFromValue(-3.3f).value.value(), 3.3f);
}

TEST(Response, StandardValuesAtTheDecadeEdges) {
  struct Case {
    float value;
    ValueSeries series;
    float expected;
  } cases[] = {
      {3.317f, ValueSeries::AsDesigned, 3.317f},
      {1.0f, ValueSeries::E12, 1.0f},
      {1.09f, ValueSeries::E12, 1.0f},   // below sqrt(1.0 x 1.2) = 1.095
      {1.1f, ValueSeries::E12, 1.2f},
      {9.0f, ValueSeries::E12, 8.2f},    // below sqrt(8.2 x 10) = 9.055
      {9.1f, ValueSeries::E12, 10.0f},   // up into the next decade
      {0.9f, ValueSeries::E12, 0.82f},
      {0.95f, ValueSeries::E12, 1.0f},
      {99.9f, ValueSeries::E12, 100.0f},
      {100.0f, ValueSeries::E12, 100.0f},
      {104.0f, ValueSeries::E12, 100.0f},
      {0.0096f, ValueSeries::E12, 0.01f},
      {5000.0f, ValueSeries::E12, 4700.0f},  // below sqrt(4.7 x 5.6) = 5.13
      {5200.0f, ValueSeries::E12, 5600.0f},
      {1.04f, ValueSeries::E24, 1.0f},   // below sqrt(1.0 x 1.1) = 1.049
      {1.05f, ValueSeries::E24, 1.1f},
      {3.44f, ValueSeries::E24, 3.3f},   // below sqrt(3.3 x 3.6) = 3.447
      {3.45f, ValueSeries::E24, 3.6f},
      {9.5f, ValueSeries::E24, 9.1f},    // below sqrt(9.1 x 10) = 9.539
      {9.6f, ValueSeries::E24, 10.0f},
      {0.955f, ValueSeries::E24, 1.0f},
      {0.0047f, ValueSeries::E24, 0.0047f},
      {15000.0f, ValueSeries::E24, 15000.0f},
      {0.0f, ValueSeries::E24, 0.0f},    // no part at all
  };
  for (const auto& c : cases) {
    EXPECT_EQ(nearestStandardValue(c.value, c.series).value(), c.expected)
        << c.value << " in series " << static_cast<int>(c.series);
  }
  EXPECT_EQ(failureOf([] { (void)nearestStandardValue(-1, ValueSeries::E12); }),
            core::FailureKind::IllegalFunctionCall);
  const Element e = roundedElement({ElementKind::Capacitor, 2.56f}, ValueSeries::E12);
  EXPECT_EQ(e.kind, ElementKind::Capacitor);
  EXPECT_EQ(e.value.value(), 2.7f);
}

// Hand-solvable two-ports: the figures of the whole amplifier for each.
struct HandCase {
  const char* name;
  SMatrix s;
  double gtDb, k, deltaMag, mu;
};

TEST(Response, HandSolvableNetworks) {
  // A thru: the identity chain matrix.
  const SMatrix thru = sFromAbcd(Abcd{kOne, kZero, kZero, kOne});
  // A matched T attenuator with |S21| = 1/2: series arms Z0 (1 - a)/(1 + a)
  // = 50/3, shunt arm 2 Z0 a/(1 - a^2) = 200/3, giving A = D = 1.25,
  // B = 37.5 ohms, C = 0.015 S.
  const SMatrix pad = sFromAbcd(Abcd{{1.25f, 0}, {37.5f, 0}, {0.015f, 0}, {1.25f, 0}});
  // A series reactance of j50: Delta = 2 + j, S11 = j/(2 + j) = 0.2 + j0.4,
  // S21 = 2/(2 + j) = 0.8 - j0.4.
  const SMatrix inductor = sFromAbcd(seriesReactance(reactanceOhms({ElementKind::Inductor, 79.57747f}, 100)));
  // A lossless reciprocal two-port has |Delta| = 1, K = 1 and mu = 1.
  // The pad: K = (1 + a^4) / (2 a^2) = 2.125, |Delta| = a^2, mu = 1 / a^2.
  const HandCase cases[] = {
      {"thru", thru, 0, 1, 1, 1},
      {"6 dB pad", pad, -6.0206, 2.125, 0.25, 4},
      {"two pads", cascade(pad, pad), -12.0412, 8.03125, 0.0625, 16},
      {"series j50", inductor, -0.969100, 1, 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(transducerGainDb(c.s).value(), c.gtDb, 2e-5 + 1e-5 * std::abs(c.gtDb));
    EXPECT_NEAR(rollettK(c.s).value(), c.k, 1e-5 * c.k);
    EXPECT_NEAR(deltaMagnitude(c.s).value(), c.deltaMag, 1e-5 * c.deltaMag);
    EXPECT_NEAR(muFactor(c.s).value(), c.mu, 1e-5 * c.mu);
  }
  EXPECT_EQ(thru.s11, kZero);
  EXPECT_EQ(vswr(thru.s11).value(), 1.0f);
  // A perfect match has no return loss in decibels: no logarithm of zero.
  EXPECT_EQ(failureOf([&] { (void)returnLossDb(thru.s11); }), core::FailureKind::IllegalFunctionCall);
  EXPECT_NEAR(std::abs(toCd(pad.s11)), 0, 1e-6);
  EXPECT_NEAR(std::abs(toCd(pad.s21) - 0.5), 0, 1e-6);
  // The series reactance: |S11|^2 = 1/5, a return loss of 10 log10 5 dB and
  // a VSWR of (1 + 1/sqrt 5) / (1 - 1/sqrt 5) = 2.618034 at both ports.
  EXPECT_NEAR(std::abs(toCd(inductor.s11) - cd(0.2, 0.4)), 0, 2e-6);
  EXPECT_NEAR(std::abs(toCd(inductor.s21) - cd(0.8, -0.4)), 0, 2e-6);
  EXPECT_NEAR(returnLossDb(inductor.s11).value(), 6.98970, 2e-5);
  EXPECT_NEAR(returnLossDb(inductor.s22).value(), 6.98970, 2e-5);
  EXPECT_NEAR(vswr(inductor.s11).value(), 2.618034, 2e-5);
  // In series with 31.83099 pF (-j50) it resonates: a thru again.
  const SMatrix capacitor = sFromAbcd(seriesReactance(reactanceOhms({ElementKind::Capacitor, 31.83099f}, 100)));
  const SMatrix resonant = cascade(inductor, capacitor);
  EXPECT_NEAR(std::abs(toCd(resonant.s11)), 0, 2e-6);
  EXPECT_NEAR(std::abs(toCd(resonant.s21) - 1.0), 0, 2e-6);
  // A port that reflects all it receives has no VSWR.
  EXPECT_EQ(failureOf([] { (void)vswr(Complex{0, 1}); }), core::FailureKind::IllegalFunctionCall);
  EXPECT_EQ(failureOf([] { (void)vswr(Complex{1.2f, 0}); }), core::FailureKind::IllegalFunctionCall);
  // Two lossless ports facing each other with reflections of one.
  const SMatrix open = {kOne, kZero, kZero, kOne};
  EXPECT_EQ(failureOf([&] { (void)cascade(open, open); }), core::FailureKind::DivisionByZero);
}

// Each working circuit of a network, built as the input or the output
// network and seen from the device with 50 ohms at its other end, presents
// the impedance the network display was asked to match the conjugate of.
TEST(Response, EveryWorkingCircuitPresentsTheDesignedImpedanceToTheDevice) {
  struct Case {
    float r, x;                     // the display's load: the device end
    std::array<bool, 4> works;
  } cases[] = {
      {100, 20, {true, true, false, false}},  // the worked example: shunt at the 100-ohm end only
      {20, 10, {false, false, true, true}},
      {30, -60, {true, true, true, true}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.r);
    const CircuitOptions options = circuitOptions(c.r, c.x, kOmega100MHz);
    const cd z(c.r, -c.x);  // conj of the display's load
    const cd expected = (z - 50.0) / (z + 50.0);
    for (std::size_t i = 0; i < 4; ++i) {
      ASSERT_EQ(options[i].works, c.works[i]) << i + 1;
      if (!options[i].works) {
        EXPECT_EQ(options[i].whyNot, "will not work for this source and load");
        continue;
      }
      EXPECT_EQ(options[i].circuit.shuntAt, i < 2 ? ShuntAt::Device : ShuntAt::FiftyOhms);
      const SMatrix in = sFromAbcd(circuitAbcd(options[i].circuit, Side::Input, 100));
      const SMatrix out = sFromAbcd(circuitAbcd(options[i].circuit, Side::Output, 100));
      EXPECT_NEAR(std::abs(toCd(in.s22) - expected), 0, 1e-5) << i + 1;
      EXPECT_NEAR(std::abs(toCd(out.s11) - expected), 0, 1e-5) << i + 1;
      // Lossless: what is not reflected goes through.
      EXPECT_NEAR(std::norm(toCd(in.s21)) + std::norm(toCd(in.s11)), 1, 1e-5);
    }
  }
  // Equal resistances at both ends: neither arrangement can be solved.
  for (const auto& o : circuitOptions(50, 30, kOmega100MHz)) {
    EXPECT_FALSE(o.works);
    EXPECT_EQ(o.whyNot, "cannot be solved: Division by zero");
  }
}

// Pozar, Microwave Engineering, Example 11.1: the HFET-102 at 2 GHz has
// |Delta| = 0.696, K = 0.607 and mu = 0.86, and is only conditionally
// stable. Lossless matching networks around it change |Delta| and mu but
// neither K (Rollett's factor does not change under lossless reciprocal
// embedding) nor the verdict.
TEST(Response, PublishedStabilityFiguresAndTheirInvarianceUnderMatching) {
  const FrequencyPoint hfet = pointOf(Device{0.894f, -60.6f, 0.020f, 62.4f, 3.122f, 123.6f, 0.781f, -27.6f}, 2000);
  const SMatrix s = deviceS(hfet);
  EXPECT_NEAR(deltaMagnitude(s).value(), 0.696, 5e-4);
  EXPECT_NEAR(rollettK(s).value(), 0.607, 5e-4);
  EXPECT_NEAR(muFactor(s).value(), 0.86, 5e-3);

  const LCircuit in{ShuntAt::Device, {ElementKind::Inductor, 10}, {ElementKind::Capacitor, 2}};
  const LCircuit out{ShuntAt::FiftyOhms, {ElementKind::Capacitor, 1.5f}, {ElementKind::Inductor, 6.8f}};
  const ResponseRow row = responseAt(hfet, in, out);
  ASSERT_TRUE(row.k.ok && row.mu.ok && row.deltaMag.ok);
  EXPECT_NEAR(row.k.value.value(), rollettK(s).value(), 1e-3);
  EXPECT_LE(row.mu.value.value(), 1.0f);
  EXPECT_TRUE(row.conditional);
  EXPECT_GT(std::abs(row.deltaMag.value.value() - deltaMagnitude(s).value()), 0.01);
}

// A fault in the cascade leaves the frequency without values, each with its
// reason; a fault in one value leaves the others.
TEST(Response, FaultsAreKeptPerValue) {
  const FrequencyPoint point = pointOf(kExample, 1000);
  // A shunt inductance of zero shorts the port: 1 / (j0).
  const LCircuit shorted{ShuntAt::Device, {ElementKind::Inductor, 10}, {ElementKind::Inductor, 0}};
  const LCircuit fine{ShuntAt::Device, {ElementKind::Inductor, 10}, {ElementKind::Capacitor, 2}};
  const ResponseRow bad = responseAt(point, shorted, fine);
  EXPECT_EQ(bad.frequencyMhz.value(), 1000.0f);
  for (const Figure* f : {&bad.gtDb, &bad.inRlDb, &bad.inVswr, &bad.outRlDb, &bad.outVswr, &bad.k, &bad.mu}) {
    EXPECT_FALSE(f->ok);
    EXPECT_EQ(f->fault, "Division by zero");
  }
  EXPECT_FALSE(bad.conditional);
  // A device whose S12 is 0 (a unilateral model) has no K; the rest stands.
  FrequencyPoint unilateral = point;
  unilateral.s12Mag = 0;
  const ResponseRow row = responseAt(unilateral, fine, fine);
  EXPECT_FALSE(row.k.ok);
  EXPECT_EQ(row.k.fault, "Division by zero");
  EXPECT_TRUE(row.gtDb.ok && row.inRlDb.ok && row.mu.ok && row.deltaMag.ok);
}

// The device's gain towards the load the design picked, worked in double
// from the S-parameters: the operating power gain
//   Gp = |S21|^2 (1 - |GL|^2) / ((1 - |Gin|^2) |1 - S22 GL|^2),
//   Gin = S11 + S12 S21 GL / (1 - S22 GL).
struct Operating {
  double gpDb;
  cd gin;
};
Operating operatingGain(const WorkingDevice& d, cd gl) {
  const cd s11 = std::polar<double>(d.s11Mag.value(), d.s11Ang.value());
  const cd s12 = std::polar<double>(d.s12Mag.value(), d.s12Ang.value());
  const cd s21 = std::polar<double>(d.s21Mag.value(), d.s21Ang.value());
  const cd s22 = std::polar<double>(d.s22Mag.value(), d.s22Ang.value());
  const cd gin = s11 + s12 * s21 * gl / (1.0 - s22 * gl);
  const double gp = std::norm(s21) * (1 - std::norm(gl)) / ((1 - std::norm(gin)) * std::norm(1.0 - s22 * gl));
  return {dbOf(gp), gin};
}

// The first promise of the response: at the design frequency, with the
// values as designed, the amplifier as built has the gain the design chose
// and a conjugately matched input, whichever circuits are built.
void expectDesignedAmplifier(Session& s, float mhz, double expectedGtDb, const char* what) {
  SCOPED_TRACE(what);
  const DesignNetworks n = designNetworks(s.p.design, s.p.device.frequency);
  const FrequencyPoint point = pointOf(s.p.device, mhz);
  int built = 0;
  for (const auto& in : n.input) {
    for (const auto& out : n.output) {
      if (!in.works || !out.works) continue;
      ++built;
      const ResponseRow row = responseAt(point, in.circuit, out.circuit);
      ASSERT_TRUE(row.gtDb.ok && row.inRlDb.ok) << row.gtDb.fault << row.inRlDb.fault;
      EXPECT_NEAR(row.gtDb.value.value(), expectedGtDb, 0.01);
      EXPECT_GT(row.inRlDb.value.value(), 50.0f);
    }
  }
  EXPECT_GE(built, 1);
}

struct DesignCase {
  const char* name;
  Device device;
  float mhz;
};
// Unconditionally stable devices: the example device, the GaAs FET of
// Pozar's Example 11.3 at 4 GHz (K = 1.195), the sample bipolar at the top
// of its band and the sample FET at 12 GHz.
constexpr DesignCase kStable[] = {
    {"example", kExample, 1000},
    {"Pozar 11.3", {0.72f, -116, 0.03f, 57, 2.6f, 76, 0.73f, -54}, 4000},
    {"NPN.DAT 2000", {0.36f, -178, 0.135f, 51, 2.45f, 68, 0.41f, -36}, 2000},
    {"FET.DAT 12000", {0.6f, -158, 0.105f, 4, 1.9f, 24, 0.36f, -112}, 12000},
};
// Conditionally stable ones for a lower gain.
constexpr DesignCase kConditional[] = {
    {"NPN.DAT 500", {0.45f, -135, 0.058f, 58, 8.4f, 103, 0.55f, -30}, 500},
    {"FET.DAT 4000", {0.846f, -75.9f, 0.0658f, 46.4f, 3.78f, 108.3f, 0.544f, -44.3f}, 4000},
};

TEST(Response, StoppedAtGmagTheAmplifierReachesGmagWithBothPortsMatched) {
  for (const auto& c : kStable) {
    Session s;
    s.keys.type("g\n");
    s.enter(c.device, c.mhz);
    ASSERT_TRUE(s.p.design.gmagChosen) << c.name;
    expectDesignedAmplifier(s, c.mhz, dbOf(s.p.design.gmag.value()), c.name);
  }
}

TEST(Response, AtALowerGainTheAmplifierReachesTheOperatingGainOfThePickedLoad) {
  std::vector<DesignCase> cases(std::begin(kStable), std::end(kStable));
  cases.insert(cases.end(), std::begin(kConditional), std::end(kConditional));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Session s;
    s.keys.type("s\n");  // GMAG_LOW, where it is shown
    s.enter(c.device, c.mhz);
    auto& d = s.p.design;
    const double gainDb = std::max(1.0, dbOf(d.gmag.value()) - 1.5);
    d.desiredGain = core::dbToPower(Single(static_cast<float>(gainDb)));
    gainAndOutputCircles(s.p.device, d);
    // A load on the gain circle where both ports see less than full
    // reflection, picked as the chart's cross would pick it.
    const cd centre = centreOf(d.gainCircleCentre, -d.c2Ang);
    bool picked = false;
    for (int deg = 0; deg < 360 && !picked; deg += 5) {
      const cd gl = centre + std::polar<double>(std::abs(d.gainCircleRadius.value()), deg * 0.0174532);
      if (std::abs(gl) >= 0.95) continue;
      d.loadReflMag = static_cast<float>(std::abs(gl));
      d.loadReflAng = static_cast<float>(std::arg(gl));
      const core::Polar zl = reflectionToImpedance(d.loadReflMag, d.loadReflAng, 50);
      d.loadR = core::realPart(zl.mag, zl.ang);
      d.loadX = core::imagPart(zl.mag, zl.ang);
      const core::Polar gin = inputReflection(s.p.device, d);
      if (gin.mag >= 0.95f) continue;
      d.inputReflMag = gin.mag;
      d.inputReflAng = gin.ang;
      // The summary's source: the conjugate of Gin as an impedance.
      const core::Polar zs = reflectionToImpedance(d.inputReflMag, -d.inputReflAng, 50);
      d.matchImpedanceMag = zs.mag;
      d.matchImpedanceAng = zs.ang;
      const Operating op = operatingGain(s.p.device, std::polar<double>(d.loadReflMag.value(), d.loadReflAng.value()));
      EXPECT_NEAR(op.gpDb, gainDb, 0.01) << "the load lies on the circle";
      expectDesignedAmplifier(s, c.mhz, op.gpDb, c.name);
      picked = true;
    }
    EXPECT_TRUE(picked);
  }
}

// Pozar's Example 11.3 in full: the conjugate match of the 4 GHz FET is
// GammaS = 0.872 at 123 degrees and GammaL = 0.876 at 61 degrees, and the
// amplifier's transducer gain 16.7 dB; K = 1.195 whatever surrounds it.
TEST(Response, PublishedConjugateMatchDesign) {
  Session s;
  s.keys.type("g\n");
  s.enter({0.72f, -116, 0.03f, 57, 2.6f, 76, 0.73f, -54}, 4000);
  const DesignNetworks n = designNetworks(s.p.design, s.p.device.frequency);
  const FrequencyPoint point = pointOf(s.p.device, 4000);
  int checked = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    if (!n.input[i].works || !n.output[i].works) continue;
    SCOPED_TRACE(i + 1);
    ++checked;
    const cd gs = toCd(sFromAbcd(circuitAbcd(n.input[i].circuit, Side::Input, 4000)).s22);
    const cd gl = toCd(sFromAbcd(circuitAbcd(n.output[i].circuit, Side::Output, 4000)).s11);
    EXPECT_NEAR(std::abs(gs), 0.872, 5e-4);
    EXPECT_NEAR(std::arg(gs) * 180 / M_PI, 123.4, 0.05);
    EXPECT_NEAR(std::abs(gl), 0.876, 5e-4);
    EXPECT_NEAR(std::arg(gl) * 180 / M_PI, 61.0, 0.05);
    const ResponseRow row = responseAt(point, n.input[i].circuit, n.output[i].circuit);
    EXPECT_NEAR(row.gtDb.value.value(), 16.7, 0.05);
    EXPECT_NEAR(row.k.value.value(), 1.195, 5e-4);
    EXPECT_FALSE(row.conditional);
    EXPECT_GT(row.outRlDb.value.value(), 40.0f);
  }
  EXPECT_GT(checked, 0);
}

// Far from the design frequency the networks reflect nearly everything
// (the bipolar sample at 100 MHz: both return losses below 0.01 dB): K of
// the amplifier still comes out as the device's, and the verdict of mu as
// the device's own (K > 1 and |Delta| < 1), at every frequency.
TEST(Response, KStaysTheDevicesFarOutOfBand) {
  const LCircuit in{ShuntAt::FiftyOhms, {ElementKind::Capacitor, 9.1f}, {ElementKind::Inductor, 4.3f}};
  const LCircuit out{ShuntAt::Device, {ElementKind::Capacitor, 2.7f}, {ElementKind::Inductor, 12}};
  const DesignCase cases[] = {
      {"NPN.DAT 100", {0.62f, -52, 0.021f, 74, 19.5f, 151, 0.86f, -17}, 100},
      {"NPN.DAT 500", kConditional[0].device, 500},
      {"NPN.DAT 1800", {0.367f, -174.7f, 0.129f, 51.5f, 2.9f, 70.7f, 0.421f, -35.5f}, 1800},
      {"NPN.DAT 2000", kStable[2].device, 2000},
      {"FET.DAT 2000", {0.96f, -38, 0.038f, 66, 4.6f, 143, 0.62f, -21}, 2000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Device& d = c.device;
    const cd s11 = rect(d.s11m, d.s11a), s22 = rect(d.s22m, d.s22a), s12 = rect(d.s12m, d.s12a),
             s21 = rect(d.s21m, d.s21a);
    const cd delta = s11 * s22 - s12 * s21;
    const double k = (1 - std::norm(s11) - std::norm(s22) + std::norm(delta)) / (2 * std::abs(s12 * s21));
    const ResponseRow row = responseAt(pointOf(d, c.mhz), in, out);
    ASSERT_TRUE(row.k.ok && row.mu.ok);
    EXPECT_NEAR(row.k.value.value(), k, 2e-3);
    EXPECT_EQ(row.mu.value > Single(1), k > 1 && std::abs(delta) < 1);
  }
}

// The bipolar sample designed at 2000 MHz, stopped at Gmag, built as
// circuits 3 and 1 with the values as designed. Far below the design
// frequency the networks reflect nearly everything (|S11| and |S22| of the
// amplifier within 1e-5 of 1), where single precision loses K to
// cancellation (it gave 0.137 at 100 MHz). Lossless reciprocal networks
// leave K as the device's own, 0.184 there (the survey prints .18); and the
// same networks cascaded by scikit-rf, from its own inductor and capacitor
// models, give K, |Delta| and mu at every frequency to a hundredth of the
// table's last digit, and the VSWR at both ports to six figures.
TEST(Response, FarFromTheDesignFrequencyAgreesWithScikitRf) {
  Session s;
  std::ifstream file(std::filesystem::path(DESIGNER_SOURCE_DIR) / "examples" / "NPN.DAT", std::ios::binary);
  std::stringstream bytes;
  bytes << file.rdbuf();
  formats::readTextDataInto(bytes.str(), s.p.data);
  const DataSet& data = s.p.data;
  ASSERT_EQ(data.pointCount.value(), 15.0f);
  const FrequencyPoint& design = data.point(15);
  ASSERT_EQ(design.frequency.value(), 2000.0f);
  s.p.device.takeSParameters(design);
  s.p.device.frequency = design.frequency;
  finishDeviceEntry(s.p.device);
  s.keys.type("g\n");  // stopped at Gmag
  stabilityAnalysis(s.p);
  const DesignNetworks n = designNetworks(s.p.design, s.p.device.frequency);
  ASSERT_TRUE(n.input[2].works && n.output[0].works);
  const LCircuit in = n.input[2].circuit, out = n.output[0].circuit;

  // The networks and the device, one frequency a line, every value as the
  // program holds it.
  const auto element = [](const Element& e, bool shunt) {
    std::ostringstream t;
    t.precision(9);
    t << (e.kind == ElementKind::Inductor ? "L " : "C ") << e.value.value() << (shunt ? " shunt " : " series ");
    return t.str();
  };
  // In the order the signal meets them: the input network from the source,
  // the output network from the device.
  const bool inShuntFirst = in.shuntAt == ShuntAt::FiftyOhms, outShuntFirst = out.shuntAt == ShuntAt::Device;
  std::ostringstream input;
  input.precision(9);
  input << (inShuntFirst ? element(in.shunt, true) + element(in.series, false)
                         : element(in.series, false) + element(in.shunt, true))
        << "\n"
        << (outShuntFirst ? element(out.shunt, true) + element(out.series, false)
                          : element(out.series, false) + element(out.shunt, true))
        << "\n";
  std::vector<ResponseRow> rows;
  for (int k = 1; k <= 15; ++k) {
    const FrequencyPoint& pt = data.point(k);
    rows.push_back(responseAt(pt, in, out));
    input << pt.frequency.value();
    for (const auto& slot : records::kSlotFields) input << ' ' << (pt.*slot.mag).value() << ' ' << (pt.*slot.ang).value();
    input << "\n";
  }
  const std::string peer = testing_support::runScikitRf(R"(
import sys
import numpy as np
from skrf.media import DefinedGammaZ0

def element(media, kind, value, place):
    if kind == "L":
        return media.shunt_inductor(value * 1e-9) if place == "shunt" else media.inductor(value * 1e-9)
    return media.shunt_capacitor(value * 1e-12) if place == "shunt" else media.capacitor(value * 1e-12)

def network(media, w):
    return element(media, w[0], float(w[1]), w[2]) ** element(media, w[3], float(w[4]), w[5])

lines = sys.stdin.read().splitlines()
before, after = lines[0].split(), lines[1].split()
for line in lines[2:]:
    v = [float(x) for x in line.split()]
    f = skrf.Frequency(v[0], v[0], 1, "mhz")
    media = DefinedGammaZ0(frequency=f, z0=50)
    s = np.array([[v[1] * np.exp(1j * v[2]), v[3] * np.exp(1j * v[4])],
                  [v[5] * np.exp(1j * v[6]), v[7] * np.exp(1j * v[8])]]).reshape(1, 2, 2)
    amplifier = network(media, before) ** skrf.Network(frequency=f, s=s, z0=50) ** network(media, after)
    a = amplifier.s[0]
    delta = a[0, 0] * a[1, 1] - a[0, 1] * a[1, 0]
    mu = (1 - abs(a[0, 0]) ** 2) / (abs(a[1, 1] - delta * np.conj(a[0, 0])) + abs(a[0, 1] * a[1, 0]))
    vswr = amplifier.s_vswr[0]
    print(v[0], amplifier.stability[0], abs(delta), mu, vswr[0, 0], vswr[1, 1])
)",
                                                        input.str());
  std::istringstream lines(peer);
  std::size_t i = 0;
  for (double mhz, k, deltaMag, mu, inVswr, outVswr; lines >> mhz >> k >> deltaMag >> mu >> inVswr >> outVswr; ++i) {
    ASSERT_LT(i, rows.size());
    const ResponseRow& r = rows[i];
    SCOPED_TRACE(mhz);
    ASSERT_TRUE(r.k.ok && r.deltaMag.ok && r.mu.ok);
    EXPECT_EQ(r.frequencyMhz.value(), mhz);
    EXPECT_NEAR(r.k.value.value(), k, 1e-5);
    EXPECT_NEAR(r.deltaMag.value.value(), deltaMag, 1e-5);
    EXPECT_NEAR(r.mu.value.value(), mu, 1e-5);
    // The VSWR far out of band, (1 + |S11|) / (1 - |S11|), cancels the same
    // way; above 9999 the table caps it.
    ASSERT_TRUE(r.inVswr.ok && r.outVswr.ok);
    EXPECT_NEAR(r.inVswr.value.value(), inVswr, 1e-6 * inVswr);
    EXPECT_NEAR(r.outVswr.value.value(), outVswr, 1e-6 * outVswr);
    // K is the device's own.
    const FrequencyPoint& pt = data.point(static_cast<int>(i) + 1);
    EXPECT_NEAR(r.k.value.value(), twoport::rollettK(twoport::sMatrixFromPolar<twoport::ComplexD>(polarSlots(pt))),
                1e-5);
  }
  EXPECT_EQ(i, rows.size());
  EXPECT_EQ(console::formatUsing("###.###", rows[0].k.value), "  0.184");
}

// The noise figure of the amplifier is the device's at the source its input
// network presents. A shunt j50 across the 50-ohm source and a series -j25
// towards the device show the device 25 + j25 - j25 = 25 ohms, a source
// reflection of -1/3; at Gopt = -1/3 the figure is Fmin, at Gopt = 0 it is
//   Fmin + 4 (Rn/Z0) |Gs|^2 / (1 - |Gs|^2) = 1.258925 + 4 (10/50) (1/9) / (8/9)
// = 1.358925, 1.33196 dB. Between the table's frequencies Fmin is
// interpolated (with Rn = 0 the figure is Fmin wherever the source is);
// outside them nothing is given, and that is no fault.
TEST(Response, NoiseFigureAtTheSourceTheInputNetworkPresents) {
  // 79.57747 nH is +j50 and 63.66198 pF -j25 at 100 MHz.
  const LCircuit in{ShuntAt::FiftyOhms, {ElementKind::Capacitor, 63.66198f}, {ElementKind::Inductor, 79.57747f}};
  const LCircuit out{ShuntAt::Device, {ElementKind::Inductor, 10}, {ElementKind::Capacitor, 2}};
  const cd gs = toCd(sFromAbcd(circuitAbcd(in, Side::Input, 100)).s22);
  EXPECT_NEAR(std::abs(gs - cd(-1.0 / 3, 0)), 0, 1e-6);
  struct Case {
    const char* name;
    std::vector<NoisePoint> table;
    float mhz;
    bool given;
    double nfDb;
  } cases[] = {
      {"at Gopt", {{100, 1, 1.0f / 3, core::kPi, 10}}, 100, true, 1.0},
      {"Gopt at the centre", {{100, 1, 0, 0, 10}}, 100, true, 1.33196},
      {"between", {{100, 1, 0, 0, 0}, {300, 3, 0, 0, 0}}, 200, true, 2.0},
      {"above the band", {{100, 1, 0, 0, 0}, {300, 3, 0, 0, 0}}, 400, false, 0},
      {"no noise table", {}, 100, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ResponseRow row = responseAt(pointOf(kExample, c.mhz), in, out, c.table);
    EXPECT_EQ(row.nfDb.ok, c.given);
    EXPECT_EQ(row.nfDb.fault, "");
    if (c.given) {
      EXPECT_NEAR(row.nfDb.value.value(), c.nfDb, 2e-5);
    }
    EXPECT_TRUE(row.gtDb.ok);
  }
}

// The circuits are the network display's, value for value: the end menu's
// network item with the printer on prints V(2), V(1), V(4), V(3) of each
// arrangement that works, output network first (uH, or negative pF).
TEST(Response, TheCircuitsAreThoseOfTheNetworkDisplay) {
  for (const auto& c : kStable) {
    SCOPED_TRACE(c.name);
    Session s;
    s.keys.type("g\nd\ny\n\n\n");
    Next step = s.enter(c.device, c.mhz);
    step = step.fn(s.p);  // the end menu: "d"
    step = step.fn(s.p);  // both displays, on the printer too
    std::vector<double> printed;
    for (const auto& line : s.printerLines()) {
      if (line.find("C or L value") == std::string::npos) continue;
      printed.push_back(std::stod(line.substr(line.rfind('=') + 1)));
    }
    const auto solverValue = [](const Element& e) {
      return e.kind == ElementKind::Inductor ? e.value.value() / 1000.0 : -static_cast<double>(e.value.value());
    };
    std::vector<double> ours;
    const DesignNetworks n = designNetworks(s.p.design, s.p.device.frequency);
    for (const CircuitOptions* options : {&n.output, &n.input}) {
      for (std::size_t network : {0u, 2u}) {
        const CircuitOption& o = (*options)[network];
        const CircuitOption& dual = (*options)[network + 1];
        ASSERT_EQ(o.works, dual.works);
        if (!o.works) continue;
        for (const Element* e : {&o.circuit.series, &o.circuit.shunt, &dual.circuit.series, &dual.circuit.shunt})
          ours.push_back(solverValue(*e));
      }
    }
    ASSERT_EQ(printed.size(), ours.size());
    ASSERT_FALSE(ours.empty());
    for (std::size_t i = 0; i < ours.size(); ++i) EXPECT_NEAR(ours[i], printed[i], 2e-6 * std::abs(printed[i])) << i;
  }
}

// The graph's scales: whole steps of 5, 10 or 20 dB around every value
// (return losses counted up to 40 dB, 0 dB always in), and frequency labels
// at 1, 2 or 5 x 10^n MHz.
TEST(Response, GraphScales) {
  const auto rowsOf = [](std::vector<std::array<float, 4>> values) {
    std::vector<ResponseRow> rows;
    for (const auto& v : values) {
      ResponseRow r;
      r.frequencyMhz = v[0];
      const auto set = [](Figure& f, float x) {
        f.ok = !std::isnan(x);
        f.value = f.ok ? x : 0.0f;
        if (!f.ok) f.fault = "Division by zero";
      };
      set(r.gtDb, v[1]);
      set(r.inRlDb, v[2]);
      set(r.outRlDb, v[3]);
      rows.push_back(r);
    }
    return rows;
  };
  const float none = std::nanf("");
  struct Case {
    const char* name;
    std::vector<ResponseRow> rows;
    float dbLo, dbHi, dbStep, fLo, fHi, fStep;
  } cases[] = {
      // A perfect match at the design frequency runs off the top at 40 dB.
      {"matched", rowsOf({{100, 25.7f, 4, 1.3f}, {1000, 15, 142, 2.8f}, {2000, 1.3f, 1.2f, 8.6f}}), 0, 40, 5, 100, 2000,
       500},
      {"deep gain", rowsOf({{2000, -15.8f, 0, 0.1f}, {12000, 15.8f, 39, 7}}), -20, 40, 10, 2000, 12000, 2000},
      {"negative return loss", rowsOf({{500, -1.2f, 0.1f, 0.3f}, {1500, 13.3f, -3.3f, 0.9f}}), -5, 15, 5, 500, 1500,
       200},
      // One frequency: 10 % of room either side. No value at all: 0 to 40.
      {"one faulted frequency", rowsOf({{1000, none, none, none}}), 0, 40, 5, 900, 1100, 50},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Axis db = decibelAxis(c.rows), f = frequencyAxis(c.rows);
    EXPECT_EQ(db.lo.value(), c.dbLo);
    EXPECT_EQ(db.hi.value(), c.dbHi);
    EXPECT_EQ(db.step.value(), c.dbStep);
    EXPECT_NEAR(f.lo.value(), c.fLo, 1e-3);
    EXPECT_NEAR(f.hi.value(), c.fHi, 1e-3);
    EXPECT_NEAR(f.step.value(), c.fStep, 1e-3);
  }
}

// The whole item on a data set with noise parameters from 950 to 1050 MHz:
// the printed table carries the noise figure where they reach, 1.5 dB at
// 1000 MHz halfway between Fmin = 1 and 2 dB (with Rn = 0 the figure is Fmin
// whatever the source), nothing at 900 and 1100 MHz, and says why.
TEST(Response, ThePrintedTableWithItsNoiseColumn) {
  Session s;
  auto& data = s.p.data;
  data.pointCount = 3;
  data.fileName = "EX.DAT";
  for (int k = 1; k <= 3; ++k) data.point(k) = pointOf(kExample, 800.0f + 100.0f * static_cast<float>(k));
  data.noise = {{950, 1, 0.5f, 1, 0}, {1050, 2, 0.5f, 1, 0}};
  s.keys.type("g\n");
  s.enter(kExample, 1000);
  const DesignNetworks n = designNetworks(s.p.design, s.p.device.frequency);
  int in = 1, out = 1;
  while (!n.input[static_cast<std::size_t>(in - 1)].works) ++in;
  while (!n.output[static_cast<std::size_t>(out - 1)].works) ++out;
  // The circuits, the values as designed, the printer too, the table's and
  // the graph's Enter.
  s.keys.type(std::to_string(in) + "\n" + std::to_string(out) + "\nexact\ny\n\n\n");
  showAmplifierResponse(s.p, DesignFlow::Gain);
  const auto lines = s.printerLines();
  ASSERT_EQ(lines.size(), 12u);
  EXPECT_EQ(lines[0], "Response of the amplifier: EX.DAT, designed at 1000 MHz, values as designed");
  EXPECT_EQ(lines[1].rfind("Input:  50-ohm source, ", 0), 0u);
  EXPECT_EQ(lines[2].rfind("Output: device, ", 0), 0u);
  EXPECT_EQ(lines[4], "    Freq      GT   In RL    VSWR  Out RL    VSWR       K |Delta|      mu     NF");
  EXPECT_EQ(lines[5], "     MHz      dB      dB              dB" + std::string(37, ' ') + "dB");
  EXPECT_EQ(lines[6].size(), 72u) << lines[6];
  EXPECT_EQ(lines[7].substr(0, 8), "  1000.0");
  EXPECT_EQ(lines[7].substr(72), "   1.50");
  EXPECT_EQ(lines[8].size(), 72u) << lines[8];
  EXPECT_EQ(lines[10], "NF only where the data set gives noise parameters, 950 to 1050 MHz");
  EXPECT_EQ(lines[11], "\f");
}

// Every column of the response table keeps its width whatever the value:
// what its template cannot show is capped at the largest figure it can
// (a VSWR of 35886.09 is ">9999"), never PRINT USING's "%" in front of the
// whole number, which pushes every column after it along.
TEST(ResponseText, ValuesKeepTheirColumnsWidth) {
  const struct {
    std::string_view tmpl;
    float value;
    const char* text;
  } cases[] = {
      {"####.##", 243.54f, " 243.54"},
      {"####.##", 9999.99f, "9999.99"},
      {"####.##", 9999.996f, "  >9999"},
      {"####.##", 35886.09f, "  >9999"},
      {"####.##", -999.99f, "-999.99"},
      {"####.##", -1000, "  <-999"},
      {"###.###", 0.184f, "  0.184"},
      {"###.###", 1234.5f, "   >999"},
      {"###.###", -123.4f, "   <-99"},
      {"##.##", 22.8f, "22.80"},
      {"##.##", 123, "  >99"},
      {"######.#", 1e32f, " >999999"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(program::fieldText(c.tmpl, c.value), c.text);
    EXPECT_EQ(program::fieldText(c.tmpl, c.value).size(), c.tmpl.size());
  }
}

// Every line of the printed table within 80 columns: a heading with a long
// file name, and a note whose frequencies run past the line, are broken
// between words (the lines after the first opened by two blanks), where
// the printer used to run on to the next line mid-word.
TEST(Response, ThePrintoutBreaksBetweenWords) {
  Session s;
  const std::string title =
      "Response of the amplifier: FET_VDS3V_ID10mA_2to12GHz_with_noise.s2p, designed at 10000 MHz, E24 values";
  const std::string reason = "Illegal function call: |reflection| of 1 or more";
  std::vector<ResponseRow> rows;
  std::string frequencies;
  for (int k = 1; k <= 12; ++k) {
    ResponseRow r;
    r.frequencyMhz = Single(1000 * k) + 0.5f;
    for (Figure* f : {&r.gtDb, &r.inRlDb, &r.outRlDb, &r.k, &r.deltaMag, &r.mu}) *f = {true, 1, ""};
    r.inVswr = r.outVswr = {false, 0, reason};
    rows.push_back(r);
    frequencies += (k > 1 ? ", " : "") + figureText(r.frequencyMhz);
  }
  printResponseTable(s.p.printer(), {title, "Input:  50-ohm source", "Output: 50-ohm load", "", ""}, rows, {});
  s.p.printer().endJob();
  const auto lines = s.printerLines();
  for (const auto& l : lines) EXPECT_LE(l.size(), 80u) << l;
  // The lines of one text, put together again at their breaks.
  const auto joined = [&](std::size_t first, std::size_t count) {
    std::string text = lines.at(first);
    for (std::size_t i = first + 1; i < first + count; ++i) {
      EXPECT_EQ(lines.at(i).substr(0, 2), "  ");
      text += " " + lines.at(i).substr(2);
    }
    return text;
  };
  ASSERT_GE(lines.size(), 20u);
  EXPECT_EQ(joined(0, 2), title);
  EXPECT_EQ(lines[2], "Input:  50-ohm source");
  // The title's two lines, the networks, a blank, the column heads, the
  // rows and a blank.
  const std::size_t foot = 2 + 2 + 1 + 2 + rows.size() + 1;
  EXPECT_EQ(joined(foot, lines.size() - foot), "- input VSWR, output VSWR at " + frequencies + " MHz: " + reason);
}

// Where no L-section works for a network (its end of exactly 50 ohms
// resistance against the 50-ohm load: equal resistances) the amplifier is
// built with lines: their Z0 and medium asked, the networks chosen, and the
// printed table says so.
TEST(Response, BuiltWithLinesWhereNoLSectionWorks) {
  Session s;
  auto& data = s.p.data;
  data.pointCount = 3;
  data.fileName = "EX.DAT";
  for (int k = 1; k <= 3; ++k) data.point(k) = pointOf(kExample, 800.0f + 100.0f * static_cast<float>(k));
  s.keys.type("g\n");
  s.enter(kExample, 1000);
  s.p.design.loadR = 50;
  s.p.design.loadX = 20;
  const DesignNetworks n = designNetworks(s.p.design, s.p.device.frequency);
  for (const auto& o : n.output) EXPECT_FALSE(o.works);
  // The note's Enter; lines of 50 ohms, ideal, in air; the first network
  // of each end; the printer too; the table's and the graph's Enter.
  s.keys.type("\n\nideal\n1\n1\n1\ny\n\n\n");
  showAmplifierResponse(s.p, DesignFlow::Gain);
  const auto lines = s.printerLines();
  ASSERT_GE(lines.size(), 8u);
  EXPECT_EQ(lines[0], "Response of the amplifier: EX.DAT, designed at 1000 MHz, lines of 50 ohms");
  EXPECT_EQ(lines[1], "ideal, effective permittivity 1");
  EXPECT_EQ(lines[2].rfind("Input:  50-ohm source, open stub ", 0), 0u) << lines[2];
  EXPECT_EQ(lines[3].rfind("Output: device, line ", 0), 0u) << lines[3];
  EXPECT_NE(lines[3].find(", open stub "), std::string::npos) << lines[3];
  EXPECT_EQ(lines[8].substr(0, 8), "  1000.0");
}

// The response screens' figures, as an engineer writes them.
TEST(ResponseText, FiguresAsWritten) {
  const struct {
    std::string text, expected;
  } cases[] = {
      {program::figureText(1500), "1500"},
      {program::figureText(0.5f), "0.5"},
      {program::figureText(2437.5f), "2437.5"},
      {program::figureText(1234567), "1.23457e+06"},
      {program::componentValueText(3.3174f), "3.317"},
      {program::componentValueText(12), "12"},
      {program::componentValueText(0.47f), "0.47"},
      {program::componentValueText(4700.4f), "4700"},
      {program::impedanceText(12.5f, 3), "12.5 +j3.0 ohms"},
      {program::impedanceText(50, -7.07f), "50.0 -j7.1 ohms"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.text, c.expected);
}

}  // namespace

// ------------------------------------------------- the device between points

// A data set of three points, not in frequency order, whose S21 turns
// through 180 degrees between 1500 and 2000 MHz (170 to -170: 20 degrees
// the shorter way) and whose S12 turns through 0 (10 to -20).
DataSet bandOfThree() {
  DataSet data;
  data.pointCount = 3;
  data.point(1) = pointOf(Device{0.5f, -45, 0.05f, 10, 4, 150, 0.6f, -30}, 1000);
  data.point(2) = pointOf(Device{0.3f, -75, 0.07f, -20, 3, -170, 0.5f, -40}, 2000);
  data.point(3) = pointOf(Device{0.4f, -60, 0.06f, -5, 3.5f, 170, 0.55f, -35}, 1500);
  return data;
}

// scikit-rf's own interpolation (Network.interpolate, coords="polar": the
// magnitude and the unwrapped angle, linearly in frequency) gives the
// device between the points; a point of the data set gives itself.
TEST(Interpolation, TheDeviceBetweenItsPointsAsScikitRfInterpolatesIt) {
  const DataSet data = bandOfThree();
  const float between[] = {1234, 1500, 1750, 1999, 1000, 2000, 1100.5f};
  std::ostringstream input;
  input.precision(9);
  for (int k : {1, 3, 2}) {
    const FrequencyPoint& pt = data.point(k);
    input << pt.frequency.value();
    for (const auto& slot : records::kSlotFields) input << ' ' << (pt.*slot.mag).value() << ' ' << (pt.*slot.ang).value();
    input << '\n';
  }
  input << "at";
  for (float f : between) input << ' ' << f;
  input << '\n';
  const std::string peer = testing_support::runScikitRf(R"(
import sys
import numpy as np
lines = sys.stdin.read().splitlines()
rows = [[float(x) for x in l.split()] for l in lines[:-1]]
at = [float(x) for x in lines[-1].split()[1:]]
f = skrf.Frequency.from_f([r[0] for r in rows], unit="mhz")
s = np.array([[[r[1] * np.exp(1j * r[2]), r[3] * np.exp(1j * r[4])],
               [r[5] * np.exp(1j * r[6]), r[7] * np.exp(1j * r[8])]] for r in rows])
n = skrf.Network(frequency=f, s=s, z0=50)
m = n.interpolate(skrf.Frequency.from_f(at, unit="mhz"), coords="polar", kind="linear")
for i in range(len(at)):
    x = m.s[i]
    print(" ".join("%.9g %.9g" % (abs(v), np.angle(v)) for v in (x[0, 0], x[0, 1], x[1, 0], x[1, 1])))
)",
                                                        input.str());
  std::istringstream lines(peer);
  for (float f : between) {
    const auto device = deviceAt(data, f);
    ASSERT_TRUE(device) << f;
    EXPECT_EQ(device->frequency, Single(f));
    for (const auto& slot : records::kSlotFields) {
      double mag = 0, ang = 0;
      ASSERT_TRUE(lines >> mag >> ang) << "scikit-rf gave no more figures at " << f;
      EXPECT_NEAR((*device.*slot.mag).value(), mag, 2e-6 * mag) << f;
      // The same angle, whichever side of 180 degrees it was written on.
      EXPECT_NEAR(std::remainder((*device.*slot.ang).value() - ang, 2 * 3.14159265358979), 0, 2e-6) << f;
    }
  }
}

// Worked by hand: halfway between 1500 and 2000 MHz S21 is 3.25 at 180
// degrees, S12 0.065 at -12.5 degrees; a point gives its own values bit for
// bit; outside the band (and without points) there is nothing.
TEST(Interpolation, HandSolvedAndTheEdgesOfTheBand) {
  const DataSet data = bandOfThree();
  const auto mid = deviceAt(data, 1750);
  ASSERT_TRUE(mid);
  EXPECT_FLOAT_EQ(mid->s21Mag.value(), 3.25f);
  EXPECT_NEAR(std::abs(mid->s21Ang.value()), 3.14159265f, 2e-6);
  EXPECT_FLOAT_EQ(mid->s12Mag.value(), 0.065f);
  EXPECT_NEAR(mid->s12Ang.value() * 180 / 3.14159265358979, -12.5, 1e-4);
  const auto at = pointNeighbours(data, 1750);
  ASSERT_TRUE(at);
  EXPECT_EQ(at->lower, 3);
  EXPECT_EQ(at->upper, 2);
  const auto own = deviceAt(data, 1500);
  ASSERT_TRUE(own);
  EXPECT_EQ(own->s21Ang, data.point(3).s21Ang);
  EXPECT_EQ(own->s11Mag, data.point(3).s11Mag);
  for (float outside : {999.9f, 2000.1f, 10.0f}) EXPECT_FALSE(deviceAt(data, outside)) << outside;
  EXPECT_FALSE(deviceAt(DataSet{}, 1000));
}

// The graph's finer grid: two points a whole graph apart get a frequency
// about every 4 pixels between them (568 / 4 = 142 steps); points 8 pixels
// apart or nearer (72 across the band) get none, and their graph is drawn as
// before.
TEST(ResponseGraph, TheFinerGridOnlyWhereTheDataSetIsSparse) {
  const auto two = finerGrid({Single(2000), Single(1000)});
  ASSERT_EQ(two.size(), 141u);
  EXPECT_EQ(two.front(), Single(1000) + Single(1000) / Single(142));
  EXPECT_LT(two.back(), Single(2000));
  std::vector<Single> dense;
  for (int k = 0; k < 72; ++k) dense.push_back(Single(1000 + 10 * k));
  EXPECT_TRUE(finerGrid(dense).empty());
  dense.push_back(Single(1730));  // one gap of 20 MHz, 16 pixels: four steps of 4
  EXPECT_EQ(finerGrid(dense).size(), 3u);
}

// The response table's pauses: Esc, or q (either case) typed first, leaves
// the table at once; Enter, or a line typed and Enter, goes on. The classic
// tables' pauses take Esc as the line input always did (it wipes the line)
// and go on only at Enter.
TEST(ScreenPager, EscOrQLeavesANewerTableAtAPause) {
  const struct {
    PagerLeave leave;
    const char* typed;
    bool escFirst;
    bool goesOn;
  } cases[] = {
      {PagerLeave::EscOrQ, "", true, false},     {PagerLeave::EscOrQ, "q", false, false},
      {PagerLeave::EscOrQ, "Q", false, false},   {PagerLeave::EscOrQ, "\n", false, true},
      {PagerLeave::EscOrQ, "xq\n", false, true}, {PagerLeave::Never, "\n", true, true},
      {PagerLeave::Never, "q\n", false, true},
  };
  for (const auto& c : cases) {
    Session s;
    if (c.escFirst) s.keys.press(pc::key::kEsc);
    s.keys.type(c.typed);
    ScreenPager pager(0, c.leave);
    // The first 17 rows read nothing; the 18th pauses.
    for (int row = 1; row < 18; ++row) ASSERT_TRUE(pager.afterRow(s.p)) << row;
    EXPECT_EQ(pager.afterRow(s.p), c.goesOn) << c.typed;
  }
}
