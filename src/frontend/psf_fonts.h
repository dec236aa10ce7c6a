// The PC's fonts from the console fonts of Debian's console-data package,
// which are PC Screen Font (PSF version 1) files: default8x16 holds all 256
// glyphs of the VGA's 8x16 font in code page 437 order; the EGA font
// cp865-8x14 differs from code page 437 only at 9Bh, 9Dh and AFh, whose
// glyphs the Latin-1 font iso01.f14 supplies.
//
// Pure: the files' bytes come from whoever can read them (console_fonts.h
// reads them from the system's folder, decompressing them with zlib).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace frontend {

// The first 256 glyphs of a PSF version 1 font whose glyphs are `height`
// rows high; nothing when `file` is no such font or is cut short.
std::optional<std::vector<std::uint8_t>> psf1Glyphs(std::span<const std::uint8_t> file, int height);

// The whole of one font file, uncompressed, by its name without the ".gz"
// of the packaged file ("default8x16.psf"); nothing when it cannot be read.
using FontFileReader = std::function<std::optional<std::vector<std::uint8_t>>(const char* name)>;

// The glyphs of the machine's font of `height` (16 or 14), as a
// pc::FontSource gives them, from the files `read` reads; empty when one of
// them is missing or damaged, or for another height.
std::vector<std::uint8_t> consoleFontGlyphs(int height, const FontFileReader& read);

}  // namespace frontend
