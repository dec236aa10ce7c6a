// Picking the amplifier's load on the Smith chart with the arrow keys.
//
// A small cross moves over the chart while the impedance under its centre is
// shown above the chart; "+" takes the point. The cross is always combined
// with the picture by exclusive-or, so drawing it twice in the same place
// restores the chart exactly.
//
// The classic keys are the arrows and '+'. Tab, PgUp and PgDn give coarse
// steps, as on the low-noise chart; every other key goes to the caller's
// LoadPickingKeys, which may place the load exactly (snapped to a circle,
// typed in) and show what lies under the cross.
#include <optional>
#include <string>

#include "pc/colours.h"
#include "smith/cross.h"
#include "smith/smith.h"

namespace program {

using core::magnitude;

namespace {

// Scan codes of the arrow keys, as key polling returns them after a zero.
constexpr char kRight = 'M', kLeft = 'K', kUp = 'H', kDown = 'P', kPgUp = 'I', kPgDn = 'Q';

}  // namespace

// u + jv = G at the pixel, and Z = Z0 (1 + G) / (1 - G) split into
//   R = (1 - (u^2 + v^2)) / ((1 - u)^2 + v^2) Z0,  X = 2v / ((1 - u)^2 + v^2) Z0.
core::Rect impedanceAtPixel(Single column, Single row, Single z0, const ChartGeometry& g) {
  const auto [r, rx] = g.scale();
  return impedanceAtReflection({(column - g.centreX) / rx, (g.centreY - row) / r}, z0);
}

core::Rect impedanceAtReflection(core::Rect gamma, Single z0) {
  const Single u = gamma.re, v = gamma.im;
  const Single d = (Single(1) - u) * (Single(1) - u) + v * v;
  return {(Single(1) - (u * u + v * v)) / d * z0, Single(2) * v / d * z0};
}

core::Polar impedanceToReflection(Single impedanceMag, Single impedanceAng, Single reference) {
  // G = (z - 1) / (z + 1) with z = Z / Z0: both in polar form, then divided.
  const Single zMag = impedanceMag / reference;
  const Single zRe = core::realPart(zMag, impedanceAng);
  const Single a = zRe - Single(1), b = zRe + Single(1), c = core::imagPart(zMag, impedanceAng);
  const Single angMinus = core::angleOf(a, c);
  const Single angPlus = core::angleOf(b, c);
  return {magnitude(a, c) / magnitude(b, c), core::wrapAngle(angMinus - angPlus)};
}

LoadChoice selectLoad(console::Console& con, Single z0, const ChartGeometry& g, LoadPickingKeys* more) {
  auto& out = con.screen();
  auto& gfx = con.machine().display;
  const pc::PixelBlock cross = crossImage();
  const auto putCross = [&](Single column, Single row) {
    gfx.graphicsScreen().putXor(static_cast<int>(core::roundHalfEven(column)),
                                static_cast<int>(core::roundHalfEven(row)), cross);
  };

  LoadChoice choice;
  std::string answer;
  // The cross's top-left corner; it starts 11 pixels right of and 19 above
  // the chart centre.
  Single column = g.centreX + Single(6), row = g.centreY - Single(23);
  const Single lastColumn = 629, lastRow = Single(2) * g.centreY - Single(9);
  bool coarse = false;
  // A load placed exactly by `more`, until an arrow moves the cross.
  std::optional<LoadPoint> placed;
  const auto underCross = [&]() -> LoadPoint {
    if (placed) return *placed;
    const Single x = column + Single(kCrossCentreDx), y = row + Single(kCrossCentreDy);
    return {reflectionAtPixel(x, y, g), impedanceAtPixel(x, y, z0, g)};
  };
  // What `more` shows, drawn with the cross off the screen so that the two
  // never mix.
  const auto showMore = [&] {
    if (!more) return;
    putCross(column, row);
    more->show(underCross(), coarse);
    putCross(column, row);
  };

  for (;;) {
    con.locate(1, 1);
    out.line("Point to load and press '+'");
    out.line(std::string(24, ' '));
    out.line(std::string(22, ' '));
    putCross(column, row);
    showMore();

    for (;;) {
      const core::Rect z = underCross().impedance;
      con.locate(2, 1);
      out.put(z.re, " j", z.im, std::string(6, ' '));
      out.newline();

      const std::string key = con.inkey();
      if (key == "+") break;
      if (key.empty()) continue;
      const bool extended = key.size() == 2 && key[0] == '\0';
      const char code = extended ? key[1] : '\0';
      if (code == kRight || code == kLeft || code == kUp || code == kDown) {
        const Single columns = coarse ? kCoarseColumns : kFineColumns;
        const Single rows = coarse ? kCoarseRows : kFineRows;
        putCross(column, row);
        placed.reset();
        // A move past the edge is taken back, so the cross stays on the screen.
        switch (code) {
          case kRight:
            column += columns;
            if (column > lastColumn) column -= columns;
            break;
          case kLeft:
            column -= columns;
            if (column < Single(0)) column += columns;
            break;
          case kUp:
            row -= rows;
            if (row < Single(0)) row += rows;
            break;
          default:
            row += rows;
            if (row > lastRow) row -= rows;
            break;
        }
        putCross(column, row);
        showMore();
        continue;
      }
      // The keys beyond the classic ones: the step, and PgUp and PgDn.
      if (key == "\t") {
        coarse = !coarse;
        choice.helped = true;
        showMore();
        continue;
      }
      if (code == kPgUp || code == kPgDn) {
        const Single rows = kCoarseRows;
        const Single next = code == kPgUp ? row - rows : row + rows;
        choice.helped = true;
        if (next < Single(0) || next > lastRow) continue;
        putCross(column, row);
        placed.reset();
        row = next;
        putCross(column, row);
        showMore();
        continue;
      }
      if (!more) continue;
      putCross(column, row);
      const LoadPickingKeys::Answer a = more->key(key, underCross(), coarse);
      if (a.used) choice.helped = true;
      if (a.moveTo) {
        placed = a.moveTo;
        const CrossCorner at = cornerAt(placed->gamma, g);
        column = at.column;
        row = at.row;
      }
      putCross(column, row);
      if (a.used) showMore();
    }

    putCross(column, row);
    const core::Rect z = underCross().impedance;
    choice.resistance = z.re;
    choice.reactance = z.im;
    do {
      con.locate(1, 1);
      out.put(choice.resistance, " j", choice.reactance, std::string(13, ' '));
      out.newline();
      out.line("Another load 'l'      ");
      answer = con.inputText("or continue 'c'");
    } while (answer != "l" && answer != "c");
    if (answer == "c") break;
  }

  const core::Polar zLoad = core::toPolar(choice.resistance, choice.reactance);
  con.locate(1, 1);
  out.line("Plotting your load...    ");
  out.line(std::string(25, ' '));
  out.line(std::string(20, ' '));
  const core::Polar gamma = impedanceToReflection(zLoad.mag, zLoad.ang, z0);
  choice.reflMag = gamma.mag;
  choice.reflAng = gamma.ang;
  // A load on the real axis below Z0 lies at angle pi exactly.
  Single plotAngle = gamma.ang;
  if (choice.resistance < z0 && choice.reactance == Single(0)) plotAngle = core::kPi;
  plotCircle(con, g, pc::colour::kWhite, choice.reflMag, plotAngle, kMarkerRadius);
  return choice;
}

}  // namespace program
