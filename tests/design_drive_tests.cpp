// Driving the design on the charts: the readout's figures of a load (the
// operating gain, |Gin|, |Gout| with the matched source, ZL), the gain
// circle found again through the gain it reaches, the cross snapped to a
// circle and walked along it, points typed in, and the chart's cells put
// back after a prompt or a readout.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <sstream>
#include <string>
#include <vector>

#include "design/load_help.h"
#include "design/lownoise.h"
#include "design/stability.h"
#include "design/circles.h"
#include "example_devices.h"
#include "pc/graphics_screen.h"
#include "peer_run.h"
#include "shell/entry.h"
#include "smith/marks.h"

using core::Single;
using namespace program;
using testing_support::DeviceDeg;

namespace {

constexpr double kDegree = 3.14159265358979 / 180;

Complex polarDeg(double mag, double deg) {
  return {static_cast<float>(mag * std::cos(deg * kDegree)), static_cast<float>(mag * std::sin(deg * kDegree))};
}

SMatrix sMatrix(const DeviceDeg& d) {
  return {polarDeg(d.s11m, d.s11a), polarDeg(d.s12m, d.s12a), polarDeg(d.s21m, d.s21a), polarDeg(d.s22m, d.s22a)};
}

// A device that is stable for some loads only: K < 1.
constexpr DeviceDeg kPotentiallyUnstable{0.8f, -70, 0.12f, 40, 5, 100, 0.7f, -40};

// The figures of each load, worked out by numpy in double precision straight
// from the textbook relations (Gin, then Gp with the source conj(Gin), Gout
// of that source, ZL), against the program's checked singles.
TEST(LoadReadout, FiguresAgreeWithNumpy) {
  struct Case {
    const char* what;
    DeviceDeg device;
    double glMag, glDeg;
  } cases[] = {
      {"example, centre", testing_support::kDesignExample, 0, 0},
      {"example, a load inside", testing_support::kDesignExample, 0.3, 45},
      {"example, near the rim", testing_support::kDesignExample, 0.9, -120},
      {"example, opposite", testing_support::kDesignExample, 0.55, 170},
      {"K < 1, a stable load", kPotentiallyUnstable, 0.2, -30},
      {"K < 1, a load near the stability circle", kPotentiallyUnstable, 0.6, 60},
      {"K < 1, another", kPotentiallyUnstable, 0.75, 120},
  };
  std::ostringstream input;
  input.precision(9);
  std::vector<SMatrix> devices;
  std::vector<Complex> loads;
  for (const auto& c : cases) {
    const SMatrix s = sMatrix(c.device);
    const Complex gl = polarDeg(c.glMag, c.glDeg);
    devices.push_back(s);
    loads.push_back(gl);
    for (const Complex& v : {s.s11, s.s12, s.s21, s.s22, gl}) input << v.re.value() << ' ' << v.im.value() << ' ';
    input << '\n';
  }
  const std::string out = testing_support::runPython(R"(
import sys
import numpy as np
for line in sys.stdin:
    v = [float(x) for x in line.split()]
    s11, s12, s21, s22, gl = (complex(v[i], v[i + 1]) for i in range(0, 10, 2))
    gin = s11 + s12 * s21 * gl / (1 - s22 * gl)
    gp = abs(s21) ** 2 * (1 - abs(gl) ** 2) / ((1 - abs(gin) ** 2) * abs(1 - s22 * gl) ** 2)
    gs = np.conj(gin)
    gout = s22 + s12 * s21 * gs / (1 - s11 * gs)
    zl = 50 * (1 + gl) / (1 - gl)
    print(abs(gin), 10 * np.log10(gp) if abs(gin) < 1 else 0, abs(gout), zl.real, zl.imag)
)",
                                                       input.str());
  std::istringstream peer(out);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    double ginMag = 0, gainDb = 0, goutMag = 0, zr = 0, zx = 0;
    ASSERT_TRUE(peer >> ginMag >> gainDb >> goutMag >> zr >> zx) << cases[i].what;
    const LoadFigures f = loadFigures(devices[i], loads[i]);
    EXPECT_TRUE(f.onChart) << cases[i].what;
    ASSERT_TRUE(f.gammaInKnown) << cases[i].what;
    EXPECT_NEAR(f.gammaInMag.value(), ginMag, 2e-5 * std::max(1.0, ginMag)) << cases[i].what;
    EXPECT_EQ(f.loadStable, ginMag < 1) << cases[i].what;
    if (f.loadStable) {
      EXPECT_NEAR((Single(10) * core::log10(f.operatingGain)).value(), gainDb, 2e-4) << cases[i].what;
      EXPECT_NEAR(f.gammaOutMag.value(), goutMag, 2e-5 * std::max(1.0, goutMag)) << cases[i].what;
      EXPECT_EQ(f.sourceStable, goutMag < 1) << cases[i].what;
    }
    const core::Rect z = impedanceAtReflection({loads[i].re, loads[i].im}, 50);
    EXPECT_NEAR(z.re.value(), zr, 2e-5 * std::max(1.0, std::abs(zr))) << cases[i].what;
    EXPECT_NEAR(z.im.value(), zx, 2e-5 * std::max(1.0, std::abs(zx))) << cases[i].what;
  }
  // The table holds both kinds of load of the K < 1 device.
  EXPECT_FALSE(loadFigures(devices[6], loads[6]).loadStable && loadFigures(devices[5], loads[5]).loadStable &&
               loadFigures(devices[4], loads[4]).loadStable);
}

