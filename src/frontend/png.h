// The graphics screen as a PNG picture, one pixel per pixel, in the default
// 16-colour palette.
#pragma once

#include <string>

#include "pc/graphics_screen.h"

namespace frontend {

// False when the file cannot be written.
bool writePng(const std::string& path, const pc::GraphicsScreen& screen);

}  // namespace frontend
