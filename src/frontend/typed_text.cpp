#include "frontend/typed_text.h"

#include "pc/cp437.h"

namespace frontend {

TypedChar decodeTypedChar(std::string_view utf8) {
  const auto c = static_cast<unsigned char>(utf8[0]);
  if (c < 0x80) return {1, pc::keyWordForChar(c)};
  const std::size_t len = (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 1;
  if (len == 1) return {1, std::nullopt};  // a stray continuation byte
  if (utf8.size() < len) return {0, std::nullopt};
  char32_t cp = len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
  for (std::size_t k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(utf8[k]) & 0x3F);
  for (int b = 0x80; b < 0x100; ++b)
    if (pc::cp437ToUnicode(static_cast<std::uint8_t>(b)) == cp) return {len, static_cast<pc::KeyWord>(b)};
  return {len, std::nullopt};
}

std::vector<pc::KeyWord> keyWordsForText(std::string_view utf8) {
  std::vector<pc::KeyWord> keys;
  while (!utf8.empty()) {
    const TypedChar t = decodeTypedChar(utf8);
    if (t.length == 0) break;
    if (t.key) keys.push_back(*t.key);
    utf8.remove_prefix(t.length);
  }
  return keys;
}

}  // namespace frontend