// A unilateral device solved by hand: S11 = 0, S12 = 0, S21 = 2, S22 = 0.5.
// Gin = 0 whatever the load, so Gout = S22 and Gp = 4 (1 - |GL|^2) / |1 - 0.5 GL|^2:
// GL = 0.5 gives 4 (0.75) / 0.5625 = 5.3333; GL = -0.5 gives 3 / 1.5625 = 1.92.
TEST(LoadReadout, UnilateralDeviceSolvedByHand) {
  const SMatrix s{{0, 0}, {0, 0}, {2, 0}, {0.5f, 0}};
  struct Case {
    Complex gl;
    float gain;
  } cases[] = {{{0.5f, 0}, 5.333333f}, {{-0.5f, 0}, 1.92f}, {{0, 0}, 4}};
  for (const auto& c : cases) {
    const LoadFigures f = loadFigures(s, c.gl);
    ASSERT_TRUE(f.loadStable);
    EXPECT_NEAR(f.operatingGain.value(), c.gain, 1e-5);
    EXPECT_NEAR(f.gammaOutMag.value(), 0.5, 1e-6);
    EXPECT_TRUE(f.sourceStable);
  }
  // Off the chart, no figures; a load where 1 - S22 GL = 0 lies off it too.
  EXPECT_FALSE(loadFigures(s, {1, 0}).onChart);
  EXPECT_FALSE(loadFigures(s, {2, 0}).onChart);
}

// The design's state after the stability analysis and the circles of a
// desired gain.
DesignState designAt(const DeviceDeg& dv, float gainDb, WorkingDevice& d) {
  d.takeSParameters(testing_support::pointOf(dv, 1000));
  d.frequency = 1000;
  finishDeviceEntry(d);
  DesignState s;
  analyseStability(d, s);
  s.desiredGain = core::dbToPower(gainDb);
  gainAndOutputCircles(d, s);
  return s;
}

