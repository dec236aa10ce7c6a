// The PC's sixteen colours as a canvas holds its pixels: the bytes R, G, B
// and A in memory, a little-endian word.
#pragma once

#include <cstdint>

#include "pc/colours.h"

namespace frontend::web {

inline std::uint32_t canvasColour(int index) {
  const pc::RGB& c = pc::paletteColour(index);
  return 0xFF000000u | static_cast<std::uint32_t>(c.b) << 16 | static_cast<std::uint32_t>(c.g) << 8 | c.r;
}

}  // namespace frontend::web
