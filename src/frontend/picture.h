// The picture a monitor shows for the virtual PC's display, one palette
// number per pixel.
//
// In text mode the VGA draws each of the 80x25 cells from its 8x16 font:
// the foreground colour is the attribute's low four bits, the background
// its bits 4-6, and bit 7 makes the character blink (the adapter then draws
// it in the background colour for half of each blink period). The cursor is
// an underline in the cell's foreground colour, blinking twice as fast. The
// graphics modes are their pixels as they are. The BIOS drew no cursor in
// the graphics modes, but the interpreter of the classic program drew one
// while it read a line there, so we do the same: an exclusive-or underline
// in bright white.
//
// Frontends show this picture; tests compare their screenshots with it.
#pragma once

#include <cstdint>
#include <vector>

#include "pc/display.h"

namespace frontend {

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // palette number, row by row

  std::uint8_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
  bool operator==(const Picture&) const = default;
};

// Which half of their blink periods blinking characters and the cursor are
// in.
struct BlinkPhase {
  bool charsOn = true;
  bool cursorOn = true;
  bool operator==(const BlinkPhase&) const = default;
};

// The monitor's blink periods, from the VGA's 70 frames a second: blinking
// characters change every 16 frames, the cursor every 8.
inline constexpr int kCharBlinkHalfPeriodMs = 229;
inline constexpr int kCursorBlinkHalfPeriodMs = 114;
BlinkPhase blinkPhaseAt(std::int64_t milliseconds);

// Width and height of the picture for the display's current mode.
int pictureWidth(const pc::Display& display);
int pictureHeight(const pc::Display& display);

void renderPicture(const pc::Display& display, BlinkPhase phase, Picture& out);
Picture renderPicture(const pc::Display& display, BlinkPhase phase = {});

// Where a picture lies in a window of `width` x `height` pixels. The PC's
// monitor showed every mode on the same 4:3 glass (the 400 lines of the text
// screen and the 350 of the EGA chart stretched to its height), so each
// picture fills the largest 4:3 area that fits, centred, with black bars
// where the window's shape differs.
struct PictureArea {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const PictureArea&) const = default;
};
PictureArea pictureArea(int width, int height);

// Which window pixels each PC pixel covers in `area`: PC column c covers the
// window columns from columns[c] up to columns[c + 1], and likewise for the
// rows. Each window pixel shows the PC pixel under it, so at a whole scale
// every PC pixel is a sharp block of equal size.
struct PictureScale {
  PictureArea area;
  std::vector<int> columns, rows;  // picture width + 1, picture height + 1 edges
};
PictureScale pictureScale(const PictureArea& area, int pictureWidth, int pictureHeight);

// The picture as a window of `width` x `height` shows it, black (palette
// number 0) around it.
Picture scaledPicture(const Picture& picture, int width, int height);

// The part of `now` that differs from `was`, a picture of the same size:
// columns x0 up to x1 and rows y0 up to y1. A host that keeps what it showed
// sends only this part on.
struct PictureRect {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // x1, y1 exclusive
  bool empty() const { return x1 <= x0 || y1 <= y0; }
  bool operator==(const PictureRect&) const = default;
};
PictureRect changedPart(const Picture& was, const Picture& now);

// What in the current picture depends on the blink phase.
struct Blinking {
  bool chars = false;
  bool cursor = false;
};
Blinking blinkingIn(const pc::Display& display);

// The phase to show at `milliseconds` (steady across what does not blink),
// and how long until it next changes (-1: never).
BlinkPhase phaseToShow(const Blinking& blinking, std::int64_t milliseconds);
int millisecondsToNextBlink(const Blinking& blinking, std::int64_t milliseconds);

}  // namespace frontend