// The gain circle is the locus of one operating gain: a point snapped to it
// from anywhere, and every step walked along it, reaches the desired gain
// (two formulas worked independently: the circle's centre and radius, and
// Gp of the load).
TEST(GainCircle, SnappedAndWalkedPointsReachTheDesiredGain) {
  struct Case {
    const char* what;
    DeviceDeg device;
    float gainDb;
  } cases[] = {{"example, 12 dB", testing_support::kDesignExample, 12},
               {"example, 8 dB", testing_support::kDesignExample, 8},
               {"K < 1, 14 dB", kPotentiallyUnstable, 14}};
  for (const auto& c : cases) {
    WorkingDevice d;
    const DesignState s = designAt(c.device, c.gainDb, d);
    const SMatrix sm = sMatrixOf(d);
    const Circle circle = gainCircleOf(s);
    for (const Complex from : {Complex{0, 0}, Complex{0.3f, 0.4f}, Complex{-0.5f, 0.1f}, circle.centre}) {
      Complex at = nearestOnCircle(circle, from);
      for (int step = 0; step < 6; ++step) {
        if (twoport::norm(at) < Single(1) && loadFigures(sm, at).loadStable) {
          EXPECT_NEAR((Single(10) * core::log10(operatingGain(sm, at))).value(), c.gainDb, 1e-3) << c.what;
        }
        EXPECT_NEAR(twoport::abs(at - circle.centre).value(), circle.radius.value(), 1e-5) << c.what;
        at = alongCircle(circle, at, step % 2 ? Single(0.07f) : Single(-0.02f));
      }
    }
  }
}

TEST(GainCircle, NearestPointAndWalkSolvedByHand) {
  const Circle c{{0.5f, 0}, 0.25f};
  struct Case {
    Complex from, want;
  } cases[] = {
      {{0, 0}, {0.25f, 0}},       // along the axis, from outside
      {{0.5f, 0.1f}, {0.5f, 0.25f}},  // from inside, straight up
      {{0.5f, 0}, {0.25f, 0}},     // from the centre: the point facing the chart centre
  };
  for (const auto& k : cases) {
    const Complex got = nearestOnCircle(c, k.from);
    EXPECT_NEAR(got.re.value(), k.want.re.value(), 1e-6);
    EXPECT_NEAR(got.im.value(), k.want.im.value(), 1e-6);
  }
  // A circle round the chart centre, from its centre: the point at angle 0.
  const Complex origin = nearestOnCircle({{0, 0}, 0.5f}, {0, 0});
  EXPECT_NEAR(origin.re.value(), 0.5, 1e-6);
  // An arc of 0.25 pi/12 turns 15 degrees: from (0.25, 0) to
  // 0.5 - 0.25 (cos 15, -sin 15) anticlockwise... round (0.5, 0), the point
  // at 180 degrees moves to 195 degrees.
  const Complex walked = alongCircle(c, {0.25f, 0}, Single(0.25f) * core::kPi / Single(12));
  EXPECT_NEAR(walked.re.value(), 0.5 + 0.25 * std::cos(195 * kDegree), 1e-6);
  EXPECT_NEAR(walked.im.value(), 0.25 * std::sin(195 * kDegree), 1e-6);
  // A long arc turns at most 30 degrees.
  const Complex capped = alongCircle(c, {0.25f, 0}, -5);
  EXPECT_NEAR(capped.re.value(), 0.5 + 0.25 * std::cos(150 * kDegree), 1e-6);
  EXPECT_NEAR(capped.im.value(), 0.25 * std::sin(150 * kDegree), 1e-6);
}

