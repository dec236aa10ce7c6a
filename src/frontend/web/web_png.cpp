// PNG files in the browser's build: the browser's own encoder (a canvas)
// makes them, where the platform's hosts load libpng.
#include <emscripten.h>

#include <cstdlib>

#include "frontend/png.h"
#include "frontend/web/canvas_colour.h"

namespace frontend {

namespace {

// The PNG file of `width` x `height` palette numbers, in a buffer of
// malloc's of `*length` bytes; nullptr when the browser made none.
EM_JS(std::uint8_t*, pageEncodePng,
      (const std::uint8_t* pixels, int width, int height, const std::uint32_t* palette, int* length), {
  return Module.page.encodePng(pixels, width, height, palette, length);
});

}  // namespace

bool writePng(std::FILE* file, int width, int height, const std::uint8_t* pixels) {
  std::uint32_t palette[16];
  for (int i = 0; i < 16; ++i) palette[i] = web::canvasColour(i);
  int length = 0;
  std::uint8_t* bytes = pageEncodePng(pixels, width, height, palette, &length);
  bool ok = bytes && std::fwrite(bytes, 1, static_cast<std::size_t>(length), file) == static_cast<std::size_t>(length);
  std::free(bytes);
  if (std::fclose(file) != 0) ok = false;
  return ok;
}

}  // namespace frontend
