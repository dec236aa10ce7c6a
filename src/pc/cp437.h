// Code page 437, the character set of the PC's text screen and printer.
//
// The screen holds one byte per character; the frontends, the transcript and
// the screen dumps show each byte as its Unicode equivalent. The table follows
// the glyphs of the VGA font: 00h-1Fh are the graphic symbols (smileys, card
// suits, arrows), not control characters.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace pc {

char32_t cp437ToUnicode(std::uint8_t ch);
// UTF-8 text of one code page 437 byte.
std::string cp437ToUtf8(std::uint8_t ch);
// UTF-8 text of a string of code page 437 bytes.
std::string cp437ToUtf8(std::string_view bytes);

}  // namespace pc
