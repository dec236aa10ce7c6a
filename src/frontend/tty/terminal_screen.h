// What the terminal shows of the virtual PC's display, and the bytes that
// bring the terminal up to date. No input or output of its own: the terminal
// host sends what update() returns.
//
// The text screen is 80x25 cells of code page 437 characters (as Unicode)
// in the 16 PC colours. The graphics screens become either a picture in the
// terminal's own graphics protocol (sixel or kitty), cut into bands of text
// rows so that only the bands that changed are sent again, or Unicode
// symbols with one colour pair per cell, over which the characters the
// program wrote on the graphics screen (captions, readout, prompts) are laid
// as ordinary text so they stay readable. Each text row of the PC screen is
// one terminal row when the terminal has rows enough; else the picture is
// pressed into the rows there are.
//
// Only cells that differ from what the terminal already shows are sent, and
// a picture band only when its pixels changed.
//
// The pictures are drawn by the host's PictureDrawer (terminal_pictures.h:
// chafa's, loaded at the first graphics screen); without one, or where it
// cannot draw, the graphics screen shows its characters only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "frontend/tty/terminal_pictures.h"
#include "pc/colours.h"
#include "pc/display.h"
#include "pc/screen_size.h"

namespace frontend::tty {

enum class PictureKind {
  None,     // the graphics screen's characters only
  Symbols,  // braille dots
  Blocks,   // half blocks, for fonts without braille
  Sixel,
  Kitty,
};

struct TerminalSize {
  int rows = 0, cols = 0;
  int cellWidth = 0, cellHeight = 0;  // pixels; 0 when the terminal did not say
};

struct TerminalLook {
  PictureKind pictures = PictureKind::Symbols;
  bool trueColour = false;  // exact PC colours rather than the terminal's 16
};

// One terminal cell.
struct TermCell {
  char32_t ch = ' ';
  std::uint8_t fg = pc::colour::kWhite, bg = pc::colour::kBlack;  // PC colour numbers
  bool blink = false;
  bool operator==(const TermCell&) const = default;
};

class TerminalScreen {
 public:
  static constexpr int kMinRows = pc::kTextRows;
  static constexpr int kMinCols = pc::kScreenCols;

  // Pictures drawn by `pictures` (which outlives the screen); none without.
  explicit TerminalScreen(TerminalLook look = {}, const PictureDrawer* pictures = nullptr);
  ~TerminalScreen();
  TerminalScreen(const TerminalScreen&) = delete;
  TerminalScreen& operator=(const TerminalScreen&) = delete;

  // A new size, or new cell pixels: the next update redraws everything.
  void resize(const TerminalSize& size);
  // The terminal's contents are unknown: the next update redraws everything.
  void invalidate();
  void setLook(const TerminalLook& look);
  const TerminalLook& look() const { return look_; }
  // The kind of picture used for the graphics screens at this size (sixel
  // needs to know the cell's pixels).
  PictureKind pictureKind() const;

  // The bytes to send; empty when the terminal already shows the display.
  std::string update(const pc::Display& display);

  // The cells as last sent (for tests).
  const std::vector<TermCell>& cells() const { return shown_; }

 private:
  struct Symbols;

  // Makes ready what draws the pictures of the look; false when nothing can.
  bool preparePictures();
  void dropPictures();
  void composeText(const pc::Display& d, std::vector<TermCell>& cells) const;
  void composeSymbols(const pc::Display& d, int pictureRows, std::vector<TermCell>& cells);
  void overlayText(const pc::Display& d, int pictureRows, std::vector<TermCell>& cells) const;
  std::string sendImages(const pc::Display& d, int pictureRows);
  std::string sendCells(const std::vector<TermCell>& cells, int rows);
  std::string sgr(const TermCell& c) const;

  TerminalLook look_;
  TerminalSize size_;
  bool redrawAll_ = true;
  bool tooSmallShown_ = false;
  int shownMode_ = -1;
  std::vector<TermCell> shown_;  // the cells of the 80-column grid as the terminal shows them
  int shownCursorRow_ = -1, shownCursorCol_ = -1;
  bool shownCursorVisible_ = false;
  std::vector<std::uint8_t> imageShown_;  // the graphics pixels behind the picture bands sent
  std::vector<bool> bandSent_;
  const PictureDrawer* pictures_;
  std::unique_ptr<Symbols> symbols_;
  std::unique_ptr<ImageRenderer> images_;
  std::vector<TermCell> next_;
};

// The terminal row of each PC text row when `pcRows` rows must go into
// `termRows`: every PC row that holds text keeps a row of its own, in order,
// as near its place as can be (-1: no row left for it).
std::vector<int> rowPlaces(const std::vector<bool>& rowHasText, int termRows);

}  // namespace frontend::tty
