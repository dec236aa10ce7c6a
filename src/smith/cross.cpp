// Moving the cross over the Smith chart with the arrow keys.
#include "smith/cross.h"

#include <string>

#include "pc/colours.h"

namespace program {

namespace {

// Scan codes of the keys, as key polling returns them after a zero.
constexpr char kRight = 'M', kLeft = 'K', kUp = 'H', kDown = 'P', kPgUp = 'I', kPgDn = 'Q';

Single lastColumn() { return 629; }
Single lastRow(Single centreY) { return Single(2) * centreY - Single(9); }

}  // namespace

// The classic program drew the cross in the empty left margin and captured
// it; we build the same image directly, so that nothing already on the screen
// can get into it.
pc::PixelBlock crossImage() {
  pc::PixelBlock b;
  b.width = kCrossWidth;
  b.height = kCrossHeight;
  b.pixels.assign(static_cast<std::size_t>(kCrossWidth * kCrossHeight), 0);
  for (int x = 0; x < kCrossWidth; ++x)
    b.pixels[static_cast<std::size_t>(kCrossCentreDy * kCrossWidth + x)] = pc::colour::kBrightWhite;
  for (int y = 0; y < kCrossHeight; ++y)
    b.pixels[static_cast<std::size_t>(y * kCrossWidth + kCrossCentreDx)] = pc::colour::kBrightWhite;
  return b;
}

core::Rect reflectionAtPixel(Single column, Single row, const ChartGeometry& g) {
  const auto [r, rx] = g.scale();
  return {(column - g.centreX) / rx, (g.centreY - row) / r};
}

CrossCorner cornerAt(core::Rect gamma, const ChartGeometry& g) {
  const auto [r, rx] = g.scale();
  const Single centreX = g.centreX, centreY = g.centreY;
  // The classic cross starts with its corner 6 columns right of the chart
  // centre and moves 3 columns at a time.
  const Single base = centreX + Single(6);
  const Single wantColumn = centreX + rx * gamma.re - Single(kCrossCentreDx);
  Single column = base + Single(3) * Single(static_cast<int>(core::roundHalfEven((wantColumn - base) / Single(3))));
  Single row = Single(static_cast<int>(core::roundHalfEven(centreY - r * gamma.im - Single(kCrossCentreDy))));
  while (column < Single(0)) column += Single(3);
  while (column > lastColumn()) column -= Single(3);
  if (row < Single(0)) row = 0;
  if (row > lastRow(centreY)) row = lastRow(centreY);
  return {column, row};
}

CrossCorner cornerExactlyAt(core::Rect gamma, const ChartGeometry& g) {
  const auto [r, rx] = g.scale();
  Single column = g.centreX + rx * gamma.re - Single(kCrossCentreDx);
  Single row = g.centreY - r * gamma.im - Single(kCrossCentreDy);
  if (column < Single(0)) column = 0;
  if (column > lastColumn()) column = lastColumn();
  if (row < Single(0)) row = 0;
  if (row > lastRow(g.centreY)) row = lastRow(g.centreY);
  return {column, row};
}

CrossCorner moveCross(console::Console& con, const ChartGeometry& g, CrossCorner start, bool& coarse,
                      const std::function<void(core::Rect gamma, bool coarse)>& readout, const OtherCrossKey& otherKey) {
  auto& gfx = con.machine().display;
  const pc::PixelBlock cross = crossImage();
  const auto putCross = [&](const CrossCorner& at) {
    gfx.graphicsScreen().putXor(static_cast<int>(core::roundHalfEven(at.column)),
                                static_cast<int>(core::roundHalfEven(at.row)), cross);
  };
  const auto show = [&](const CrossCorner& corner) {
    readout(reflectionAtPixel(corner.column + Single(kCrossCentreDx), corner.row + Single(kCrossCentreDy),
                              g),
            coarse);
  };

  CrossCorner at = start;
  putCross(at);
  show(at);
  for (;;) {
    const std::string key = con.inkey();
    if (key == "+") break;
    if (key == "\t") {
      coarse = !coarse;
      show(at);
      continue;
    }
    if (key.empty()) continue;
    if (key.size() != 2 || key[0] != '\0' || (key[1] != kRight && key[1] != kLeft && key[1] != kUp &&
                                              key[1] != kDown && key[1] != kPgUp && key[1] != kPgDn)) {
      if (!otherKey) continue;
      putCross(at);
      if (const auto next = otherKey(key, at)) at = *next;
      putCross(at);
      show(at);
      continue;
    }
    const int columns = coarse ? kCoarseColumns : kFineColumns;
    const int rows = coarse ? kCoarseRows : kFineRows;
    CrossCorner next = at;
    switch (key[1]) {
      case kRight: next.column += Single(columns); break;
      case kLeft: next.column -= Single(columns); break;
      case kUp: next.row -= Single(rows); break;
      case kDown: next.row += Single(rows); break;
      case kPgUp: next.row -= Single(kCoarseRows); break;
      case kPgDn: next.row += Single(kCoarseRows); break;
      default: continue;
    }
    // A move past the edge is taken back, so the cross stays on the screen.
    if (next.column < Single(0) || next.column > lastColumn() || next.row < Single(0) ||
        next.row > lastRow(g.centreY))
      continue;
    putCross(at);
    at = next;
    putCross(at);
    show(at);
  }
  putCross(at);
  return at;
}

}  // namespace program
