/*
 * Builds a font from glyph bytes: fontFrom asks the source once, and the constructor copies each
 * glyph into a sixteen-byte slot.
 */
#include "pc/font.h"

#include <algorithm>

namespace pc {

Font::Font(int height, std::span<const std::uint8_t> glyphs) : height_(height) {
  // Wrong height or size leaves a blank, unloaded font.
  if (height < 1 || height > 16 || glyphs.size() != 256 * static_cast<std::size_t>(height)) return;
  for (std::size_t ch = 0; ch < 256; ++ch)
    std::copy_n(glyphs.begin() + static_cast<std::ptrdiff_t>(ch * static_cast<std::size_t>(height)), height,
                glyphs_[ch].begin());
  loaded_ = true;
}

Font fontFrom(const FontSource& source, int height) {
  if (!source) return Font(height);
  const std::vector<std::uint8_t> glyphs = source(height);
  return Font(height, glyphs);
}

}  // namespace pc
