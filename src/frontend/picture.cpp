#include "frontend/picture.h"

#include <algorithm>

namespace frontend {

namespace {

constexpr int kTextCellWidth = 8;
constexpr int kTextCellHeight = 16;
// The underline cursor of the VGA's colour text mode: scan lines 13 and 14
// of the 16-line cell.
constexpr int kTextCursorTop = 13;
constexpr int kTextCursorLines = 2;

void renderText(const pc::Display& d, BlinkPhase phase, Picture& out) {
  const pc::Font& font = d.textFont();
  for (int row = 0; row < pc::TextScreen::kRows; ++row) {
    for (int col = 0; col < pc::TextScreen::kCols; ++col) {
      const pc::Cell cell = d.text().at(row, col);
      const std::uint8_t bg = (cell.attr >> 4) & 7;
      const bool hidden = (cell.attr & 0x80) != 0 && !phase.charsOn;
      const std::uint8_t fg = hidden ? bg : cell.attr & 15;
      for (int y = 0; y < kTextCellHeight; ++y) {
        const std::uint8_t bits = font.loaded() ? font.row(cell.ch, y) : 0;
        std::uint8_t* p = &out.pixels[static_cast<std::size_t>((row * kTextCellHeight + y) * out.width +
                                                               col * kTextCellWidth)];
        for (int x = 0; x < kTextCellWidth; ++x) p[x] = (bits & (0x80 >> x)) ? fg : bg;
      }
    }
  }
  if (d.cursorVisible() && phase.cursorOn && d.cursorRow() < pc::TextScreen::kRows &&
      d.cursorCol() < pc::TextScreen::kCols) {
    const std::uint8_t fg = d.text().at(d.cursorRow(), d.cursorCol()).attr & 15;
    for (int y = kTextCursorTop; y < kTextCursorTop + kTextCursorLines; ++y) {
      std::uint8_t* p = &out.pixels[static_cast<std::size_t>((d.cursorRow() * kTextCellHeight + y) * out.width +
                                                             d.cursorCol() * kTextCellWidth)];
      std::fill_n(p, kTextCellWidth, fg);
    }
  }
}

void renderGraphics(const pc::Display& d, BlinkPhase phase, Picture& out) {
  const pc::GraphicsScreen& g = d.graphicsScreen();
  std::copy(g.pixels().begin(), g.pixels().end(), out.pixels.begin());
  if (d.cursorVisible() && phase.cursorOn && d.cursorRow() < g.rows() && d.cursorCol() < pc::GraphicsScreen::kCols) {
    const int h = g.cellHeight();
    for (int y = h - 2; y < h; ++y) {
      std::uint8_t* p = &out.pixels[static_cast<std::size_t>((d.cursorRow() * h + y) * out.width +
                                                             d.cursorCol() * 8)];
      for (int x = 0; x < 8; ++x) p[x] ^= 15;
    }
  }
}

}  // namespace

PictureArea pictureArea(int width, int height) {
  // Wider than 4:3: bars left and right; else above and below.
  if (width * 3 >= height * 4) {
    const int w = height * 4 / 3;
    return {(width - w) / 2, 0, w, height};
  }
  const int h = width * 3 / 4;
  return {0, (height - h) / 2, width, h};
}

PictureScale pictureScale(const PictureArea& area, int pictureWidth, int pictureHeight) {
  PictureScale s{area, std::vector<int>(static_cast<std::size_t>(pictureWidth + 1)),
                 std::vector<int>(static_cast<std::size_t>(pictureHeight + 1))};
  for (int c = 0; c <= pictureWidth; ++c) s.columns[static_cast<std::size_t>(c)] = area.x + c * area.width / pictureWidth;
  for (int r = 0; r <= pictureHeight; ++r) s.rows[static_cast<std::size_t>(r)] = area.y + r * area.height / pictureHeight;
  return s;
}

Picture scaledPicture(const Picture& picture, int width, int height) {
  Picture out{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width * height), 0)};
  const PictureScale s = pictureScale(pictureArea(width, height), picture.width, picture.height);
  for (int y = 0; y < picture.height; ++y)
    for (int wy = s.rows[static_cast<std::size_t>(y)]; wy < s.rows[static_cast<std::size_t>(y + 1)]; ++wy)
      for (int x = 0; x < picture.width; ++x)
        std::fill(out.pixels.begin() + wy * width + s.columns[static_cast<std::size_t>(x)],
                  out.pixels.begin() + wy * width + s.columns[static_cast<std::size_t>(x + 1)], picture.at(x, y));
  return out;
}

PictureRect changedPart(const Picture& was, const Picture& now) {
  PictureRect r{now.width, now.height, 0, 0};
  for (int y = 0; y < now.height; ++y) {
    const std::uint8_t* a = &was.pixels[static_cast<std::size_t>(y * now.width)];
    const std::uint8_t* b = &now.pixels[static_cast<std::size_t>(y * now.width)];
    if (std::equal(a, a + now.width, b)) continue;
    int left = 0, right = now.width;
    while (a[left] == b[left]) ++left;
    while (a[right - 1] == b[right - 1]) --right;
    r.x0 = std::min(r.x0, left);
    r.x1 = std::max(r.x1, right);
    r.y0 = std::min(r.y0, y);
    r.y1 = y + 1;
  }
  return r;
}

BlinkPhase blinkPhaseAt(std::int64_t milliseconds) {
  return {(milliseconds / kCharBlinkHalfPeriodMs) % 2 == 0, (milliseconds / kCursorBlinkHalfPeriodMs) % 2 == 0};
}

int pictureWidth(const pc::Display&) { return 640; }

int pictureHeight(const pc::Display& display) {
  return display.graphics() ? display.graphicsScreen().height() : pc::TextScreen::kRows * kTextCellHeight;
}

void renderPicture(const pc::Display& display, BlinkPhase phase, Picture& out) {
  out.width = pictureWidth(display);
  out.height = pictureHeight(display);
  out.pixels.resize(static_cast<std::size_t>(out.width * out.height));
  if (display.graphics()) {
    renderGraphics(display, phase, out);
  } else {
    renderText(display, phase, out);
  }
}

Picture renderPicture(const pc::Display& display, BlinkPhase phase) {
  Picture p;
  renderPicture(display, phase, p);
  return p;
}

Blinking blinkingIn(const pc::Display& display) {
  Blinking b;
  b.cursor = display.cursorVisible();
  if (!display.graphics()) {
    for (int row = 0; row < pc::TextScreen::kRows && !b.chars; ++row)
      for (int col = 0; col < pc::TextScreen::kCols; ++col)
        if (display.text().at(row, col).attr & 0x80) {
          b.chars = true;
          break;
        }
  }
  return b;
}

BlinkPhase phaseToShow(const Blinking& blinking, std::int64_t milliseconds) {
  BlinkPhase phase = blinkPhaseAt(milliseconds);
  if (!blinking.chars) phase.charsOn = true;
  if (!blinking.cursor) phase.cursorOn = true;
  return phase;
}

int millisecondsToNextBlink(const Blinking& blinking, std::int64_t milliseconds) {
  int next = -1;
  auto consider = [&](int halfPeriod) {
    const int due = halfPeriod - static_cast<int>(milliseconds % halfPeriod);
    if (next < 0 || due < next) next = due;
  };
  if (blinking.chars) consider(kCharBlinkHalfPeriodMs);
  if (blinking.cursor) consider(kCursorBlinkHalfPeriodMs);
  return next;
}

}  // namespace frontend
