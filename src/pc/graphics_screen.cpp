/*
 * Keeps a graphics screen as two layers: a character for each cell of the text grid, and a palette
 * number for each pixel. The pixel layer is allocated only when something is first drawn, and
 * setPixelsKept(false) drops it, after which drawing calls return at once and only the characters
 * are tracked. setMode sizes the grid and clears both layers; pixel reads an unallocated picture
 * as colour 0. saveCells and restoreCells pair up to put back what a window covered.
 */
#include "pc/graphics_screen.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace pc {

void GraphicsScreen::setMode(int mode, const Font* font) {
  font_ = font;
  // Mode 9 gives 350 / 14 = 25 rows; any other mode gives 480 / 16 = 30.
  height_ = mode == 9 ? 350 : 480;
  cellHeight_ = mode == 9 ? 14 : 16;
  rows_ = height_ / cellHeight_;
  pixels_.clear();
  chars_.assign(static_cast<std::size_t>(kCols * rows_), ' ');
}

void GraphicsScreen::clear() {
  pixels_.clear();
  std::fill(chars_.begin(), chars_.end(), ' ');
}

void GraphicsScreen::setPixelsKept(bool kept) {
  pixelsKept_ = kept;
  if (!kept) pixels_ = {};
}

std::vector<std::uint8_t>& GraphicsScreen::canvas() const {
  // Allocated at the first pixel drawn; until then an empty pixels_ stands for a picture all of
  // colour 0.
  if (pixels_.empty()) pixels_.resize(static_cast<std::size_t>(kWidth * height_));
  return pixels_;
}

std::uint8_t GraphicsScreen::pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= kWidth || y >= height_ || pixels_.empty()) return 0;
  return pixels_[static_cast<std::size_t>(y * kWidth + x)];
}

void GraphicsScreen::setPixel(int x, int y, int colour, DrawMode mode) {
  if (!pixelsKept_ || x < 0 || y < 0 || x >= kWidth || y >= height_) return;
  auto& p = canvas()[static_cast<std::size_t>(y * kWidth + x)];
  // Masking with 15 keeps every pixel a palette number below 16: 5 xor 3 gives 6.
  p = mode == DrawMode::Xor ? static_cast<std::uint8_t>((p ^ colour) & 15) : static_cast<std::uint8_t>(colour & 15);
}

void GraphicsScreen::line(double x0, double y0, double x1, double y1, int colour, DrawMode mode) {
  if (!pixelsKept_) return;
  // Clip the ideal segment to the screen (Liang-Barsky, with half a pixel of
  // margin so that rounding still lands on the edge pixel), then step.
  const double xmin = -0.5, ymin = -0.5, xmax = kWidth - 0.5, ymax = height_ - 0.5;
  double t0 = 0.0, t1 = 1.0;
  const double dx = x1 - x0, dy = y1 - y0;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {x0 - xmin, xmax - x0, y0 - ymin, ymax - y0};
  for (int i = 0; i < 4; ++i) {
    // A segment parallel to an edge lies wholly inside or wholly outside it.
    if (p[i] == 0.0) {
      if (q[i] < 0.0) return;
      continue;
    }
    // Entering edges (p < 0) raise t0 and leaving edges lower t1; once they cross, nothing is on
    // screen. From (-10, y) to (10, y): t0 = 9.5 / 20 = 0.475, so cx0 = -0.5, which rounds to
    // pixel 0.
    const double t = q[i] / p[i];
    if (p[i] < 0.0) {
      if (t > t1) return;
      t0 = std::max(t0, t);
    } else {
      if (t < t0) return;
      t1 = std::min(t1, t);
    }
  }
  // An endpoint that was not clipped is kept exactly, so no arithmetic shifts it.
  const bool clipped0 = t0 > 0.0, clipped1 = t1 < 1.0;
  const double cx0 = clipped0 ? x0 + t0 * dx : x0, cy0 = clipped0 ? y0 + t0 * dy : y0;
  const double cx1 = clipped1 ? x0 + t1 * dx : x1, cy1 = clipped1 ? y0 + t1 * dy : y1;
  int ix0 = static_cast<int>(std::nearbyint(cx0)), iy0 = static_cast<int>(std::nearbyint(cy0));
  const int ix1 = static_cast<int>(std::nearbyint(cx1)), iy1 = static_cast<int>(std::nearbyint(cy1));

  // Bresenham, every pixel of the line exactly once (exclusive-or must not
  // touch a pixel twice).
  const int adx = std::abs(ix1 - ix0), ady = -std::abs(iy1 - iy0);
  const int sx = ix0 < ix1 ? 1 : -1, sy = iy0 < iy1 ? 1 : -1;
  // ady is negative, so err weighs both axes at once; a diagonal step takes both branches below.
  int err = adx + ady;
  for (;;) {
    setPixel(ix0, iy0, colour, mode);
    if (ix0 == ix1 && iy0 == iy1) break;
    const int e2 = 2 * err;
    if (e2 >= ady) {
      err += ady;
      ix0 += sx;
    }
    if (e2 <= adx) {
      err += adx;
      iy0 += sy;
    }
  }
}

