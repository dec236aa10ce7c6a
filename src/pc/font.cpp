#include "pc/font.h"

#include <zlib.h>

#include <cstdlib>
#include <optional>
#include <vector>

#include "pc/shared_library.h"

namespace pc {

namespace {

// The gzip reader of zlib, loaded when the first font is read; nullptr
// when it cannot be (the fonts then read as missing).
struct Gzip {
  decltype(&::gzopen) open = nullptr;
  decltype(&::gzread) read = nullptr;
  decltype(&::gzclose) close = nullptr;
};

const Gzip* gzip() {
  static const Gzip* const loaded = []() -> const Gzip* {
    static SharedLibrary file("libz.so.1");  // zlib's soname since 1.0
    static Gzip z;
    bool all = file.get("gzopen", z.open);
    all = file.get("gzread", z.read) && all;
    all = file.get("gzclose", z.close) && all;
    return all ? &z : nullptr;
  }();
  return loaded;
}

std::optional<std::vector<std::uint8_t>> readGzip(const std::filesystem::path& file) {
  const Gzip* z = gzip();
  if (!z) return std::nullopt;
  gzFile f = z->open(file.c_str(), "rb");
  if (!f) return std::nullopt;
  std::vector<std::uint8_t> data;
  std::uint8_t buf[4096];
  int n;
  while ((n = z->read(f, buf, sizeof buf)) > 0) data.insert(data.end(), buf, buf + n);
  const bool ok = n == 0;
  z->close(f);
  if (!ok) return std::nullopt;
  return data;
}

// A PSF version 1 font: magic 36h 04h, mode, glyph height; then 256 (or 512)
// glyphs of `height` bytes. Returns the first 256 glyphs when the file is sound.
std::optional<std::vector<std::uint8_t>> readPsf1(const std::filesystem::path& file, int height) {
  auto data = readGzip(file);
  if (!data || data->size() < 4) return std::nullopt;
  const auto& d = *data;
  if (d[0] != 0x36 || d[1] != 0x04 || d[3] != height) return std::nullopt;
  const std::size_t need = 4 + 256 * static_cast<std::size_t>(height);
  if (d.size() < need) return std::nullopt;
  return std::vector<std::uint8_t>(d.begin() + 4, d.begin() + static_cast<std::ptrdiff_t>(need));
}

}  // namespace

std::filesystem::path Font::defaultDirectory() {
  if (const char* dir = std::getenv("DESIGNER_FONT_DIR")) return dir;
  return "/usr/share/consolefonts";
}

Font Font::vga8x16(const std::filesystem::path& dir) {
  Font font(16);
  auto glyphs = readPsf1(dir / "default8x16.psf.gz", 16);
  if (!glyphs) return font;
  for (int ch = 0; ch < 256; ++ch)
    for (int y = 0; y < 16; ++y) font.glyphs_[ch][y] = (*glyphs)[static_cast<std::size_t>(ch * 16 + y)];
  font.loaded_ = true;
  return font;
}

Font Font::ega8x14(const std::filesystem::path& dir) {
  Font font(14);
  auto glyphs = readPsf1(dir / "cp865-8x14.psf.gz", 14);
  auto latin1 = readPsf1(dir / "iso01.f14.psf.gz", 14);
  if (!glyphs || !latin1) return font;
  for (int ch = 0; ch < 256; ++ch)
    for (int y = 0; y < 14; ++y) font.glyphs_[ch][y] = (*glyphs)[static_cast<std::size_t>(ch * 14 + y)];
  // Code page 865 puts o-slash, O-slash and the currency sign where code page
  // 437 has the cent sign, the yen sign and the right guillemet.
  constexpr std::pair<int, int> kFromLatin1[] = {{0x9B, 0xA2}, {0x9D, 0xA5}, {0xAF, 0xBB}};
  for (auto [cp437, latin] : kFromLatin1)
    for (int y = 0; y < 14; ++y) font.glyphs_[cp437][y] = (*latin1)[static_cast<std::size_t>(latin * 14 + y)];
  font.loaded_ = true;
  return font;
}

}  // namespace pc
