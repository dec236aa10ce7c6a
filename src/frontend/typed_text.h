// Characters typed on the host (UTF-8) as the key words a PC keyboard would
// give: printable ASCII with its US-keyboard scan code, and any other
// character that code page 437 has as that byte.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "pc/keys.h"

namespace frontend {

struct TypedChar {
  std::size_t length = 0;          // bytes of the character; 0 when more bytes are needed
  std::optional<pc::KeyWord> key;  // nullopt: a character the PC could not type
};

// The character at the start of `utf8` (which must not be empty).
TypedChar decodeTypedChar(std::string_view utf8);

// Every complete character of `utf8` the PC could type.
std::vector<pc::KeyWord> keyWordsForText(std::string_view utf8);

}  // namespace frontend
