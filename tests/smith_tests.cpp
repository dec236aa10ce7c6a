// The Smith chart: its grid, plotted circles, picking a load or a source
// on it, and the labels and marks of the source plane.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <memory>
#include <string>

#include "design/stability.h"
#include "frontend/console_fonts.h"
#include "key_queue.h"
#include "smith/cross.h"
#include "smith/marks.h"
#include "smith/smith.h"

using core::Single;
using namespace program;

namespace {

constexpr float kDivisor = 0.55f;
constexpr double kPixelsPerUnit = 94.0 / static_cast<double>(kDivisor);

// The chart as start-up places it: about centre row 175 on the EGA's screen
// (mode 9), 240 on the VGA's (mode 12).
ChartGeometry chartAt(Single centreY) { return {centreY == Single(175) ? 9 : 12, kDivisor, 1, 319, centreY}; }

struct Bench {
  explicit Bench(int screenMode = 12)
      : machine(config()), con(machine), geometry(chartAt(screenMode == 12 ? 240 : 175)) {}
  static pc::MachineConfig config() {
    pc::MachineConfig c;
    c.printer = std::make_shared<pc::PrinterFile>("/dev/null");
    c.fonts = frontend::consoleFonts();
    return c;
  }
  void chart() { drawSmithChart(con, geometry); }
  const pc::GraphicsScreen& gfx() const { return machine.display.graphicsScreen(); }

