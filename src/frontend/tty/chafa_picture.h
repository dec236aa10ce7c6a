// The graphics screen turned into terminal graphics by chafa: sixel or kitty
// pictures, or Unicode symbols (braille dots, or half blocks where the font
// has no braille) with a colour pair per cell. Made only once chafa has been
// found (chafa_library.h); chafaPictures() makes them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "frontend/tty/terminal_pictures.h"

namespace frontend::tty {

class ChafaSymbols final : public SymbolRenderer {
 public:
  explicit ChafaSymbols(SymbolSet set);
  ~ChafaSymbols() override;
  ChafaSymbols(const ChafaSymbols&) = delete;
  ChafaSymbols& operator=(const ChafaSymbols&) = delete;

  void render(const PixelRect& source, int cols, int rows, std::vector<Cell>& out) override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

class ChafaImages final : public ImageRenderer {
 public:
  explicit ChafaImages(ImageProtocol protocol);
  ~ChafaImages() override;
  ChafaImages(const ChafaImages&) = delete;
  ChafaImages& operator=(const ChafaImages&) = delete;

  std::string render(const PixelRect& source, int cols, int rows, int cellWidth, int cellHeight) override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// The terminal host's pictures: chafa's, which it loads when first asked
// whether it is available or for what draws them. nullptr in a build
// without chafa (terminal_pictures_none.cpp).
const PictureDrawer* chafaPictures();

}  // namespace frontend::tty
