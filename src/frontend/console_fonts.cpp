/*
 * Gives the machine its fonts from gzip-compressed console font files: consoleFonts returns a
 * FontSource that, for each height asked, lets consoleFontGlyphs read the name it needs as
 * dir/name.gz through readGzip. The gzopen, gzread and gzclose of libz.so.1 are looked up once, at
 * the first read, and if any of them is missing every read gives no data.
 */
#include "frontend/console_fonts.h"

#include <zlib.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "frontend/psf_fonts.h"
#include "frontend/shared_library.h"

namespace frontend {

namespace {

// The gzip reader of zlib, loaded when the first font is read; nullptr
// when it cannot be (the fonts then read as missing).
struct Gzip {
  decltype(&::gzopen) open = nullptr;
  decltype(&::gzread) read = nullptr;
  decltype(&::gzclose) close = nullptr;
};

const Gzip* gzip() {
  // The lambda runs once, at the first call, and every later call gets the same pointer or
  // nullptr.
  static const Gzip* const loaded = []() -> const Gzip* {
    static SharedLibrary file("libz.so.1");  // zlib's soname since 1.0
    static Gzip z;
    // Every lookup is made even after one fails, since each call comes before the &&, and all must
    // succeed.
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
  // gzread returns 0 at the end of the file and a negative count on an error, in which case the
  // partly read data is dropped.
  const bool ok = n == 0;
  z->close(f);
  if (!ok) return std::nullopt;
  return data;
}

}  // namespace

std::filesystem::path consoleFontDirectory() {
  // The environment variable, when set, replaces the system folder.
  if (const char* dir = std::getenv("DESIGNER_FONT_DIR")) return dir;
  return "/usr/share/consolefonts";
}

pc::FontSource consoleFonts(std::filesystem::path dir) {
  return [dir = std::move(dir)](int height) {
    return consoleFontGlyphs(height, [&](const char* name) { return readGzip(dir / (std::string(name) + ".gz")); });
  };
}

}  // namespace frontend