  pc::Machine machine;
  console::Console con;
  ChartGeometry geometry;
};

struct Box {
  int left = 1 << 20, right = -1, top = 1 << 20, bottom = -1;
};
Box boxOfColour(const pc::GraphicsScreen& g, int colour) {
  Box b;
  for (int y = 0; y < g.height(); ++y)
    for (int x = 0; x < pc::GraphicsScreen::kWidth; ++x)
      if (g.pixel(x, y) == colour) {
        b.left = std::min(b.left, x);
        b.right = std::max(b.right, x);
        b.top = std::min(b.top, y);
        b.bottom = std::max(b.bottom, y);
      }
  return b;
}

// The normalised impedance z = (1 + G) / (1 - G) at a pixel of the chart.
std::complex<double> zAt(double x, double y, double centreY) {
  const std::complex<double> g((x - 319) / kPixelsPerUnit, (centreY - y) / kPixelsPerUnit);
  return (1.0 + g) / (1.0 - g);
}

TEST(ChordCount, GrowsWithTheRadiusAndTheMarkerIsAnOctagon) {
  struct Case {
    float radius;
    int chords;
  } cases[] = {
      {0.3f, 20},  {0.0f, 20},  {-3.0f, 20},  // below 0.5, negative radii included
      {0.5f, 30},  {1.0f, 30},  {1.5f, 30},   // 30 up to 1.5 inclusive
      {1.8f, 50},  {2.0f, 50},                // above 1.5
      {3.0f, 70},  {4.0f, 70},                // above 2
      {6.0f, 100}, {8.0f, 100},               // above 4
      {10.0f, 200},                           // above 8
      {0.020619f, 8},                         // the marker radius exactly
      {0.02062f, 20},                         // a hair away from it: an ordinary small circle
  };
  for (const auto& c : cases) EXPECT_EQ(circleChordCount(c.radius), c.chords) << c.radius;
  EXPECT_EQ(circleChordCount(kMarkerRadius), 8);
}

TEST(ChordCount, ReactanceArcsOfTheFiveGridValues) {
  struct Case {
    float v;
    int chords;
  } cases[] = {{0.25f, 200}, {0.75f, 170}, {1.25f, 90}, {1.75f, 90}, {2.25f, 70}};
  for (const auto& c : cases) EXPECT_EQ(reactanceArcChordCount(Single(1) / Single(c.v)), c.chords) << c.v;
  EXPECT_EQ(reactanceArcChordCount(1), 100);  // between 0.8 and 1.2 the count stays 100
}

TEST(SmithChart, RimSpansTheDrawnRowsAndColumnsInBothModes) {
  // No vertex of the 30-chord rim lies at 90 degrees, so the ideal circle's
  // top and bottom rows are never reached.
  struct Case {
    int mode;
    Box rim;
  } cases[] = {{9, {148, 490, 5, 345}}, {12, {148, 490, 70, 410}}};
  for (const auto& c : cases) {
    Bench b(c.mode);
    b.chart();
    const Box green = boxOfColour(b.gfx(), 2);
    EXPECT_EQ(green.left, c.rim.left) << c.mode;
    EXPECT_EQ(green.right, c.rim.right) << c.mode;
    EXPECT_EQ(green.top, c.rim.top) << c.mode;
    EXPECT_EQ(green.bottom, c.rim.bottom) << c.mode;
    // The real axis and the tick: the centre pixel is magenta, and so is the
    // axis at the rim's left end.
    EXPECT_EQ(b.gfx().pixel(319, static_cast<int>(b.geometry.centreY.value()) - 3), 5);
    EXPECT_EQ(b.gfx().pixel(150, static_cast<int>(b.geometry.centreY.value())), 5);
  }
}

TEST(SmithChart, GridIsTheRimAxisTickFiveResistanceCirclesAndFivePairsOfArcs) {
  const Single centreY = 175;
  const auto lines = smithChartLines(chartAt(centreY));
  ASSERT_GT(lines.size(), 32u);
  for (int k = 0; k < 30; ++k) EXPECT_EQ(lines[static_cast<std::size_t>(k)].colour, 2) << k;
  EXPECT_EQ(lines[30].colour, 5);
  EXPECT_EQ(lines[31].colour, 5);
  const auto greens = std::count_if(lines.begin(), lines.end(), [](const ChartLine& l) { return l.colour == 2; });
  EXPECT_EQ(greens, 30 + 30 + 30 + 20 + 20 + 20);  // rim; r = 0.25 and 0.75; r = 1.25, 1.75, 2.25

  // Every vertex of a resistance circle has the resistance of its circle
  // (but the point G = 1, where z is infinite); every cyan chord lies inside
  // the rim and comes with its mirror image, whose reactance has the
  // opposite sign.
  std::vector<double> resistances;
  for (std::size_t i = 32; i < lines.size(); ++i) {
    const auto& l = lines[i];
    const auto z0 = zAt(l.x0.value(), l.y0.value(), 175), z1 = zAt(l.x1.value(), l.y1.value(), 175);
    if (l.colour == 2) {
      if (std::abs(z0) < 1e4) resistances.push_back(z0.real());
    } else {
      ASSERT_EQ(l.colour, 3);
      ASSERT_LT(i + 1, lines.size());
      const auto& m = lines[++i];
      EXPECT_EQ(m.x0, l.x0);
      EXPECT_EQ((m.y0 + l.y0).value(), 350.0f);
      for (const auto& z : {z0, z1}) {
        const auto g = (z - 1.0) / (z + 1.0);
        EXPECT_LE(std::abs(g), 1.0 + 1e-6);  // inside or on the rim
        if (std::abs(z) < 1e4) {
          EXPECT_LT(z.imag(), 0.0);  // the lower chord belongs to x = -v
          EXPECT_NEAR(z.imag(), z0.imag(), 1e-3 * std::abs(z0.imag()));
          // The mirror chord has the opposite reactance.
          EXPECT_NEAR(zAt(m.x0.value(), m.y0.value(), 175).imag(), -z0.imag(), 1e-3 * std::abs(z0.imag()));
        }
      }
    }
  }
  for (double r : resistances) {
    const double nearest = std::round((r - 0.25) * 2) / 2 + 0.25;
    EXPECT_NEAR(r, nearest, 1e-3) << r;
  }
  // The five reactance values appear, each on both arcs.
  for (float v : {0.25f, 0.75f, 1.25f, 1.75f, 2.25f}) {
    const bool found = std::any_of(lines.begin(), lines.end(), [&](const ChartLine& l) {
      return l.colour == 3 && std::abs(zAt(l.x0.value(), l.y0.value(), 175).imag() + v) < 1e-3;
    });
    EXPECT_TRUE(found) << v;
  }
}

TEST(PlotCircle, DrawsEveryChordOfACircleOnTheScreen) {
  struct Case {
    float mag, angDeg, radius;
    std::size_t chords;
  } cases[] = {
      {0.0f, 0.0f, 0.3f, 20},           // around the chart centre
      {0.5f, 45.0f, 0.0f, 20},          // radius 0: twenty chords of no length
      {0.338f, 41.2f, 0.581f, 30},      // the gain circle of the example design
      {0.4f, -90.0f, 0.020619f, 8},     // a point marker
  };
  for (const auto& c : cases) {
    const Single ang = Single(c.angDeg) * core::kDegToRad;
    const auto lines = circleLines(chartAt(175), 6, c.mag, ang, c.radius);
    EXPECT_EQ(lines.size(), c.chords) << c.mag << " " << c.radius;
    for (const auto& l : lines) EXPECT_EQ(l.colour, 6);
  }
}

TEST(PlotCircle, ChordsStartOnlyOnTheScreen) {
  struct Case {
    float mag, angDeg, radius, centreY;
    std::size_t most;  // the polygon's chord count
  } cases[] = {
      {2.57f, 41.2f, 1.31f, 175, 30},   // the example's output stability circle, half off the screen
      {6.06f, 60.0f, 4.67f, 240, 200},  // a large input stability circle
      {-2.57f, 41.2f, 1.31f, 175, 30},  // the same, centre opposite the angle
      {20.0f, 0.0f, 0.3f, 175, 20},     // far off: nothing drawn
  };
  for (const auto& c : cases) {
    const Single ang = Single(c.angDeg) * core::kDegToRad;
    const auto lines = circleLines(chartAt(c.centreY), 4, c.mag, ang, c.radius);
    EXPECT_LT(lines.size(), c.most) << c.mag;
    for (const auto& l : lines) {
      EXPECT_GE(l.x0.value(), 0.0f);
      EXPECT_LE(l.x0.value(), 639.0f);
      EXPECT_GE(l.y0.value(), 0.0f);
      EXPECT_LE(l.y0.value(), 2 * c.centreY);
    }
  }
  EXPECT_TRUE(circleLines(chartAt(175), 4, 20.0f, 0, 0.3f).empty());
}

TEST(PlotCircle, NegativeCentreMagnitudeLiesOppositeTheAngle) {
  Bench b(9);
  b.chart();
  plotCircle(b.con, chartAt(175), 6, -0.5f, 0, 0.1f);
  const Box brown = boxOfColour(b.gfx(), 6);
  // Centre at G = -0.5: column 319 - 85.45; radius 17.1 pixels.
  EXPECT_NEAR((brown.left + brown.right) / 2.0, 319 - 0.5 * kPixelsPerUnit, 1.0);
  EXPECT_NEAR((brown.top + brown.bottom) / 2.0, 175, 1.0);
  EXPECT_NEAR(brown.right - brown.left, 2 * 0.1 * kPixelsPerUnit, 1.0);
}

TEST(PlotCircle, MarkerIsAnOctagonAboutSevenPixelsAcross) {
  Bench b(12);
  b.chart();
  plotCircle(b.con, chartAt(240), 7, 0.5f, 0, kMarkerRadius);
  const Box white = boxOfColour(b.gfx(), 7);
  // 3.52 pixels from the centre 404.45, 240: columns 401..408, rows 236..244.
  EXPECT_EQ(white.right - white.left, 7);
  EXPECT_EQ(white.bottom - white.top, 8);
  EXPECT_NEAR((white.left + white.right) / 2.0, 319 + 0.5 * kPixelsPerUnit, 1.0);
}

TEST(Readout, ImpedanceUnderAPixel) {
  // Against the same mapping worked in double precision.
  struct Case {
    float column, row;
  } cases[] = {
      {319, 175},  // the chart centre is the reference
      {330, 156},  // the cross's starting centre
      {318, 175},  // one column left: just below 50 ohms, no reactance
      {233, 175},  // left half of the real axis
      {400, 100},  // upper half: inductive
      {400, 250},  // lower half: capacitive
      {150, 175},  // next to the short circuit
  };
  for (const auto& c : cases) {
    const auto z = impedanceAtPixel(c.column, c.row, 50, chartAt(175));
    const auto expected = 50.0 * zAt(c.column, c.row, 175);
    EXPECT_NEAR(z.re.value(), expected.real(), 1e-4 * std::abs(expected)) << c.column << "," << c.row;
    EXPECT_NEAR(z.im.value(), expected.imag(), 1e-4 * std::abs(expected)) << c.column << "," << c.row;
  }
  EXPECT_EQ(impedanceAtPixel(319, 175, 50, chartAt(175)).re.value(), 50.0f);
  const auto left = impedanceAtPixel(318, 175, 50, chartAt(175));
  EXPECT_LT(left.re.value(), 50.0f);
  EXPECT_EQ(left.im.value(), 0.0f);
  EXPECT_GT(impedanceAtPixel(400, 100, 50, chartAt(175)).im.value(), 0.0f);
}

TEST(ImpedanceToReflection, IsTheInverseOfReflectionToImpedance) {
  struct Case {
    float mag, angDeg;
    float reflMag, reflAngDeg;
  } cases[] = {
      {150, 0, 0.5f, 0},                   // 3 Z0: halfway to the open circuit
      {50.0f / 3, 0, 0.5f, 180},           // Z0 / 3: the angle rule puts it at pi
      {50, 90, 1, 90},                     // j Z0 lies on the rim at the top
      {70.71068f, -45, 0.4472136f, -63.43495f},  // 50 - j50
  };
  for (const auto& c : cases) {
    const auto g = impedanceToReflection(c.mag, Single(c.angDeg) * core::kDegToRad, 50);
    EXPECT_NEAR(g.mag.value(), c.reflMag, 1e-5) << c.mag;
    EXPECT_NEAR(g.ang.value() * 180 / M_PI, c.reflAngDeg, 1e-3) << c.mag;
  }
  for (float m : {0.1f, 0.45f, 0.9f})
    for (float a : {-170.0f, -60.0f, 10.0f, 135.0f}) {
      const auto z = reflectionToImpedance(m, Single(a) * core::kDegToRad, 50);
      const auto g = impedanceToReflection(z.mag, z.ang, 50);
      EXPECT_NEAR(g.mag.value(), m, 2e-6) << m << " " << a;
      EXPECT_NEAR(g.ang.value() * 180 / M_PI, a, 2e-3) << m << " " << a;
    }
  // The reference itself: z - 1 is zero and the angle helper divides by it.
  EXPECT_THROW(impedanceToReflection(50, 0, 50), core::RuntimeFailure);
}

using Presses = std::vector<std::pair<pc::KeyWord, int>>;

// Keys pressed so many times each, then text typed.
testing_support::KeyQueue keysOf(const Presses& presses, const std::string& text) {
  testing_support::KeyQueue keys;
  for (auto [k, n] : presses) keys.press(k, n);
  keys.type(text);
  return keys;
}

// Runs selectLoad on a freshly drawn chart with the given keys.
LoadChoice pick(Bench& b, testing_support::KeyQueue host) {
  b.machine.setHost(&host);
  b.chart();
  const LoadChoice c = selectLoad(b.con, 50, b.geometry);
  b.machine.setHost(nullptr);
  return c;
}

TEST(SelectLoad, ArrowStepsAndScreenLimits) {
  using namespace pc::key;
  struct Case {
    int mode;
    Presses presses;
    std::string text;
    float column, row;  // the cross's centre where "+" took the point
  } cases[] = {
      {9, {}, "+c\n", 330, 156},                    // the start: 11 right of, 19 above the centre
      {12, {}, "+c\n", 330, 221},
      {9, {{kRight, 12}, {kDown, 3}}, "+c\n", 366, 159},
      {9, {{kRight, 200}}, "+c\n", 633, 156},      // corner column 628: 629 is not a step away
      {9, {{kLeft, 200}}, "+c\n", 6, 156},         // corner column 1
      {9, {{kUp, 300}}, "+c\n", 330, 4},           // corner row 0
      {9, {{kDown, 300}}, "+c\n", 330, 345},       // corner row 341 on the 350-row screen
      {12, {{kDown, 300}}, "+c\n", 330, 475},      // corner row 471 on the 480-row screen
      {9, {{kLeft, 1}, {kEnter, 1}, {kEsc, 1}}, "x+c\n", 327, 156},  // other keys are ignored
  };
  for (auto& c : cases) {
    Bench b(c.mode);
    const LoadChoice got = pick(b, keysOf(c.presses, c.text));
    const auto z = impedanceAtPixel(c.column, c.row, 50, b.geometry);
    EXPECT_EQ(got.resistance, z.re) << c.column << "," << c.row;
    EXPECT_EQ(got.reactance, z.im) << c.column << "," << c.row;
    const auto g = impedanceToReflection(core::magnitude(z.re, z.im), core::toPolar(z.re, z.im).ang, 50);
    EXPECT_EQ(got.reflMag, g.mag);
    EXPECT_EQ(got.reflAng, g.ang);
  }
}

// Beyond the classic keys: Tab switches the arrows to 12 pixels a step,
// PgUp and PgDn move 12 rows; using them marks the pick as helped.
TEST(SelectLoad, CoarseStepsBeyondTheClassicKeys) {
  using namespace pc::key;
  struct Case {
    Presses presses;
    float column, row;
    bool helped;
  } cases[] = {
      {{{kTab, 1}, {kRight, 2}, {kDown, 1}}, 354, 168, true},
      {{{kTab, 2}, {kRight, 2}}, 336, 156, true},  // Tab twice: the classic step again
      {{{kPgDn, 2}, {kPgUp, 1}}, 330, 168, true},
      {{{kPgUp, 20}}, 330, 12, true},               // a step past the top is taken back
      {{{kRight, 2}}, 336, 156, false},
  };
  for (auto& c : cases) {
    Bench b(9);
    const LoadChoice got = pick(b, keysOf(c.presses, "+c\n"));
    const auto z = impedanceAtPixel(c.column, c.row, 50, b.geometry);
    EXPECT_EQ(got.resistance, z.re) << c.column << "," << c.row;
    EXPECT_EQ(got.reactance, z.im) << c.column << "," << c.row;
    EXPECT_EQ(got.helped, c.helped) << c.column << "," << c.row;
  }
}

// Keys of the caller's: 'q' places the load exactly at 0.3 + j0.1 with an
// impedance of its own choosing; every other key means nothing to it.
struct PlacingKeys final : LoadPickingKeys {
  Answer key(const std::string& key, const LoadPoint&, bool) override {
    Answer a;
    if (key != "q") return a;
    a.used = true;
    a.moveTo = LoadPoint{{0.3f, 0.1f}, {81.25f, 17.5f}};
    return a;
  }
  void show(const LoadPoint& at, bool) override { shown.push_back(at.impedance.re.value()); }
  std::vector<float> shown;
};

TEST(SelectLoad, ALoadPlacedByTheCallerIsTakenAsPlacedUntilAnArrowMovesIt) {
  using namespace pc::key;
  const auto pickWith = [](Bench& b, testing_support::KeyQueue keys, PlacingKeys& more) {
    b.machine.setHost(&keys);
    b.chart();
    const LoadChoice c = selectLoad(b.con, 50, b.geometry, &more);
    b.machine.setHost(nullptr);
    return c;
  };
  {
    Bench b(9);
    PlacingKeys more;
    const LoadChoice got = pickWith(b, keysOf({}, "xq+c\n"), more);
    EXPECT_EQ(got.resistance.value(), 81.25f);
    EXPECT_EQ(got.reactance.value(), 17.5f);
    EXPECT_TRUE(got.helped);
    // Shown at the start and after 'q' only: 'x' means nothing to it.
    ASSERT_EQ(more.shown.size(), 2u);
    EXPECT_EQ(more.shown[1], 81.25f);
  }
  {
    // An arrow after it: the pixel under the cross again, the cross drawn
    // at the classic grid's corner nearest the placed point.
    Bench b(9);
    PlacingKeys more;
    auto keys = keysOf({}, "q");
    keys.press(kRight, 1);
    keys.type("+c\n");
    const LoadChoice got = pickWith(b, keys, more);
    const CrossCorner at = cornerAt({0.3f, 0.1f}, b.geometry);
    const auto z = impedanceAtPixel(at.column + Single(3 + kCrossCentreDx), at.row + Single(kCrossCentreDy), 50,
                                    b.geometry);
    EXPECT_EQ(got.resistance, z.re);
    EXPECT_EQ(got.reactance, z.im);
  }
  {
    // Without a key of the caller's, the classic pick: not helped.
    Bench b(9);
    PlacingKeys more;
    const LoadChoice got = pickWith(b, keysOf({}, "x+c\n"), more);
    EXPECT_FALSE(got.helped);
    EXPECT_EQ(got.resistance, impedanceAtPixel(330, 156, 50, b.geometry).re);
  }
}

TEST(SelectLoad, AnotherLoadStartsWhereTheLastWasTaken) {
  using namespace pc::key;
  Bench b(9);
  // "x" repeats the question; "l" goes back to the cross, still at 366,159.
  auto keys = keysOf({{kRight, 12}, {kDown, 3}}, "+x\nl\n");
  keys.press(kDown, 2);
  keys.type("+c\n");
  const LoadChoice got = pick(b, keys);
  const auto z = impedanceAtPixel(366, 161, 50, chartAt(175));
  EXPECT_EQ(got.resistance, z.re);
  EXPECT_EQ(got.reactance, z.im);
}

TEST(SelectLoad, LeavesTheChartAsItWasBesideTheMarker) {
  using namespace pc::key;
  // Wander over the grid and the real axis, take two points, then compare
  // the picture below the three caption rows with a chart on which only the
  // marker was plotted.
  Bench b(12);
  const LoadChoice got =
      pick(b, keysOf({{kLeft, 40}, {kDown, 19}, {kRight, 7}, {kUp, 60}}, "+l\n+c\n"));
  Bench expected(12);
  expected.chart();
  plotCircle(expected.con, chartAt(240), 7, got.reflMag, got.reflAng, kMarkerRadius);
  const int top = 3 * b.gfx().cellHeight();
  int differing = 0;
  for (int y = top; y < 480; ++y)
    for (int x = 0; x < 640; ++x) differing += b.gfx().pixel(x, y) != expected.gfx().pixel(x, y);
  EXPECT_EQ(differing, 0);
  EXPECT_GT(std::count(b.gfx().pixels().begin(), b.gfx().pixels().end(), 7), 0);
}

TEST(SelectLoad, ALoadOnTheRealAxisBelowZ0IsMarkedAtAnglePi) {
  using namespace pc::key;
  Bench b(9);
  // Centre row 175 is four rows below the start's corner row plus 19.
  const LoadChoice got = pick(b, keysOf({{kLeft, 20}, {kDown, 19}}, "+c\n"));
  EXPECT_EQ(got.reactance.value(), 0.0f);
  EXPECT_LT(got.resistance.value(), 50.0f);
  EXPECT_EQ(got.reflAng, core::kPi);
}

// Runs moveCross from the classic start (corner 325, 152 on the 350-row
// screen) on a freshly drawn chart; records every readout.
struct Moved {
  CrossCorner at;
  bool coarse;
  std::vector<std::pair<core::Rect, bool>> readouts;
};
Moved moveWith(Bench& b, testing_support::KeyQueue host, bool coarse = false) {
  b.machine.setHost(&host);
  b.chart();
  Moved m{{}, coarse, {}};
  m.at = moveCross(b.con, b.geometry, {325, b.geometry.centreY - Single(23)}, m.coarse,
                   [&](core::Rect g, bool step) { m.readouts.push_back({g, step}); });
  b.machine.setHost(nullptr);
  return m;
}

TEST(MoveCross, FineAndCoarseStepsAndTheScreenLimits) {
  using namespace pc::key;
  struct Case {
    const char* what;
    Presses presses;
    float column, row;  // the corner where "+" was pressed
    bool coarse;
  } cases[] = {
      {"no move", {}, 325, 152, false},
      {"fine right", {{kRight, 2}}, 331, 152, false},
      {"fine up", {{kUp, 3}}, 325, 149, false},
      {"coarse right", {{kTab, 1}, {kRight, 2}}, 349, 152, true},
      {"coarse left and down", {{kTab, 1}, {kLeft, 1}, {kDown, 1}}, 313, 164, true},
      {"Tab twice is fine again", {{kTab, 2}, {kRight, 1}}, 328, 152, false},
      {"PgDn", {{kPgDn, 1}}, 325, 164, false},
      {"PgUp", {{kPgUp, 2}}, 325, 128, false},
      // Moves past the edge are taken back, fine or coarse.
      {"fine right edge", {{kRight, 200}}, 628, 152, false},
      {"coarse right edge", {{kTab, 1}, {kRight, 100}}, 625, 152, true},
      {"coarse left edge", {{kTab, 1}, {kLeft, 100}}, 1, 152, true},
      {"PgUp top edge", {{kPgUp, 100}}, 325, 8, false},
      {"PgDn bottom edge", {{kPgDn, 100}}, 325, 332, false},
      {"other keys ignored", {{kEnter, 1}, {kEsc, 1}, {kHome, 1}, {kShiftTab, 1}}, 325, 152, false},
  };
  for (const auto& c : cases) {
    Bench b(9);
    const Moved m = moveWith(b, keysOf(c.presses, "x+"));
    EXPECT_EQ(m.at.column.value(), c.column) << c.what;
    EXPECT_EQ(m.at.row.value(), c.row) << c.what;
    EXPECT_EQ(m.coarse, c.coarse) << c.what;
    // The last readout is the reflection under the cross's centre.
    ASSERT_FALSE(m.readouts.empty());
    const core::Rect g = reflectionAtPixel(m.at.column + Single(5), m.at.row + Single(4), chartAt(175));
    EXPECT_EQ(m.readouts.back().first.re, g.re) << c.what;
    EXPECT_EQ(m.readouts.back().first.im, g.im) << c.what;
    EXPECT_EQ(m.readouts.back().second, c.coarse) << c.what;
  }
}

TEST(MoveCross, KeepsTheStepForTheNextCallAndLeavesTheChartAsItWas) {
  using namespace pc::key;
  Bench b(12);
  const Moved m = moveWith(b, keysOf({{kLeft, 30}, {kPgDn, 4}, {kTab, 1}, {kUp, 2}}, "+"), false);
  EXPECT_TRUE(m.coarse);
  // One readout at the start, then one for every move and change of step.
  EXPECT_EQ(m.readouts.size(), 1u + 30 + 4 + 1 + 2);
  Bench expected(12);
  expected.chart();
  EXPECT_EQ(b.gfx().pixels(), expected.gfx().pixels());
  // Started coarse, the arrows take the coarse step at once.
  Bench c(9);
  EXPECT_EQ(moveWith(c, keysOf({{kRight, 1}}, "+"), true).at.column.value(), 337);
}

TEST(CornerAt, PutsTheCrossCentreOnTheNearestPointOfTheGrid) {
  struct Case {
    float re, im;
    float column, row;  // the corner
  } cases[] = {
      {0, 0, 313, 171},               // centre 318, 175: 319 is not on the grid of 330 - 3k
      {0.5f, 0.5f, 400, 86},          // centre 404.45, 89.55: 405, 90
      {-0.9f, -0.3f, 160, 222},
      {5, 5, 628, 0},                 // far outside: the nearest corner on the screen
      {-5, -5, 1, 341},
  };
  for (const auto& c : cases) {
    const CrossCorner at = cornerAt({c.re, c.im}, chartAt(175));
    EXPECT_EQ(at.column.value(), c.column) << c.re << " " << c.im;
    EXPECT_EQ(at.row.value(), c.row) << c.re << " " << c.im;
  }
}

TEST(LabelPlace, BesideTheCircleInsideTheChartAndClearOfOtherLabels) {
  // A circle of radius 0.5 around the chart centre on the 480-row screen:
  // the top of the circle lies at pixel (319, 154.5), text row 10, and a
  // label of four characters centred on column 40.
  const auto first = labelPlace(chartAt(240), 16, 0, 0, 0.5f, 4, 5, 30, {});
  ASSERT_TRUE(first);
  EXPECT_EQ(first->row, 10);
  EXPECT_EQ(first->col, 38);
  EXPECT_EQ(first->width, 4);
  // With that place taken, the next label goes round the circle, clear of it.
  const auto second = labelPlace(chartAt(240), 16, 0, 0, 0.5f, 4, 5, 30, {*first});
  ASSERT_TRUE(second);
  EXPECT_TRUE(second->row != first->row || second->col > first->col + 4 || second->col + 4 < first->col);
  // A circle that stays off the chart gets no label.
  EXPECT_FALSE(labelPlace(chartAt(240), 16, 3, 0, 0.5f, 4, 5, 30, {}));
  // Labels keep to their rows, here 11 and 12, further round the circle.
  const auto low = labelPlace(chartAt(240), 16, 0, 0, 0.5f, 4, 11, 12, {});
  ASSERT_TRUE(low);
  EXPECT_GE(low->row, 11);
  EXPECT_LE(low->row, 12);
}

TEST(SideStrokes, PointIntoTheChosenSideAndStartOnTheChart) {
  const double centreX = 319, centreY = 240;
  const auto distance = [&](double x, double y) { return std::hypot(x - centreX, y - centreY) / kPixelsPerUnit; };
  for (bool inside : {true, false}) {
    const auto lines = sideStrokes(chartAt(240), 4, 0, 0, 0.5f, inside);
    // About one stroke every 0.06 of the circle's length.
    EXPECT_EQ(lines.size(), 53u);
    for (const auto& l : lines) {
      EXPECT_NEAR(distance(l.x0.value(), l.y0.value()), 0.5, 1e-4);
      EXPECT_NEAR(distance(l.x1.value(), l.y1.value()), inside ? 0.465 : 0.535, 1e-4);
      EXPECT_EQ(l.colour, 4);
    }
  }
  // A circle reaching beyond the rim: only the strokes that start on the chart.
  const auto lines = sideStrokes(chartAt(240), 4, 1.5f, 0, 1, false);
  EXPECT_GT(lines.size(), 0u);
  for (const auto& l : lines) EXPECT_LE(distance(l.x0.value(), l.y0.value()), 1.0 + 1e-5);
  // One of radius 12 still gets strokes where it crosses the chart.
  EXPECT_GT(sideStrokes(chartAt(240), 4, -10.8f, 6, 12.02f, true).size(), 20u);
}

}  // namespace
