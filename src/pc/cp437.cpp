#include "pc/cp437.h"

namespace pc {

std::string cp437ToUtf8(std::uint8_t ch) {
  std::string s;
  appendUtf8(s, cp437ToUnicode(ch));
  return s;
}

std::string cp437ToUtf8(std::string_view bytes) {
  std::string s;
  for (char c : bytes) appendUtf8(s, cp437ToUnicode(static_cast<std::uint8_t>(c)));
  return s;
}

std::optional<std::string> utf8ToCp437(std::string_view text) {
  // A character of the code page is never longer than its UTF-8.
  std::string out(text.size(), '\0');
  const auto n = utf8ToCp437(text, out);
  if (!n) return std::nullopt;
  out.resize(*n);
  return out;
}

}  // namespace pc
