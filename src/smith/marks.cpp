// Text, labels and the marks of the unstable side on the Smith chart.
#include "smith/marks.h"

#include <utility>

#include "console/format.h"

#include "twoport/complex.h"

namespace program {

using core::cos;
using core::sin;

void chartText(console::Console& con, int row, int col, std::string_view text, int colour) {
  auto& display = con.machine().display;
  for (std::size_t i = 0; i < text.size(); ++i)
    display.write(row - 1, col - 1 + static_cast<int>(i), static_cast<std::uint8_t>(text[i]),
                  static_cast<std::uint8_t>(colour));
}

std::string typedOnChart(console::Console& con, int row, int width, std::string_view prompt) {
  const int rows = 4;
  const pc::SavedCells under =
      std::as_const(con.machine().display).graphicsScreen().saveCells(row - 1, 0, rows, pc::kScreenCols);
  con.locate(row, 1);
  con.screen().put(std::string(static_cast<std::size_t>(width), ' '));
  con.locate(row, 1);
  std::string line = con.lineInput(prompt, console::AfterInput::StayOnLine);
  con.machine().display.graphicsScreen().restoreCells(under);
  return line;
}

std::optional<std::pair<Single, Single>> twoNumbers(std::string_view line) {
  const auto number = [](std::string_view text) -> std::optional<Single> {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    if (text.empty()) return std::nullopt;
    const console::ParsedNumber n = console::parseNumber(text);
    if (!n.value || n.end != text.size()) return std::nullopt;
    return n.value;
  };
  const std::size_t comma = line.find(',');
  if (comma == std::string_view::npos) return std::nullopt;
  const auto a = number(line.substr(0, comma)), b = number(line.substr(comma + 1));
  if (!a || !b) return std::nullopt;
  return std::pair{*a, *b};
}

std::optional<CellSpan> labelPlace(const ChartGeometry& g, int cellHeight, Single centreRe, Single centreIm,
                                   Single radius, int width, int firstRow, int lastRow,
                                   const std::vector<CellSpan>& taken) {
  const auto [r, rx] = g.scale();
  const Single step = 0.2617994f;  // 15 degrees
  // Towards the chart centre first: that side of a circle is the one most
  // likely to lie on the chart.
  Single facing = core::kPi / Single(2);
  if (!(centreRe == Single(0) && centreIm == Single(0))) facing = twoport::arg({-centreRe, -centreIm});
  const Single limit = 0.95f;  // inside the rim, clear of its line
  for (int k = 0; k <= 24; ++k) {
    const int turns = (k + 1) / 2;
    const Single angle = facing + Single(k % 2 == 1 ? turns : -turns) * step;
    const Single re = centreRe + radius * cos(angle), im = centreIm + radius * sin(angle);
    if (re * re + im * im > limit * limit) continue;
    const Single x = g.centreX + rx * re, y = g.centreY - r * im;
    const int row = static_cast<int>(y.value()) / cellHeight + 1;
    const int col = static_cast<int>(x.value()) / 8 + 1 - width / 2;
    if (row < firstRow || row > lastRow || col < 1 || col + width - 1 > pc::kScreenCols) continue;
    bool free = true;
    for (const CellSpan& t : taken)
      if (t.row == row && col <= t.col + t.width && col + width - 1 >= t.col - 1) free = false;
    if (free) return CellSpan{row, col, width};
  }
  return std::nullopt;
}

std::vector<ChartLine> sideStrokes(const ChartGeometry& g, int colour, Single centreRe, Single centreIm,
                                   Single radius, bool inside) {
  const auto [r, rx] = g.scale();
  const Single twoPi = core::kPi * Single(2);
  const Single length = inside ? Single(-0.035f) : Single(0.035f);
  // About one stroke every 0.06 of the circle's length.
  int n = static_cast<int>((twoPi * radius / 0.06f).value()) + 1;
  if (n < 24) n = 24;
  if (n > 4096) n = 4096;
  std::vector<ChartLine> lines;
  for (int k = 0; k < n; ++k) {
    const Single theta = Single(k) * twoPi / Single(n);
    const Single c = cos(theta), s = sin(theta);
    const Single re = centreRe + radius * c, im = centreIm + radius * s;
    if (re * re + im * im > Single(1)) continue;
    const Single endRe = re + length * c, endIm = im + length * s;
    lines.push_back({g.centreX + rx * re, g.centreY - r * im, g.centreX + rx * endRe, g.centreY - r * endIm, colour});
  }
  return lines;
}

void drawChartLines(console::Console& con, const std::vector<ChartLine>& lines) {
  auto& gfx = con.machine().display.graphicsScreen();
  for (const auto& l : lines) gfx.line(l.x0.value(), l.y0.value(), l.x1.value(), l.y1.value(), l.colour);
}

}  // namespace program
