// The terminal host's pictures, drawn by chafa: Unicode symbols with a
// colour pair per cell, or sixel or kitty pictures. chafa is loaded at the
// first graphics screen, so that a run that never shows one never loads it.
#include "frontend/tty/chafa_library.h"
#include "frontend/tty/chafa_picture.h"

namespace frontend::tty {

namespace {

class ChafaPictures final : public PictureDrawer {
 public:
  bool available() const override { return chafaLibrary() != nullptr; }
  std::unique_ptr<SymbolRenderer> symbols(SymbolSet set) const override {
    if (!available()) return nullptr;
    return std::make_unique<ChafaSymbols>(set);
  }
  std::unique_ptr<ImageRenderer> images(ImageProtocol protocol) const override {
    if (!available()) return nullptr;
    return std::make_unique<ChafaImages>(protocol);
  }
};

}  // namespace

const PictureDrawer* chafaPictures() {
  static const ChafaPictures pictures;
  return &pictures;
}

}  // namespace frontend::tty
