// The 16-colour 640-pixel-wide graphics screens: 640x350 (mode 9, EGA) and
// 640x480 (mode 12, VGA).
//
// What we keep of the hardware: one palette number per pixel; lines in a
// colour, set or combined by exclusive-or, with end points rounded to the
// nearest pixel and clipped at the screen edge; capture of a small block and
// putting it back by exclusive-or (BASIC's GET and PUT); and text drawn from
// the BIOS font into character cells (8x14 in mode 9, 8x16 in mode 12). The
// characters written are also kept as a grid, so a headless run can show the
// captions and readouts on the chart as text.
//
// Selecting a mode or clearing the screen leaves the pixels unmade: they are
// all zero, and are made when something is first drawn or they are read. The
// start-up's probe of modes 9 and 12 then clears nothing, and a run that
// stays on the text screen never makes the 300 KB of a picture.
//
// A host that shows no picture at all (a headless run that writes no PNG
// files) turns the pixels off: then nothing is drawn into them and only the
// character grid is kept. Making a picture's 300 KB costs a fresh process
// more than drawing into it (every page of it is a page fault), and a batch
// run of a design with its chart pays that once per device for nothing.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "pc/colours.h"
#include "pc/font.h"
#include "pc/screen_size.h"

namespace pc {

enum class DrawMode { Set, Xor };

struct PixelBlock {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;
};

// A rectangle of text cells as it was: its pixels and its characters, so
// that what is written over it for a while (a prompt typed on a picture, a
// readout that can be hidden again) can be taken away leaving nothing behind.
struct SavedCells {
  int row = 0, col = 0, rows = 0, cols = 0;  // 0-based, clipped to the screen
  PixelBlock pixels;
  std::vector<std::uint8_t> chars;
};

class GraphicsScreen {
 public:
  static constexpr int kWidth = 640;
  static constexpr int kCols = kScreenCols;

  // mode 9 or 12; clears the screen. Characters are drawn from the font
  // (blank without one).
  void setMode(int mode, const Font* font);
  const Font* font() const { return font_; }
  void setFont(const Font* font) { font_ = font; }
  // Whether the pixels are drawn (the default). Turning them off leaves a
  // blank picture; it is for a host to decide before anything is drawn.
  void setPixelsKept(bool kept);
  bool pixelsKept() const { return pixelsKept_; }
  int height() const { return height_; }
  int rows() const { return rows_; }
  int cellHeight() const { return cellHeight_; }

  std::uint8_t pixel(int x, int y) const;
  void setPixel(int x, int y, int colour, DrawMode mode = DrawMode::Set);
  // Line from (x0, y0) to (x1, y1), end points rounded to the nearest pixel
  // (halves to even, as the interpreter's coordinates were), clipped.
  void line(double x0, double y0, double x1, double y1, int colour, DrawMode mode = DrawMode::Set);
  PixelBlock capture(int x0, int y0, int x1, int y1) const;
  void putXor(int x, int y, const PixelBlock& block);
  // The text cells of rows row..row+rows-1 and columns col..col+cols-1
  // (0-based; the part on the screen), and putting them back exactly.
  SavedCells saveCells(int row, int col, int rows, int cols) const;
  void restoreCells(const SavedCells& saved);

  // Text cell at a 0-based text row and column: glyph in the foreground
  // colour on the background colour (exclusive-or when xorText). Returns
  // whether any pixel or the character grid changed (the grid alone while
  // the pixels are off).
  bool drawChar(int row, int col, std::uint8_t ch, int fg, int bg, bool xorText = false);
  // While the pixels are off: characters from (row, col) on, a row's piece
  // wholly on the screen, as drawChar() places them one by one (whether
  // the grid changed).
  bool placeChars(int row, int col, std::string_view chars);
  std::uint8_t charAt(int row, int col) const { return chars_[static_cast<std::size_t>(row * kCols + col)]; }
  // The text grid moves up one row, with the pixels behind it.
  void scrollUp(int top, int bottom);
  void clear();

  // One palette number per pixel, row by row (made here if still unmade).
  const std::vector<std::uint8_t>& pixels() const { return canvas(); }

 private:
  // The pixels, made (all zero) when unmade.
  std::vector<std::uint8_t>& canvas() const;

  int height_ = 480;
  int rows_ = 30;
  int cellHeight_ = 16;
  const Font* font_ = nullptr;
  bool pixelsKept_ = true;
  // Empty while unmade; the memory stays for the next mode of the same size.
  mutable std::vector<std::uint8_t> pixels_;
  std::vector<std::uint8_t> chars_ = std::vector<std::uint8_t>(kCols * 30, ' ');
};

}  // namespace pc
