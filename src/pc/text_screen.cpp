#include "pc/text_screen.h"

namespace pc {

void TextScreen::clear(std::uint8_t attr) { cells_.fill(Cell{' ', attr}); }

void TextScreen::scrollUp(int top, int bottom, std::uint8_t attr) {
  for (int r = top; r < bottom; ++r)
    for (int c = 0; c < kCols; ++c) at(r, c) = at(r + 1, c);
  for (int c = 0; c < kCols; ++c) at(bottom, c) = Cell{' ', attr};
}

}  // namespace pc
