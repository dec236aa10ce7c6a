#include "frontend/psf_fonts.h"

#include <algorithm>
#include <utility>

namespace frontend {

// Magic 36h 04h, mode, glyph height; then 256 (or 512) glyphs of `height`
// bytes, and perhaps a Unicode table.
std::optional<std::vector<std::uint8_t>> psf1Glyphs(std::span<const std::uint8_t> file, int height) {
  if (file.size() < 4 || file[0] != 0x36 || file[1] != 0x04 || file[3] != height) return std::nullopt;
  const std::size_t need = 4 + 256 * static_cast<std::size_t>(height);
  if (file.size() < need) return std::nullopt;
  return std::vector<std::uint8_t>(file.begin() + 4, file.begin() + static_cast<std::ptrdiff_t>(need));
}

namespace {

std::optional<std::vector<std::uint8_t>> readPsf1(const FontFileReader& read, const char* name, int height) {
  const auto file = read(name);
  if (!file) return std::nullopt;
  return psf1Glyphs(*file, height);
}

}  // namespace

std::vector<std::uint8_t> consoleFontGlyphs(int height, const FontFileReader& read) {
  if (height == 16) return readPsf1(read, "default8x16.psf", 16).value_or(std::vector<std::uint8_t>{});
  if (height != 14) return {};
  auto glyphs = readPsf1(read, "cp865-8x14.psf", 14);
  const auto latin1 = readPsf1(read, "iso01.f14.psf", 14);
  if (!glyphs || !latin1) return {};
  // Code page 865 puts o-slash, O-slash and the currency sign where code page
  // 437 has the cent sign, the yen sign and the right guillemet.
  constexpr std::pair<int, int> kFromLatin1[] = {{0x9B, 0xA2}, {0x9D, 0xA5}, {0xAF, 0xBB}};
  for (auto [cp437, latin] : kFromLatin1)
    std::copy_n(latin1->begin() + latin * 14, 14, glyphs->begin() + cp437 * 14);
  return std::move(*glyphs);
}

}  // namespace frontend
