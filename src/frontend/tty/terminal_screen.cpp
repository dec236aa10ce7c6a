#include "frontend/tty/terminal_screen.h"

#include <algorithm>
#include <array>
#include <utility>

#include "pc/cp437.h"
#include "pc/utf8.h"

namespace frontend::tty {

namespace {

void moveTo(std::string& out, int row, int col) {
  out += "\x1b[" + std::to_string(row + 1) + ";" + std::to_string(col + 1) + "H";
}

// Which of the 16 colours fill a block of the graphics screen, most first.
struct ColourCount {
  std::array<int, 16> n{};
  void add(const pc::GraphicsScreen& g, int x0, int y0, int x1, int y1) {
    for (int y = y0; y < y1; ++y) {
      const std::uint8_t* row = &g.pixels()[static_cast<std::size_t>(y * pc::GraphicsScreen::kWidth)];
      for (int x = x0; x < x1; ++x) ++n[row[x] & 15];
    }
  }
  int most(int except = -1) const {
    int best = -1;
    for (int c = 0; c < 16; ++c)
      if (c != except && n[static_cast<std::size_t>(c)] > 0 && (best < 0 || n[static_cast<std::size_t>(c)] > n[static_cast<std::size_t>(best)]))
        best = c;
    return best;
  }
};

// PC colour number (low three bits) to the ANSI colour of the same look.
constexpr int kAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// A cell the terminal cannot be showing: after a clear every cell is sent.
constexpr TermCell kUnknown{0xFFFFFFFF, 0xFF, 0xFF, true};

int luminance(int colour) {
  const pc::RGB& c = pc::paletteColour(colour);
  return c.r * 3 + c.g * 6 + c.b;
}

bool rowHasText(const pc::GraphicsScreen& g, int row) {
  for (int c = 0; c < pc::GraphicsScreen::kCols; ++c) {
    const std::uint8_t ch = g.charAt(row, c);
    if (ch != ' ' && ch != 0) return true;
  }
  return false;
}

}  // namespace

std::vector<int> rowPlaces(const std::vector<bool>& rowHasText, int termRows) {
  const int pcRows = static_cast<int>(rowHasText.size());
  std::vector<int> place(rowHasText.size(), -1);
  if (termRows >= pcRows) {
    for (int r = 0; r < pcRows; ++r) place[static_cast<std::size_t>(r)] = r;
    return place;
  }
  int last = -1;
  for (int r = 0; r < pcRows; ++r) {
    const int wanted = std::max(r * termRows / pcRows, last + 1);
    if (!rowHasText[static_cast<std::size_t>(r)]) {
      place[static_cast<std::size_t>(r)] = std::min(wanted, termRows - 1);
      continue;
    }
    if (wanted >= termRows) continue;
    place[static_cast<std::size_t>(r)] = wanted;
    last = wanted;
  }
  return place;
}

struct TerminalScreen::Symbols {
  explicit Symbols(std::unique_ptr<SymbolRenderer> r) : renderer(std::move(r)) {}
  std::unique_ptr<SymbolRenderer> renderer;
  std::vector<std::uint8_t> pixels;  // the graphics screen without its text
  std::vector<std::uint8_t> made;    // the pixels the cells below were made from
  std::vector<TermCell> cells;       // the picture's cells, rows x 80
  int rows = 0;
  std::vector<SymbolRenderer::Cell> run;  // the symbols for a run of rows
};

TerminalScreen::TerminalScreen(TerminalLook look, const PictureDrawer* pictures) : pictures_(pictures) {
  setLook(look);
}
TerminalScreen::~TerminalScreen() = default;

bool TerminalScreen::preparePictures() {
  if (!pictures_ || !pictures_->available()) return false;
  // Symbols also stand in for a picture while the cell's pixels are unknown.
  if (!symbols_) {
    auto renderer = pictures_->symbols(look_.pictures == PictureKind::Blocks ? SymbolSet::HalfBlocks : SymbolSet::Braille);
    if (!renderer) return false;
    symbols_ = std::make_unique<Symbols>(std::move(renderer));
  }
  if (!images_ && (look_.pictures == PictureKind::Sixel || look_.pictures == PictureKind::Kitty)) {
    images_ = pictures_->images(look_.pictures == PictureKind::Sixel ? ImageProtocol::Sixel : ImageProtocol::Kitty);
    if (!images_) return false;
  }
  return true;
}

void TerminalScreen::dropPictures() {
  symbols_.reset();
  images_.reset();
}

void TerminalScreen::setLook(const TerminalLook& look) {
  look_ = look;
  dropPictures();
  invalidate();
}

void TerminalScreen::resize(const TerminalSize& size) {
  size_ = size;
  invalidate();
}

void TerminalScreen::invalidate() { redrawAll_ = true; }

PictureKind TerminalScreen::pictureKind() const {
  // A picture is drawn to the cell's pixels; without them, symbols.
  if ((look_.pictures == PictureKind::Sixel || look_.pictures == PictureKind::Kitty) &&
      (size_.cellWidth <= 0 || size_.cellHeight <= 0))
    return PictureKind::Symbols;
  return look_.pictures;
}

std::string TerminalScreen::sgr(const TermCell& c) const {
  std::string s = "\x1b[0";
  if (look_.trueColour) {
    const pc::RGB& f = pc::paletteColour(c.fg);
    const pc::RGB& b = pc::paletteColour(c.bg);
    s += ";38;2;" + std::to_string(f.r) + ";" + std::to_string(f.g) + ";" + std::to_string(f.b);
    s += ";48;2;" + std::to_string(b.r) + ";" + std::to_string(b.g) + ";" + std::to_string(b.b);
  } else {
    s += (c.fg >= 8 ? ";9" : ";3") + std::to_string(kAnsi[c.fg & 7]);
    s += (c.bg >= 8 ? ";10" : ";4") + std::to_string(kAnsi[c.bg & 7]);
  }
  if (c.blink) s += ";5";
  return s + "m";
}

std::string TerminalScreen::update(const pc::Display& d) {
  std::string out;
  if (size_.rows < kMinRows || size_.cols < kMinCols) {
    if (!tooSmallShown_ || redrawAll_) {
      out += "\x1b[0m\x1b[H\x1b[2J";
      out += "designer needs a terminal of at least 80x25; this one is " + std::to_string(size_.cols) + "x" +
             std::to_string(size_.rows) + ".\r\nMake the window larger.";
    }
    tooSmallShown_ = true;
    redrawAll_ = false;
    shownMode_ = -1;
    return out;
  }
  if (tooSmallShown_) redrawAll_ = true;
  tooSmallShown_ = false;

  // What draws the pictures is made ready at the first graphics screen.
  if (d.graphics() && look_.pictures != PictureKind::None && !preparePictures()) look_.pictures = PictureKind::None;
  const PictureKind kind = d.graphics() ? pictureKind() : PictureKind::None;
  const bool image = kind == PictureKind::Sixel || kind == PictureKind::Kitty;
  // Text rows: 25 of the text screen; the graphics screen's rows as far as
  // the terminal has them (a picture leaves the last row free, so that the
  // terminal never scrolls it).
  const int gridRows = !d.graphics() ? pc::TextScreen::kRows : std::min(d.rows(), size_.rows - (image ? 1 : 0));
  if (d.mode() != shownMode_) redrawAll_ = true;
  if (redrawAll_) {
    if (look_.pictures == PictureKind::Kitty) out += "\x1b_Ga=d,d=A,q=2\x1b\\";
    out += "\x1b[0m\x1b[H\x1b[2J";
    shown_.assign(static_cast<std::size_t>(gridRows * kMinCols), kUnknown);
    imageShown_.clear();
    bandSent_.assign(static_cast<std::size_t>(gridRows), false);
    shownMode_ = d.mode();
    shownCursorRow_ = shownCursorCol_ = -1;
    shownCursorVisible_ = false;
    redrawAll_ = false;
  }

  next_.assign(static_cast<std::size_t>(gridRows * kMinCols), TermCell{});
  if (!d.graphics()) {
    composeText(d, next_);
    out += sendCells(next_, gridRows);
  } else if (image) {
    out += sendImages(d, gridRows);
  } else {
    if (kind == PictureKind::Symbols || kind == PictureKind::Blocks) composeSymbols(d, gridRows, next_);
    overlayText(d, gridRows, next_);
    out += sendCells(next_, gridRows);
  }

  // The cursor: where the program reads a line.
  int cursorRow = d.cursorRow();
  if (d.graphics()) {
    std::vector<bool> text(static_cast<std::size_t>(d.rows()));
    for (int r = 0; r < d.rows(); ++r) text[static_cast<std::size_t>(r)] = rowHasText(d.graphicsScreen(), r);
    text[static_cast<std::size_t>(std::clamp(cursorRow, 0, d.rows() - 1))] = true;
    cursorRow = image ? cursorRow * gridRows / d.rows() : rowPlaces(text, gridRows)[static_cast<std::size_t>(std::clamp(cursorRow, 0, d.rows() - 1))];
  }
  const bool visible = d.cursorVisible() && cursorRow >= 0 && cursorRow < gridRows;
  if (visible && (!out.empty() || cursorRow != shownCursorRow_ || d.cursorCol() != shownCursorCol_ || !shownCursorVisible_)) {
    moveTo(out, cursorRow, d.cursorCol());
    out += "\x1b[?25h";
  } else if (!visible && (shownCursorVisible_ || !out.empty())) {
    out += "\x1b[?25l";
  }
  shownCursorRow_ = cursorRow;
  shownCursorCol_ = d.cursorCol();
  shownCursorVisible_ = visible;
  return out;
}

void TerminalScreen::composeText(const pc::Display& d, std::vector<TermCell>& cells) const {
  for (int r = 0; r < pc::TextScreen::kRows; ++r) {
    for (int c = 0; c < pc::TextScreen::kCols; ++c) {
      const pc::Cell cell = d.text().at(r, c);
      auto& t = cells[static_cast<std::size_t>(r * kMinCols + c)];
      t.ch = pc::cp437ToUnicode(cell.ch == 0 ? std::uint8_t{' '} : cell.ch);
      t.fg = cell.attr & 15;
      t.bg = (cell.attr >> 4) & 7;
      t.blink = (cell.attr & 0x80) != 0;
    }
  }
}

void TerminalScreen::overlayText(const pc::Display& d, int pictureRows, std::vector<TermCell>& cells) const {
  const pc::GraphicsScreen& g = d.graphicsScreen();
  std::vector<bool> text(static_cast<std::size_t>(g.rows()));
  for (int r = 0; r < g.rows(); ++r) text[static_cast<std::size_t>(r)] = rowHasText(g, r);
  const auto places = rowPlaces(text, pictureRows);
  for (int r = 0; r < g.rows(); ++r) {
    const int row = places[static_cast<std::size_t>(r)];
    if (!text[static_cast<std::size_t>(r)] || row < 0) continue;
    for (int c = 0; c < pc::GraphicsScreen::kCols; ++c) {
      const std::uint8_t ch = g.charAt(r, c);
      if (ch == ' ' || ch == 0) continue;
      // The character in the colour it was drawn in.
      ColourCount count;
      count.add(g, c * 8, r * g.cellHeight(), c * 8 + 8, (r + 1) * g.cellHeight());
      const int ink = count.most(0);
      cells[static_cast<std::size_t>(row * kMinCols + c)] = {pc::cp437ToUnicode(ch),
                                                             static_cast<std::uint8_t>(ink < 0 ? 15 : ink), 0, false};
    }
  }
}

std::string TerminalScreen::sendCells(const std::vector<TermCell>& cells, int rows) {
  std::string out;
  const TermCell* current = nullptr;
  int atRow = -1, atCol = -1;
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < kMinCols; ++c) {
      const std::size_t i = static_cast<std::size_t>(r * kMinCols + c);
      if (shown_[i] == cells[i]) continue;
      shown_[i] = cells[i];
      if (r != atRow || c != atCol) moveTo(out, r, c);
      if (!current || current->fg != cells[i].fg || current->bg != cells[i].bg || current->blink != cells[i].blink) {
        out += sgr(cells[i]);
        current = &cells[i];
      }
      pc::appendUtf8(out, cells[i].ch);
      atRow = r;
      atCol = c + 1;
    }
  }
  return out;
}

