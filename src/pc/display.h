// The display adapter: which mode is on, the cursor, and video memory.
//
// Mode 0 is the 80x25 colour text screen. Modes 9 (640x350) and 12 (640x480)
// are the 16-colour graphics screens; an EGA offers only mode 9, and a
// machine without either offers no graphics mode at all. Selecting a mode
// clears the screen and homes the cursor.
//
// Two ways of writing a character: poke() is a write into video memory, as
// the window runtime draws; write() is program output (the console and the
// BIOS character service), which a ScreenTap sees so that a headless run can
// keep a transcript of what the program wrote.
//
// The fonts are asked of the host's font source when first drawn from: the
// 8x14 one at the first character drawn in mode 9, the 8x16 one at the first
// in mode 12 or when a frontend draws the text screen in pixels. A run that
// never draws from a font never has it read (and decompressed).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "pc/font.h"
#include "pc/graphics_screen.h"
#include "pc/text_screen.h"

namespace pc {

enum class VideoClass { Vga, Ega, None };

class ScreenTap {
 public:
  virtual ~ScreenTap() = default;
  virtual void onWrite(int row, int col, std::uint8_t ch) = 0;
  virtual void onNewline() = 0;
  virtual void onClear() = 0;
};

class Display {
 public:
  explicit Display(VideoClass video, FontSource fonts = {});

  VideoClass videoClass() const { return video_; }
  bool supports(int mode) const;
  int mode() const { return mode_; }
  bool graphics() const { return mode_ != 0; }
  // Throws RuntimeFailure "Illegal function call" for a mode the adapter lacks.
  void setMode(int mode);
  void clear();

  int rows() const { return graphics() ? gfx_.rows() : TextScreen::kRows; }
  int cols() const { return kScreenCols; }

  // Cursor, 0-based.
  int cursorRow() const { return cursorRow_; }
  int cursorCol() const { return cursorCol_; }
  void setCursor(int row, int col);
  bool cursorVisible() const { return cursorVisible_; }
  void setCursorVisible(bool on);

  std::uint8_t charAt(int row, int col) const;
  std::uint8_t attrAt(int row, int col) const;
  // Both at once: {charAt, attrAt}.
  Cell cellAt(int row, int col) const;
  // A row of cells from (row, col) on: out[i] = cellAt(row, col + i).
  void cellsAt(int row, int col, std::span<Cell> out) const;
  void poke(int row, int col, std::uint8_t ch, std::uint8_t attr);
  // A row of cells from (row, col) on, as poke() writes them one by one.
  void pokeRow(int row, int col, std::span<const Cell> cells);
  void write(int row, int col, std::uint8_t ch, std::uint8_t attr);
  // Characters from (row, col) on, as write() writes them one by one.
  void writeRun(int row, int col, std::string_view chars, std::uint8_t attr);
  // Program output moved on to a new line (for the transcript).
  void noteNewline();
  void scrollUp(int top, int bottom);

  // The 8x16 font the VGA draws the text screen from.
  const Font& textFont() const;

  TextScreen& text() { return text_; }
  const TextScreen& text() const { return text_; }
  GraphicsScreen& graphicsScreen() { touch(); return gfx_; }
  const GraphicsScreen& graphicsScreen() const { return gfx_; }

  // Changes with every change of the picture, so a frontend redraws only
  // when it must: writing a cell with what it already holds, or moving the
  // cursor while no cursor is shown, leaves it alone (a polling loop that
  // reprints the same readout costs the frontends nothing).
  std::uint64_t generation() const { return generation_; }
  void touch() { ++generation_; }

  void setTap(ScreenTap* tap) { tap_ = tap; }

 private:
  const Font& ega14() const;
  void pokeGraphics(int row, int col, std::uint8_t ch, std::uint8_t attr);
  bool wholeTextRow(int row, int col, std::size_t count) const;

  VideoClass video_;
  FontSource fonts_;
  mutable std::optional<Font> vga16_, ega14_;
  int mode_ = 0;
  int cursorRow_ = 0, cursorCol_ = 0;
  bool cursorVisible_ = false;
  TextScreen text_;
  GraphicsScreen gfx_;
  std::uint64_t generation_ = 1;
  ScreenTap* tap_ = nullptr;
};

}  // namespace pc
