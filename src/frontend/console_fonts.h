// The machine's fonts from the system's console fonts (psf_fonts.h), read
// from their folder when the machine first draws from them: a run that never
// draws text in pixels reads no font and loads no zlib.
#pragma once

#include <filesystem>

#include "pc/font.h"

namespace frontend {

// The folder of the console fonts: $DESIGNER_FONT_DIR, else the system's.
std::filesystem::path consoleFontDirectory();

// The fonts of the .psf.gz files of `dir`, decompressed by zlib, which is
// loaded at the first font read. A missing or damaged file (or no zlib to
// read it with) gives no font: its text draws as blank cells.
pc::FontSource consoleFonts(std::filesystem::path dir = consoleFontDirectory());

}  // namespace frontend
