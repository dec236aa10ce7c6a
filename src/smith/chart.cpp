// Drawing the Smith chart and plotting circles on it.
//
// Every circle is a polygon of straight chords between points computed in
// single precision; the graphics layer rounds the end points to the nearest
// pixel and clips at the screen edge. The chord count grows with the radius,
// so that point markers are drawn quickly and large circles still look round.
#include "smith/smith.h"

#include <utility>

#include "pc/colours.h"

namespace program {

using core::cos;
using core::kPi;
using core::sin;

namespace {

// The colours of the chart.
constexpr int kRimAndResistance = pc::colour::kGreen;
constexpr int kReactance = pc::colour::kCyan;
constexpr int kRealAxis = pc::colour::kMagenta;  // and the centre tick

void drawLines(console::Console& con, const std::vector<ChartLine>& lines) {
  auto& gfx = con.machine().display.graphicsScreen();
  for (const auto& l : lines)
    gfx.line(l.x0.value(), l.y0.value(), l.x1.value(), l.y1.value(), l.colour);
}

}  // namespace

int circleChordCount(Single radius) {
  // Each later rule overrides the earlier ones.
  int n = 30;
  if (radius > 1.5f) n = 50;
  if (radius > Single(2)) n = 70;
  if (radius > Single(4)) n = 100;
  if (radius > Single(8)) n = 200;
  if (radius < 0.5f) n = 20;
  // The marker is recognised by its exact radius: always an octagon.
  if (radius == kMarkerRadius) n = 8;
  return n;
}

int reactanceArcChordCount(Single rho) {
  int n = 100;
  if (rho >= 1.2f) n = 170;
  if (rho >= Single(4)) n = 200;
  if (rho <= 0.8f) n = 90;
  if (rho <= 0.5f) n = 70;
  return n;
}

std::vector<ChartLine> smithChartLines(const ChartGeometry& g) {
  // Named copies: the lambdas below capture them, which a structured
  // binding allows only from clang 16 on (the browser's build has 14).
  const ChartGeometry::Scale scale = g.scale();
  const Single r = scale.r, rx = scale.rx;
  const Single centreX = g.centreX, centreY = g.centreY;
  const Single twoPi = kPi * Single(2);
  std::vector<ChartLine> lines;

  // Rim, |G| = 1.
  {
    Single px = centreX + rx * cos(Single(0)), py = centreY - r * sin(Single(0));
    for (int k = 1; k <= 30; ++k) {
      const Single theta = Single(k) * twoPi / Single(30);
      const Single x = centreX + rx * cos(theta), y = centreY - r * sin(theta);
      lines.push_back({px, py, x, y, kRimAndResistance});
      px = x;
      py = y;
    }
  }
  // Real axis and centre tick.
  lines.push_back({centreX - rx, centreY, centreX + rx, centreY, kRealAxis});
  lines.push_back({centreX, centreY - Single(3), centreX, centreY + Single(3), kRealAxis});

  for (Single v = 0.25f; v <= 2.25f; v += 0.5f) {
    // Constant resistance r = v: radius 1 / (1 + v) around G = v / (1 + v).
    // It lies inside the rim and needs no test.
    {
      const Single rho = Single(1) / (Single(1) + v);
      const Single cx = centreX + rx * v / (Single(1) + v);
      const int n = rho < 0.5f ? 20 : 30;
      Single px = cx + rho * rx * cos(Single(0)), py = centreY + rho * r * sin(Single(0));
      for (int k = 1; k <= n; ++k) {
        const Single theta = Single(k) * twoPi / Single(n);
        const Single x = cx + rho * rx * cos(theta), y = centreY + rho * r * sin(theta);
        lines.push_back({px, py, x, y, kRimAndResistance});
        px = x;
        py = y;
      }
    }
    // Constant reactance x = -v: radius 1 / v around G = 1 - j / v. Half of
    // it, from its lowest point up to G = 1, faces the chart; only chords
    // inside the rim are drawn, each with its mirror image across the real
    // axis, which is the arc x = +v.
    {
      const Single rho = Single(1) / v;
      const int n = reactanceArcChordCount(rho);
      const Single cx = centreX + rx, cy = centreY + r / v;
      const auto inside = [&](Single x, Single y) {
        const Single u = (x - centreX) / rx, w = (y - centreY) / r;
        return u * u + w * w <= Single(1);
      };
      const auto point = [&](int k, Single& x, Single& y) {
        const Single theta = kPi / Single(2) + Single(k) * kPi / Single(n);
        x = cx + rho * rx * cos(theta);
        y = cy + rho * r * sin(theta);
      };
      Single px, py;
      point(0, px, py);
      for (int k = 1; k <= n; ++k) {
        Single x, y;
        point(k, x, y);
        if (inside(px, py) && inside(x, y)) {
          lines.push_back({px, py, x, y, kReactance});
          const Single twoCy = Single(2) * centreY;
          lines.push_back({px, twoCy - py, x, twoCy - y, kReactance});
        }
        px = x;
        py = y;
      }
    }
  }
  return lines;
}

void drawSmithChart(console::Console& con, const ChartGeometry& g) {
  con.setMode(static_cast<int>(core::roundHalfEven(g.screenMode)));
  // The grid is the same on every chart and its arithmetic cannot fail: where
  // no pixel is drawn (a headless run without pictures) it is not worked out.
  if (!std::as_const(con.machine().display).graphicsScreen().pixelsKept()) return;
  drawLines(con, smithChartLines(g));
}

std::vector<ChartLine> circleLines(const ChartGeometry& g, int colour, Single centreMag, Single centreAng,
                                   Single radius) {
  const auto [r, rx] = g.scale();
  const Single re = centreMag * cos(centreAng), im = centreMag * sin(centreAng);
  const Single cx = g.centreX + rx * re, cy = g.centreY - r * im;
  const int n = circleChordCount(radius);
  const Single twoPi = kPi * Single(2);
  const Single bottom = Single(2) * g.centreY;

  std::vector<ChartLine> lines;
  Single px = cx + radius * rx * cos(Single(0)), py = cy + radius * r * sin(Single(0));
  for (int k = 1; k <= n; ++k) {
    const Single theta = Single(k) * twoPi / Single(n);
    const Single x = cx + radius * rx * cos(theta), y = cy + radius * r * sin(theta);
    // Only the starting point is tested; the graphics layer clips the rest.
    if (px >= Single(0) && px <= Single(639) && py >= Single(0) && py <= bottom)
      lines.push_back({px, py, x, y, colour});
    px = x;
    py = y;
  }
  return lines;
}

void plotCircle(console::Console& con, const ChartGeometry& g, int colour, Single centreMag, Single centreAng,
                Single radius) {
  drawLines(con, circleLines(g, colour, centreMag, centreAng, radius));
}

}  // namespace program
