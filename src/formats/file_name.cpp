// The names typed for files the program writes.
#include "formats/file_name.h"

#include <algorithm>

namespace formats {

std::string typedNameRefusal(std::string_view typed) {
  if (typed.find_first_of("/\\") != std::string_view::npos)
    return "Only this folder is written to: a name may not hold a folder.";
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  if (typed.empty() || blank(typed.front()) || blank(typed.back())) return "A name may not begin or end with a blank.";
  if (typed.front() == '.') return "A name that begins with a dot is hidden: the file lists leave it out.";
  if (std::any_of(typed.begin(), typed.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; }))
    return "A name may not hold a control character.";
  return {};
}

TypedFileName fileNameWithExtension(std::string_view typed, std::string_view extension) {
  if (std::string why = typedNameRefusal(typed); !why.empty()) return {{}, std::move(why)};
  const auto dot = typed.rfind('.');
  if (dot == std::string_view::npos) return {std::string(typed) + "." + std::string(extension), {}};
  if (dot + 1 == typed.size()) return {std::string(typed) + std::string(extension), {}};
  return {std::string(typed), {}};
}

}  // namespace formats