// Corners are inclusive and in either order: (10,5) to (7,5) gives a 4x1 block from x = 7. Pixels
// off the screen read as 0.
PixelBlock GraphicsScreen::capture(int x0, int y0, int x1, int y1) const {
  PixelBlock b;
  b.width = std::abs(x1 - x0) + 1;
  b.height = std::abs(y1 - y0) + 1;
  const int left = std::min(x0, x1), top = std::min(y0, y1);
  b.pixels.resize(static_cast<std::size_t>(b.width * b.height));
  for (int y = 0; y < b.height; ++y)
    for (int x = 0; x < b.width; ++x) b.pixels[static_cast<std::size_t>(y * b.width + x)] = pixel(left + x, top + y);
  return b;
}

// Exclusive-or twice with the same block puts the picture back as it was.
void GraphicsScreen::putXor(int x, int y, const PixelBlock& block) {
  if (!pixelsKept_) return;
  for (int by = 0; by < block.height; ++by)
    for (int bx = 0; bx < block.width; ++bx)
      setPixel(x + bx, y + by, block.pixels[static_cast<std::size_t>(by * block.width + bx)], DrawMode::Xor);
}

SavedCells GraphicsScreen::saveCells(int row, int col, int rows, int cols) const {
  SavedCells s;
  // The region is clamped to the grid: row 28 with 5 rows on a 30-row screen saves 2.
  s.row = std::clamp(row, 0, rows_);
  s.col = std::clamp(col, 0, kCols);
  s.rows = std::clamp(row + rows, 0, rows_) - s.row;
  s.cols = std::clamp(col + cols, 0, kCols) - s.col;
  if (s.rows == 0 || s.cols == 0) return s;
  s.pixels = capture(s.col * 8, s.row * cellHeight_, (s.col + s.cols) * 8 - 1, (s.row + s.rows) * cellHeight_ - 1);
  for (int r = 0; r < s.rows; ++r)
    for (int c = 0; c < s.cols; ++c) s.chars.push_back(charAt(s.row + r, s.col + c));
  return s;
}

void GraphicsScreen::restoreCells(const SavedCells& saved) {
  if (saved.rows == 0 || saved.cols == 0) return;
  // Cells saved in another mode do not fit this screen.
  if (saved.row + saved.rows > rows_ || saved.pixels.height != saved.rows * cellHeight_) return;
  const int x0 = saved.col * 8, y0 = saved.row * cellHeight_;
  for (int y = 0; y < saved.pixels.height; ++y)
    for (int x = 0; x < saved.pixels.width; ++x)
      setPixel(x0 + x, y0 + y, saved.pixels.pixels[static_cast<std::size_t>(y * saved.pixels.width + x)]);
  // The characters come back even when no pixels are kept.
  for (int r = 0; r < saved.rows; ++r)
    for (int c = 0; c < saved.cols; ++c)
      chars_[static_cast<std::size_t>((saved.row + r) * kCols + saved.col + c)] =
          saved.chars[static_cast<std::size_t>(r * saved.cols + c)];
}