// Points typed in: G = (Z - 50) / (Z + 50) and Z = 50 (1 + G) / (1 - G),
// worked by hand (0.5 at 90 degrees is 50 (1 + 0.5j) / (1 - 0.5j) =
// 50 (0.6 + 0.8j) = 30 + j40), and the refusals.
TEST(TypedPoint, ImpedancesAndReflectionsSolvedByHand) {
  struct Case {
    bool impedance;
    float a, b;
    float gRe, gIm, zR, zX;
    const char* refusal;  // nullptr: placed
  } cases[] = {
      {true, 50, 0, 0, 0, 50, 0, nullptr},
      {true, 100, 0, 1.0f / 3, 0, 100, 0, nullptr},
      {true, 50, 50, 0.2f, 0.4f, 50, 50, nullptr},  // (j50) / (100 + j50) = 0.2 + 0.4j
      {true, 30, 40, 0, 0.5f, 30, 40, nullptr},
      {true, 0, 50, 0, 0, 0, 0, "Refused: R = 0, on the rim"},
      {true, -10, 0, 0, 0, 0, 0, "Refused: R < 0, off chart"},
      {true, 50, 2e6f, 0, 0, 0, 0, "Refused: over 1E6 ohms"},
      {false, 0.5f, 90, 0, 0.5f, 30, 40, nullptr},
      {false, 0, 0, 0, 0, 50, 0, nullptr},
      {false, 0.5f, 180, -0.5f, 0, 50.0f / 3, 0, nullptr},
      {false, 1, 0, 0, 0, 0, 0, "Refused: |G| >= 1"},
      {false, -0.2f, 0, 0, 0, 0, 0, "Refused: |G| below 0"},
      {false, 0.5f, 400, 0, 0, 0, 0, "Refused: angle past 360"},
  };
  for (const auto& c : cases) {
    const TypedPoint t = c.impedance ? pointFromImpedance(c.a, c.b, 50) : pointFromReflection(c.a, c.b, 50);
    const std::string what = std::string(c.impedance ? "Z " : "G ") + std::to_string(c.a) + ", " + std::to_string(c.b);
    if (c.refusal) {
      EXPECT_FALSE(t.point) << what;
      EXPECT_EQ(t.refusal, c.refusal) << what;
      // Every refusal fits the chart's prompt row.
      EXPECT_LE(t.refusal.size(), 26u) << what;
      continue;
    }
    ASSERT_TRUE(t.point) << what << ": " << t.refusal;
    // Degrees become radians through the program's own factor, 0.0174532,
    // which puts 180 degrees 1.7E-5 short of pi.
    EXPECT_NEAR(t.point->gamma.re.value(), c.gRe, 2e-5) << what;
    EXPECT_NEAR(t.point->gamma.im.value(), c.gIm, 2e-5) << what;
    EXPECT_NEAR(t.point->impedance.re.value(), c.zR, 1e-3) << what;
    EXPECT_NEAR(t.point->impedance.im.value(), c.zX, 1e-3) << what;
  }
}

TEST(TypedPoint, TwoNumbersOnALine) {
  struct Case {
    const char* line;
    bool read;
    float a, b;
  } cases[] = {
      {"50,-20", true, 50, -20},  {" 0.5 , 45 ", true, 0.5f, 45}, {"1E2,.5", true, 100, 0.5f},
      {"50", false, 0, 0},        {"", false, 0, 0},              {"a,b", false, 0, 0},
      {"1,2,3", false, 0, 0},     {"1e39,1", false, 0, 0},        {"50 ohms,1", false, 0, 0},
  };
  for (const auto& c : cases) {
    const auto got = twoNumbers(c.line);
    ASSERT_EQ(got.has_value(), c.read) << c.line;
    if (!got) continue;
    EXPECT_EQ(got->first.value(), c.a) << c.line;
    EXPECT_EQ(got->second.value(), c.b) << c.line;
  }
}

// Cells written over (a prompt, a readout) and put back: every pixel and
// character as it was, in both graphics modes; a block partly off the
// screen is clipped.
TEST(SavedCells, PutBackExactly) {
  for (int mode : {9, 12}) {
    pc::GraphicsScreen g;
    g.setMode(mode, nullptr);
    g.line(0, 0, 639, g.height() - 1, pc::colour::kRed);
    g.line(0, 40, 639, 30, pc::colour::kBrown);
    g.drawChar(1, 3, 'A', pc::colour::kWhite, pc::colour::kBlack);
    const std::vector<std::uint8_t> pixels = g.pixels();
    const pc::SavedCells saved = g.saveCells(0, 0, 4, 80);
    for (int col = 0; col < 80; ++col) g.drawChar(1, col, 'x', pc::colour::kYellow, pc::colour::kBlue);
    g.setPixel(5, 5, pc::colour::kGreen);
    g.restoreCells(saved);
    EXPECT_EQ(g.pixels(), pixels) << mode;
    EXPECT_EQ(g.charAt(1, 3), 'A') << mode;
    EXPECT_EQ(g.charAt(1, 4), ' ') << mode;

    const pc::SavedCells edge = g.saveCells(g.rows() - 1, 70, 4, 20);
    EXPECT_EQ(edge.rows, 1) << mode;
    EXPECT_EQ(edge.cols, 10) << mode;
  }
}

}  // namespace
