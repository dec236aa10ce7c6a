#include "winrt/paint.h"

#include <algorithm>
#include <vector>

namespace winrt {

namespace {

constexpr std::array<BorderChars, kBorderStyles> kBorders = {{
    {0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20},  // 0 blank
    {0xDA, 0xC4, 0xBF, 0xB3, 0xB3, 0xC0, 0xC4, 0xD9},  // 1 single line
    {0xC9, 0xCD, 0xBB, 0xBA, 0xBA, 0xC8, 0xCD, 0xBC},  // 2 double line
    {0xDB, 0xDF, 0xDB, 0xDB, 0xDB, 0xDB, 0xDC, 0xDB},  // 3 solid block
    {0xD5, 0xCD, 0xB8, 0xB3, 0xB3, 0xD4, 0xCD, 0xBE},  // 4 double horizontal, single vertical
    {0xD6, 0xC4, 0xB7, 0xBA, 0xBA, 0xD3, 0xC4, 0xBD},  // 5 single horizontal, double vertical
    {0xB0, 0xB0, 0xB0, 0xB0, 0xB0, 0xB0, 0xB0, 0xB0},  // 6 light shade
    {0xDA, 0xC4, 0xB7, 0xB3, 0xBA, 0xD4, 0xCD, 0xBC},  // 7 single top and left, double right and bottom
    {0xD2, 0xC4, 0xD2, 0xBA, 0xBA, 0xD3, 0xC4, 0xBD},  // 8 double vertical with tees at the top
    {0xDA, 0x2D, 0xBF, 0x7C, 0x7C, 0xC0, 0x2D, 0xD9},  // 9 light frame while moving
}};

constexpr std::uint8_t kSingleRule = 0xC4;
constexpr std::uint8_t kDoubleRule = 0xCD;
constexpr std::uint8_t kDisabledMark = 0x04;

// A rule line meeting the left border: the tee that joins it, by border
// style (single-line left borders 1, 4, 7; double 2, 5, 8), for a single
// and a double rule; 0 where the style takes no tee.
struct Tee {
  std::uint8_t single, doubled;
};
constexpr std::array<Tee, kBorderStyles> kLeftTees = {{
    {0, 0}, {0xC3, 0xC6}, {0xC7, 0xCC}, {0, 0}, {0xC3, 0xC6},
    {0xC7, 0xCC}, {0, 0}, {0xC3, 0xC6}, {0xC7, 0xCC}, {0, 0},
}};
// Meeting the right border: single right borders 1, 4; double 2, 5, 7, 8.
constexpr std::array<Tee, kBorderStyles> kRightTees = {{
    {0, 0}, {0xB4, 0xB5}, {0xB6, 0xB9}, {0, 0}, {0xB4, 0xB5},
    {0xB6, 0xB9}, {0, 0}, {0xB6, 0xB9}, {0xB6, 0xB9}, {0, 0},
}};

std::uint8_t teeFor(const Tee& tee, std::uint8_t rule) { return rule == kSingleRule ? tee.single : tee.doubled; }
bool isRule(std::uint8_t ch) { return ch == kSingleRule || ch == kDoubleRule; }

}  // namespace

const BorderChars& borderChars(std::uint8_t style) { return kBorders[style < kBorderStyles ? style : 0]; }

SavedCells saveCells(const pc::Display& display, const Area& area) {
  const auto width = static_cast<std::size_t>(std::max(0, area.width));
  const auto rows = static_cast<std::size_t>(std::max(0, area.rows));
  // An area wholly on the text screen (every menu's) is copied row by row
  // from video memory, with no cells made blank first.
  if (!display.graphics() && area.top >= 0 && area.left >= 0 && area.top + area.rows <= pc::TextScreen::kRows &&
      area.left + area.width <= pc::TextScreen::kCols) {
    SavedCells saved{area, {}};
    saved.cells.reserve(width * rows);
    for (int r = 0; r < area.rows; ++r) {
      const pc::Cell* row = &display.text().at(area.top + r, area.left);
      saved.cells.insert(saved.cells.end(), row, row + width);
    }
    return saved;
  }
  SavedCells saved{area, std::vector<pc::Cell>(width * rows)};
  for (int r = 0; r < area.rows; ++r)
    display.cellsAt(area.top + r, area.left, std::span(saved.cells).subspan(static_cast<std::size_t>(r) * width, width));
  return saved;
}

void restoreCells(pc::Display& display, const SavedCells& saved) {
  const auto width = static_cast<std::size_t>(std::max(0, saved.area.width));
  for (int r = 0; r < saved.area.rows; ++r)
    display.pokeRow(saved.area.top + r, saved.area.left,
                    std::span(saved.cells).subspan(static_cast<std::size_t>(r) * width, width));
}

namespace {

// The window's cells, in the order the runtime wrote them, each through
// put(row, col, ch) (the window's own area only: the caller clips to the
// screen), blank(row, col, count) for the inner rows' blanks and
// text(row, col, chars) for a line's characters inside the window.
template <class Put, class Blank, class Text>
void paintWindow(const WindowRecord& w, Put&& put, Blank&& blank, Text&& text) {
  const BorderChars& b = borderChars(w.border);
  const int top = w.top, left = w.left, width = w.width, bottom = w.top + w.height;
  const int right = left + width - 1;

  // The frame.
  put(top, left, b[0]);
  for (int c = left + 1; c < right; ++c) put(top, c, b[1]);
  if (right > left) put(top, right, b[2]);
  for (int r = top + 1; r < bottom; ++r) {
    put(r, left, b[3]);
    if (right > left) put(r, right, b[4]);
  }
  if (bottom > top) {
    put(bottom, left, b[5]);
    for (int c = left + 1; c < right; ++c) put(bottom, c, b[6]);
    if (right > left) put(bottom, right, b[7]);
  }

  // Inner rows blank, then the line records at their places.
  if (right - left > 1)
    for (int r = top + 1; r < bottom; ++r) blank(r, left + 1, right - left - 1);
  const std::size_t style = w.border < kBorderStyles ? w.border : 0;
  for (const auto& line : w.lines) {
    if (line.row < 1 || line.row >= w.height) continue;
    const int row = top + line.row;
    const int innerLast = width - 2;  // last inner column, window-relative
    if (line.text.empty()) continue;
    // The characters whose columns lie from 1 to innerLast.
    const int from = std::max(1, static_cast<int>(line.col));
    const int to = std::min(innerLast, line.col + static_cast<int>(line.text.size()) - 1);
    if (from <= to)
      text(row, left + from,
           std::string_view(line.text).substr(static_cast<std::size_t>(from - line.col), static_cast<std::size_t>(to - from + 1)));
    // A rule line that starts at the left border or ends at the right one
    // joins it with a tee.
    const auto first = static_cast<std::uint8_t>(line.text.front());
    const auto last = static_cast<std::uint8_t>(line.text.back());
    if (line.col == 1 && isRule(first))
      if (const auto tee = teeFor(kLeftTees[style], first)) put(row, left, tee);
    if (line.col + static_cast<int>(line.text.size()) - 1 == innerLast && isRule(last))
      if (const auto tee = teeFor(kRightTees[style], last)) put(row, right, tee);
  }
  for (const auto& line : w.lines)
    if (line.isItem() && line.state != 0 && line.row >= 1 && line.row < w.height && width > 2)
      put(top + line.row, left + 1, kDisabledMark);
}

}  // namespace

void drawWindow(pc::Display& display, const WindowRecord& w) {
  if (w.width < 1) return;
  const Area area = Area::of(w);
  if (display.graphics()) {
    // On a graphics screen a glyph drawn in a colour with bit 7 set is
    // combined with the picture by exclusive-or, so every write counts:
    // each goes to the screen as the runtime made it.
    const int bottom = area.top + area.rows - 1, right = area.left + area.width - 1;
    paintWindow(
        w,
        [&](int row, int col, std::uint8_t ch) {
          if (row >= area.top && row <= bottom && col >= area.left && col <= right) display.poke(row, col, ch, w.attr);
        },
        [&](int row, int col, int count) {
          for (int c = col; c < col + count; ++c) display.poke(row, c, ' ', w.attr);
        },
        [&](int row, int col, std::string_view chars) {
          for (char ch : chars) display.poke(row, col++, static_cast<std::uint8_t>(ch), w.attr);
        });
    return;
  }
  // On the text screen a cell holds what was written last: the window is
  // made in cells of its own and goes to the screen a row at a time (every
  // menu opens one, and cell by cell this was a tenth of a session).
  const auto width = static_cast<std::size_t>(area.width);
  const std::vector<pc::Cell> blankRow(width, pc::Cell{' ', w.attr});
  std::vector<pc::Cell> cells;
  cells.reserve(width * static_cast<std::size_t>(area.rows));
  for (int r = 0; r < area.rows; ++r) cells.insert(cells.end(), blankRow.begin(), blankRow.end());
  const auto at = [&](int row, int col) {
    return static_cast<std::size_t>(row - area.top) * width + static_cast<std::size_t>(col - area.left);
  };
  // The cells start blank in the window's colour, and the inner rows'
  // blanks come before anything is written inside: they are there already.
  paintWindow(
      w, [&](int row, int col, std::uint8_t ch) { cells[at(row, col)].ch = ch; }, [](int, int, int) {},
      [&](int row, int col, std::string_view chars) {
        pc::Cell* cell = &cells[at(row, col)];
        for (char ch : chars) (cell++)->ch = static_cast<std::uint8_t>(ch);
      });
  for (int r = 0; r < area.rows; ++r)
    display.pokeRow(area.top + r, area.left, std::span(cells).subspan(static_cast<std::size_t>(r) * width, width));
}

std::uint8_t barAttribute(std::uint8_t attr) {
  // Foreground and background exchanged, without blinking.
  return static_cast<std::uint8_t>(((attr & 0x0F) << 4 | (attr >> 4)) & 0x7F);
}

void drawBar(pc::Display& display, const WindowRecord& w, std::size_t index, bool on) {
  if (index >= w.lines.size()) return;
  const LineRecord& line = w.lines[index];
  if (line.row < 1 || line.row >= w.height) return;
  const int innerLast = w.width - 2;
  const int row = w.top + line.row;
  int from = 1, to = innerLast;
  const int length = static_cast<int>(line.text.size());
  if (on) {
    switch (w.barStyle) {
      case 1:  // the whole inner width
        break;
      case 2:  // the text and one column either side where there is room
        from = line.col > 1 ? line.col - 1 : line.col;
        to = line.col + length <= innerLast ? line.col + length : line.col + length - 1;
        break;
      default:  // the text
        from = line.col;
        to = line.col + length - 1;
        break;
    }
  }
  const std::uint8_t attr = on ? barAttribute(w.attr) : w.attr;
  // The characters stay; only their colour changes, read and written back
  // a row's piece at a time.
  const int first = std::max(from, 1), last = std::min(to, innerLast);
  if (first > last) return;
  std::vector<pc::Cell> cells(static_cast<std::size_t>(last - first + 1));
  display.cellsAt(row, w.left + first, cells);
  for (auto& cell : cells) cell.attr = attr;
  display.pokeRow(row, w.left + first, cells);
}

std::uint8_t hotKeyOf(std::string_view text) {
  for (char c : text)
    if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z')) return static_cast<std::uint8_t>(c);
  return 0;
}

}  // namespace winrt
