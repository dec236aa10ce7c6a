// The 80x25 colour text screen: video memory of character and attribute bytes.
//
// An attribute holds the background colour in its high four bits (bit 7 is
// blink) and the foreground colour in its low four bits.
#pragma once

#include <array>
#include <cstdint>

#include "pc/colours.h"
#include "pc/screen_size.h"

namespace pc {

struct Cell {
  std::uint8_t ch = ' ';
  std::uint8_t attr = colour::kPlainText;
  bool operator==(const Cell&) const = default;
};

class TextScreen {
 public:
  static constexpr int kRows = kTextRows;
  static constexpr int kCols = kScreenCols;

  Cell& at(int row, int col) { return cells_[index(row, col)]; }
  const Cell& at(int row, int col) const { return cells_[index(row, col)]; }
  void clear(std::uint8_t attr = colour::kPlainText);
  // Rows top..bottom (0-based, inclusive) move up by one; bottom is blanked.
  void scrollUp(int top, int bottom, std::uint8_t attr = colour::kPlainText);

 private:
  static std::size_t index(int row, int col) { return static_cast<std::size_t>(row * kCols + col); }
  std::array<Cell, kRows * kCols> cells_{};
};

}  // namespace pc
