#include "frontend/png.h"

#include <png.h>

#include <cerrno>
#include <csetjmp>

#include "frontend/shared_library.h"

namespace frontend {

namespace {

// The functions of libpng that write a picture.
#define DESIGNER_PNG_FUNCTIONS(X) \
  X(create_write_struct)          \
  X(create_info_struct)           \
  X(destroy_write_struct)         \
  X(set_longjmp_fn)               \
  X(init_io)                      \
  X(set_IHDR)                     \
  X(set_PLTE)                     \
  X(write_info)                   \
  X(write_row)                    \
  X(write_end)

struct PngLibrary {
#define DESIGNER_PNG_POINTER(name) decltype(&::png_##name) name = nullptr;
  DESIGNER_PNG_FUNCTIONS(DESIGNER_PNG_POINTER)
#undef DESIGNER_PNG_POINTER
};

// libpng, loaded when the first picture is written; nullptr when it cannot
// be.
const PngLibrary* pngLibrary() {
  static const PngLibrary* const loaded = []() -> const PngLibrary* {
    static SharedLibrary file("libpng16.so.16");  // the soname of every libpng 1.6
    static PngLibrary lib;
    bool all = file.loaded();
#define DESIGNER_PNG_LOAD(name) all = file.get("png_" #name, lib.name) && all;
    DESIGNER_PNG_FUNCTIONS(DESIGNER_PNG_LOAD)
#undef DESIGNER_PNG_LOAD
    return all ? &lib : nullptr;
  }();
  return loaded;
}

}  // namespace

bool writePng(std::FILE* f, int w, int h, const std::uint8_t* pixels) {
  const PngLibrary* lib = pngLibrary();
  if (!lib) {
    std::fclose(f);
    errno = ELIBACC;  // "Can not access a needed shared library"
    return false;
  }
  png_structp png = lib->create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? lib->create_info_struct(png) : nullptr;
  if (!png || !info) {
    lib->destroy_write_struct(&png, &info);
    std::fclose(f);
    return false;
  }
  // What png_jmpbuf does, through the library loaded here.
  if (setjmp(*lib->set_longjmp_fn(png, std::longjmp, sizeof(std::jmp_buf)))) {
    lib->destroy_write_struct(&png, &info);
    std::fclose(f);
    return false;
  }
  lib->init_io(png, f);
  lib->set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), 8, PNG_COLOR_TYPE_PALETTE,
                PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_color palette[16];
  for (int i = 0; i < 16; ++i) {
    const auto& c = pc::paletteColour(i);
    palette[i] = png_color{c.r, c.g, c.b};
  }
  lib->set_PLTE(png, info, palette, 16);
  lib->write_info(png, info);
  for (int y = 0; y < h; ++y) lib->write_row(png, pixels + static_cast<std::ptrdiff_t>(y) * w);
  lib->write_end(png, nullptr);
  lib->destroy_write_struct(&png, &info);
  // What libpng wrote may still sit in the buffer: its write fails only now.
  const bool flushed = std::fflush(f) == 0 && !std::ferror(f);
  return std::fclose(f) == 0 && flushed;
}

bool writePng(const std::string& path, const pc::GraphicsScreen& screen) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  return writePng(f, pc::GraphicsScreen::kWidth, screen.height(), screen.pixels().data());
}

}  // namespace frontend
