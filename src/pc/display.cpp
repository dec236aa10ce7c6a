#include "pc/display.h"

#include <algorithm>
#include <utility>

#include "core/failure.h"
#include "pc/colours.h"

namespace pc {

Display::Display(VideoClass video, FontSource fonts) : video_(video), fonts_(std::move(fonts)) {
  text_.clear();
}

const Font& Display::textFont() const {
  if (!vga16_) vga16_ = fontFrom(fonts_, 16);
  return *vga16_;
}

const Font& Display::ega14() const {
  if (!ega14_) ega14_ = fontFrom(fonts_, 14);
  return *ega14_;
}

bool Display::supports(int mode) const {
  switch (mode) {
    case 0: return true;
    case 9: return video_ != VideoClass::None;
    case 12: return video_ == VideoClass::Vga;
    default: return false;
  }
}

void Display::setMode(int mode) {
  if (!supports(mode)) throw core::RuntimeFailure(core::FailureKind::IllegalFunctionCall, "screen mode not available");
  mode_ = mode;
  if (mode == 0) {
    text_.clear();
  } else {
    // The mode's font is read when its first character is drawn (poke).
    gfx_.setMode(mode, nullptr);
  }
  cursorRow_ = cursorCol_ = 0;
  touch();
  if (tap_) tap_->onClear();
}

void Display::clear() {
  if (graphics()) {
    gfx_.clear();
  } else {
    text_.clear();
  }
  cursorRow_ = cursorCol_ = 0;
  touch();
  if (tap_) tap_->onClear();
}

void Display::setCursor(int row, int col) {
  if (row == cursorRow_ && col == cursorCol_) return;
  cursorRow_ = row;
  cursorCol_ = col;
  if (cursorVisible_) touch();
}

void Display::setCursorVisible(bool on) {
  if (on != cursorVisible_) touch();
  cursorVisible_ = on;
}

std::uint8_t Display::charAt(int row, int col) const {
  if (row < 0 || col < 0 || row >= rows() || col >= cols()) return ' ';
  return graphics() ? gfx_.charAt(row, col) : text_.at(row, col).ch;
}

std::uint8_t Display::attrAt(int row, int col) const {
  if (graphics() || row < 0 || col < 0 || row >= rows() || col >= cols()) return colour::kPlainText;
  return text_.at(row, col).attr;
}

Cell Display::cellAt(int row, int col) const {
  if (row < 0 || col < 0 || row >= rows() || col >= cols()) return Cell{' ', colour::kPlainText};
  return graphics() ? Cell{gfx_.charAt(row, col), colour::kPlainText} : text_.at(row, col);
}

// A row wholly on the text screen is copied at once: the window runtime
// saves and restores what lies under every window it opens and closes.
bool Display::wholeTextRow(int row, int col, std::size_t count) const {
  return !graphics() && row >= 0 && row < TextScreen::kRows && col >= 0 &&
         count <= static_cast<std::size_t>(TextScreen::kCols - col);
}

void Display::cellsAt(int row, int col, std::span<Cell> out) const {
  if (wholeTextRow(row, col, out.size())) {
    if (!out.empty()) std::copy_n(&text_.at(row, col), out.size(), out.begin());
    return;
  }
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = cellAt(row, col + static_cast<int>(i));
}

void Display::pokeRow(int row, int col, std::span<const Cell> cells) {
  if (!wholeTextRow(row, col, cells.size())) {
    for (std::size_t i = 0; i < cells.size(); ++i) poke(row, col + static_cast<int>(i), cells[i].ch, cells[i].attr);
    return;
  }
  if (cells.empty()) return;
  Cell* to = &text_.at(row, col);
  if (std::equal(cells.begin(), cells.end(), to)) return;
  std::copy(cells.begin(), cells.end(), to);
  touch();
}

void Display::poke(int row, int col, std::uint8_t ch, std::uint8_t attr) {
  if (row < 0 || col < 0 || row >= rows() || col >= cols()) return;
  if (graphics()) {
    pokeGraphics(row, col, ch, attr);
    return;
  }
  // The text screen, written far more often (every window the runtime
  // draws, saves and restores), on a path of its own that calls nothing.
  Cell& cell = text_.at(row, col);
  if (cell == Cell{ch, attr}) return;
  cell = Cell{ch, attr};
  touch();
}

void Display::pokeGraphics(int row, int col, std::uint8_t ch, std::uint8_t attr) {
  // The graphics BIOS draws the glyph in the attribute's colour; bit 7
  // combines it with the picture by exclusive-or. With the pixels off a
  // character is only its place in the grid.
  if (!gfx_.font() && gfx_.pixelsKept()) gfx_.setFont(mode_ == 9 ? &ega14() : &textFont());
  if (gfx_.drawChar(row, col, ch, attr & 15, 0, (attr & 0x80) != 0)) touch();
}

void Display::write(int row, int col, std::uint8_t ch, std::uint8_t attr) {
  poke(row, col, ch, attr);
  if (tap_) tap_->onWrite(row, col, ch);
}

void Display::writeRun(int row, int col, std::string_view chars, std::uint8_t attr) {
  // A run wholly on the text screen that nothing taps is written in one
  // pass (most of what the program shows).
  if (tap_ == nullptr && wholeTextRow(row, col, chars.size())) {
    bool changed = false;
    Cell* cell = chars.empty() ? nullptr : &text_.at(row, col);
    for (char ch : chars) {
      const Cell now{static_cast<std::uint8_t>(ch), attr};
      if (!(*cell == now)) {
        *cell = now;
        changed = true;
      }
      ++cell;
    }
    if (changed) touch();
    return;
  }
  // And on a graphics screen whose pixels are not kept, where a character
  // is only its place in the grid.
  if (tap_ == nullptr && graphics() && !gfx_.pixelsKept() && row >= 0 && row < gfx_.rows() && col >= 0 &&
      chars.size() <= static_cast<std::size_t>(kScreenCols - col)) {
    if (gfx_.placeChars(row, col, chars)) touch();
    return;
  }
  for (std::size_t i = 0; i < chars.size(); ++i)
    write(row, col + static_cast<int>(i), static_cast<std::uint8_t>(chars[i]), attr);
}

void Display::noteNewline() {
  if (tap_) tap_->onNewline();
}

void Display::scrollUp(int top, int bottom) {
  if (graphics()) {
    gfx_.scrollUp(top, bottom);
  } else {
    text_.scrollUp(top, bottom);
  }
  touch();
}

}  // namespace pc