void TerminalScreen::composeSymbols(const pc::Display& d, int pictureRows, std::vector<TermCell>& cells) {
  const pc::GraphicsScreen& g = d.graphicsScreen();
  constexpr int kW = pc::GraphicsScreen::kWidth;
  const int h = g.height();
  // The characters are laid over the symbols as text; their pixels would
  // only smudge the symbols around them.
  auto& pixels = symbols_->pixels;
  pixels = g.pixels();
  for (int r = 0; r < g.rows(); ++r)
    for (int c = 0; c < pc::GraphicsScreen::kCols; ++c) {
      const std::uint8_t ch = g.charAt(r, c);
      if (ch == ' ' || ch == 0) continue;
      for (int y = r * g.cellHeight(); y < (r + 1) * g.cellHeight(); ++y)
        std::fill_n(&pixels[static_cast<std::size_t>(y * kW + c * 8)], 8, std::uint8_t{0});
    }
  // Only the rows whose pixels changed are made again: moving the cross
  // touches one or two of them.
  auto& sym = *symbols_;
  const bool all = sym.rows != pictureRows || sym.made.size() != pixels.size();
  if (all) {
    sym.cells.assign(static_cast<std::size_t>(pictureRows * kMinCols), TermCell{});
    sym.rows = pictureRows;
  }
  auto rowChanged = [&](int row) {
    if (all) return true;
    const auto from = static_cast<std::ptrdiff_t>(row * h / pictureRows * kW);
    const auto to = static_cast<std::ptrdiff_t>((row + 1) * h / pictureRows * kW);
    return !std::equal(pixels.begin() + from, pixels.begin() + to, sym.made.begin() + from);
  };
  for (int row = 0; row < pictureRows;) {
    if (!rowChanged(row)) {
      ++row;
      continue;
    }
    int end = row + 1;
    while (end < pictureRows && rowChanged(end)) ++end;
    const int top = row * h / pictureRows;
    sym.renderer->render({&pixels[static_cast<std::size_t>(top * kW)], kW, kW, end * h / pictureRows - top},
                         kMinCols, end - row, sym.run);
    for (int y = row; y < end; ++y) {
      const int y0 = y * h / pictureRows, y1 = (y + 1) * h / pictureRows;
      for (int x = 0; x < kMinCols; ++x) {
        // The colours come from the PC's pixels: the renderer's own (chafa's)
        // are averages, and a line one pixel wide would come out dimmed.
        ColourCount count;
        for (int py = y0; py < y1; ++py)
          for (int px = x * 8; px < x * 8 + 8; ++px) ++count.n[pixels[static_cast<std::size_t>(py * kW + px)] & 15];
        const int paper = std::max(count.most(), 0);
        const int second = count.most(paper);
        const int other = second < 0 ? paper : second;
        const auto& symbol = sym.run[static_cast<std::size_t>((y - row) * kMinCols + x)];
        const bool otherIsLighter = luminance(other) >= luminance(paper);
        const int ink = symbol.inkIsLighter == otherIsLighter ? other : paper;
        auto& t = sym.cells[static_cast<std::size_t>(y * kMinCols + x)];
        // A cell of one colour is blank, whatever chafa's rescaling left in it.
        t.ch = second < 0 ? U' ' : symbol.ch;
        t.fg = static_cast<std::uint8_t>(ink);
        t.bg = static_cast<std::uint8_t>(t.ch == U' ' ? paper : ink == other ? paper : other);
        t.blink = false;
      }
    }
    row = end;
  }
  sym.made = pixels;
  std::copy(sym.cells.begin(), sym.cells.end(), cells.begin());
}

