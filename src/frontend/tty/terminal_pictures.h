// What turns the graphics screen into terminal graphics: Unicode symbols
// (braille dots, or half blocks where the font has no braille) with a colour
// pair per cell, or sixel or kitty pictures. The terminal screen decides
// what to send and when (terminal_screen.h); the drawing itself is the
// terminal host's, which draws with chafa (chafa_picture.h), loaded at the
// first picture.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace frontend::tty {

// A block of PC pixels (palette numbers) inside a larger picture.
struct PixelRect {
  const std::uint8_t* pixels;  // the first pixel of the block
  int stride;                  // pixels from one row to the next
  int width, height;
};

enum class SymbolSet { Braille, HalfBlocks };
enum class ImageProtocol { Sixel, Kitty };

class SymbolRenderer {
 public:
  virtual ~SymbolRenderer() = default;
  // The symbol of each of cols x rows cells covering `source`, row by row,
  // and whether the symbol's ink is the lighter of its two colours.
  struct Cell {
    char32_t ch;
    bool inkIsLighter;
  };
  virtual void render(const PixelRect& source, int cols, int rows, std::vector<Cell>& out) = 0;
};

class ImageRenderer {
 public:
  virtual ~ImageRenderer() = default;
  // The escape sequence that shows `source` over cols x rows cells of
  // cellWidth x cellHeight pixels, from the cursor position.
  virtual std::string render(const PixelRect& source, int cols, int rows, int cellWidth, int cellHeight) = 0;
};

class PictureDrawer {
 public:
  virtual ~PictureDrawer() = default;
  // Whether pictures can be drawn here (what draws them is loaded to know).
  virtual bool available() const = 0;
  // What draws them; nullptr when nothing can.
  virtual std::unique_ptr<SymbolRenderer> symbols(SymbolSet set) const = 0;
  virtual std::unique_ptr<ImageRenderer> images(ImageProtocol protocol) const = 0;
};

}  // namespace frontend::tty
