// Drawing windows into text-mode video memory, as the runtime did: straight
// writes of character and attribute (Display::poke), which the program's
// output transcript never sees.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "pc/display.h"
#include "winrt/library.h"

namespace winrt {

// The screen area a window covers: its height plus the bottom border row.
struct Area {
  int top = 0, left = 0, width = 0, rows = 0;
  static Area of(const WindowRecord& w) { return {w.top, w.left, w.width, w.height + 1}; }
};

// What lay under a window: the cells of its area, row by row.
struct SavedCells {
  Area area;
  std::vector<pc::Cell> cells;
};

SavedCells saveCells(const pc::Display& display, const Area& area);
void restoreCells(pc::Display& display, const SavedCells& saved);

// Border characters: top-left, top, top-right, left, right, bottom-left,
// bottom, bottom-right.
using BorderChars = std::array<std::uint8_t, 8>;
inline constexpr std::size_t kBorderStyles = 10;
// Style 9 is the light frame a window wears while it is being moved.
inline constexpr std::uint8_t kMovingBorder = 9;
const BorderChars& borderChars(std::uint8_t style);

// The window: border in its style, the inner rows with the line records,
// tees where a line of C4h or CDh meets a border, and 04h beside each
// disabled item. Everything is clipped to the window and the screen.
void drawWindow(pc::Display& display, const WindowRecord& w);

// The highlight bar on line record `line` in the exchanged colours, or (off)
// the row's whole inner width back in the window's colour.
void drawBar(pc::Display& display, const WindowRecord& w, std::size_t line, bool on);
std::uint8_t barAttribute(std::uint8_t attr);

// The first digit or capital letter of an item's text: its hot key (0 none).
std::uint8_t hotKeyOf(std::string_view text);

}  // namespace winrt