std::string TerminalScreen::sendImages(const pc::Display& d, int pictureRows) {
  std::string out;
  const pc::GraphicsScreen& g = d.graphicsScreen();
  constexpr int kW = pc::GraphicsScreen::kWidth;
  const int h = g.height();
  const auto& pixels = g.pixels();
  const bool kitty = pictureKind() == PictureKind::Kitty;
  auto bandChanged = [&](int band) {
    if (!bandSent_[static_cast<std::size_t>(band)] || imageShown_.size() != pixels.size()) return true;
    const auto from = static_cast<std::ptrdiff_t>(band * h / pictureRows * kW);
    const auto to = static_cast<std::ptrdiff_t>((band + 1) * h / pictureRows * kW);
    return !std::equal(pixels.begin() + from, pixels.begin() + to, imageShown_.begin() + from);
  };
  // Runs of changed bands go as one picture each; the kitty protocol keeps
  // each band as an image of its own, replaced by number.
  for (int band = 0; band < pictureRows;) {
    if (!bandChanged(band)) {
      ++band;
      continue;
    }
    int end = band + 1;
    if (!kitty)
      while (end < pictureRows && bandChanged(end)) ++end;
    const int y0 = band * h / pictureRows, y1 = end * h / pictureRows;
    moveTo(out, band, 0);
    std::string picture = images_->render({&pixels[static_cast<std::size_t>(y0 * kW)], kW, kW, y1 - y0},
                                                kMinCols, end - band, size_.cellWidth, size_.cellHeight);
    if (kitty) {
      const std::string id = std::to_string(band + 1);
      out += "\x1b_Ga=d,d=I,i=" + id + ",q=2\x1b\\";
      const auto at = picture.find("\x1b_G");
      if (at != std::string::npos) picture.insert(at + 3, "i=" + id + ",q=2,C=1,");
    }
    out += picture;
    for (int b = band; b < end; ++b) bandSent_[static_cast<std::size_t>(b)] = true;
    band = end;
  }
  if (!out.empty()) imageShown_ = pixels;
  return out;
}

}  // namespace frontend::tty