namespace {

// Each font row's eight bits as eight bytes, all ones for a pixel of the
// character and none for the paper, in the order of the pixels in memory.
constexpr std::array<std::uint64_t, 256> kRowMask = [] {
  // Bit 0x80, the leftmost pixel, becomes byte 0; bit_cast keeps that memory order, so the mask
  // lines up with the eight bytes memcpy reads on any byte order.
  std::array<std::uint64_t, 256> masks{};
  for (std::size_t bits = 0; bits < masks.size(); ++bits) {
    std::array<std::uint8_t, 8> on{};
    for (std::size_t x = 0; x < on.size(); ++x) on[x] = (bits & (0x80u >> x)) ? 0xFF : 0x00;
    masks[bits] = std::bit_cast<std::uint64_t>(on);
  }
  return masks;
}();

}  // namespace

bool GraphicsScreen::drawChar(int row, int col, std::uint8_t ch, int fg, int bg, bool xorText) {
  if (row < 0 || row >= rows_ || col < 0 || col >= kCols) return false;
  auto& cell = chars_[static_cast<std::size_t>(row * kCols + col)];
  bool changed = cell != ch;
  cell = ch;
  // With no pixels the answer rests on the character alone.
  if (!pixelsKept_) return changed;
  // The cell lies wholly on the screen, so its eight pixels of a row are
  // written at once (the readout on the chart is redrawn at every step of
  // the cross). Every pixel holds a palette number below 16, so exclusive-or
  // with the colour's four bits keeps it below 16 as the adapter did.
  constexpr std::uint64_t kEachByte = 0x0101010101010101u;
  // With no loaded font every row's bits are zero and the cell draws as paper.
  const bool font = font_ && font_->loaded();
  // The colour repeated in each byte: fg 12 gives 0x0C0C0C0C0C0C0C0C.
  const std::uint64_t ink = kEachByte * static_cast<std::uint64_t>(fg & 15);
  const std::uint64_t paper = kEachByte * static_cast<std::uint64_t>(bg & 15);
  std::uint8_t* p = &canvas()[static_cast<std::size_t>(row * cellHeight_ * kWidth + col * 8)];
  for (int y = 0; y < cellHeight_; ++y, p += kWidth) {
    const std::uint8_t bits = font ? font_->row(ch, y) : 0;
    const std::uint64_t mask = kRowMask[bits];
    std::uint64_t before;
    std::memcpy(&before, p, 8);
    // Exclusive-or flips only the glyph's pixels and leaves the picture under the paper; otherwise
    // glyph pixels take ink and the rest paper.
    const std::uint64_t after = xorText ? before ^ (ink & mask) : (ink & mask) | (paper & ~mask);
    std::memcpy(p, &after, 8);
    changed = changed || after != before;
  }
  return changed;
}

// Characters only, no pixels; the run must fit on the row, which writeRun checks before calling.
// True when any cell changed.
bool GraphicsScreen::placeChars(int row, int col, std::string_view chars) {
  const auto at = chars_.begin() + row * kCols + col;
  if (std::equal(chars.begin(), chars.end(), at, [](char c, std::uint8_t held) { return static_cast<std::uint8_t>(c) == held; }))
    return false;
  std::transform(chars.begin(), chars.end(), at, [](char c) { return static_cast<std::uint8_t>(c); });
  return true;
}

// Rows top to bottom move up one, top's contents lost, and row bottom becomes blank; bottom must
// be a row of the screen.
void GraphicsScreen::scrollUp(int top, int bottom) {
  for (int r = top; r < bottom; ++r) std::copy_n(chars_.begin() + (r + 1) * kCols, kCols, chars_.begin() + r * kCols);
  std::fill_n(chars_.begin() + bottom * kCols, kCols, ' ');
  if (pixels_.empty()) return;  // a blank picture scrolls to itself
  const int rowPixels = kWidth * cellHeight_;
  for (int r = top; r < bottom; ++r)
    std::copy_n(pixels_.begin() + (r + 1) * rowPixels, rowPixels, pixels_.begin() + r * rowPixels);
  // The freed strip of cellHeight_ pixel lines is set to colour 0.
  std::fill_n(pixels_.begin() + bottom * rowPixels, rowPixels, 0);
}

}  // namespace pc
