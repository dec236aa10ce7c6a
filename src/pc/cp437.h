// Code page 437, the character set of the PC's text screen and printer.
//
// The screen holds one byte per character; the frontends, the transcript and
// the screen dumps show each byte as its Unicode equivalent, and text typed
// or written in UTF-8 (keys, the screen library source, the program's own
// drawings) comes back to the byte that shows it. The table follows the
// glyphs of the VGA font: 00h-1Fh are the graphic symbols (smileys, card
// suits, arrows), not control characters; 00h shows blank.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "pc/utf8.h"

namespace pc {

namespace cp437 {
// 00h-1Fh and 7Fh-FFh; 20h-7Eh are ASCII.
inline constexpr std::array<char32_t, 32> kLow = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,  // 00-07 (00 shown blank)
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,  // 08-0F
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,  // 10-17
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,  // 18-1F
};
inline constexpr std::array<char32_t, 129> kHigh = {
    0x2302,                                                          // 7F
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 80-87
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  // 88-8F
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 90-97
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,  // 98-9F
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // A0-A7
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  // A8-AF
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // B0-B7
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  // B8-BF
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // C0-C7
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  // C8-CF
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // D0-D7
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  // D8-DF
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // E0-E7
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,  // E8-EF
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // F0-F7
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,  // F8-FF
};
}  // namespace cp437

constexpr char32_t cp437ToUnicode(std::uint8_t ch) {
  if (ch < 0x20) return cp437::kLow[ch];
  if (ch < 0x7F) return ch;
  return cp437::kHigh[ch - 0x7F];
}

// The byte that shows the character: ASCII as itself, any other character
// the byte whose glyph it is. None for a character the code page lacks, nor
// for the control characters, whose bytes show symbols; 00h is never the
// answer (a space is 20h).
constexpr std::optional<std::uint8_t> unicodeToCp437(char32_t cp) {
  if (cp >= 0x20 && cp < 0x7F) return static_cast<std::uint8_t>(cp);
  for (int ch = 1; ch < 0x100; ++ch) {
    if (ch >= 0x20 && ch < 0x7F) continue;
    if (cp437ToUnicode(static_cast<std::uint8_t>(ch)) == cp) return static_cast<std::uint8_t>(ch);
  }
  return std::nullopt;
}

// UTF-8 text of one code page 437 byte.
std::string cp437ToUtf8(std::uint8_t ch);
// UTF-8 text of a string of code page 437 bytes.
std::string cp437ToUtf8(std::string_view bytes);

// UTF-8 text as code page 437 bytes, written into `out`: how many there are;
// none when the text is not UTF-8, holds a character the code page lacks or
// needs more room than `out` has. Constexpr, so that drawings written in
// UTF-8 are converted and checked when the program is compiled.
constexpr std::optional<std::size_t> utf8ToCp437(std::string_view text, std::span<char> out) {
  std::size_t n = 0;
  while (!text.empty()) {
    const Utf8Char c = decodeUtf8(text);
    if (c.status != Utf8Char::Status::Complete) return std::nullopt;
    const auto byte = unicodeToCp437(c.cp);
    if (!byte || n == out.size()) return std::nullopt;
    out[n++] = static_cast<char>(*byte);
    text.remove_prefix(c.length);
  }
  return n;
}

// The same as a string.
std::optional<std::string> utf8ToCp437(std::string_view text);

}  // namespace pc
