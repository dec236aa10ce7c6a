// The names typed for files the program writes.
#include "formats/file_name.h"

#include <algorithm>
#include <cctype>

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

TypedFileName typedFileName(std::string_view typed, std::initializer_list<std::string_view> extensions,
                            std::string_view otherExtension) {
  if (std::string why = typedNameRefusal(typed); !why.empty()) return {{}, std::move(why)};
  const auto dot = typed.rfind('.');
  if (dot == std::string_view::npos || dot + 1 == typed.size())
    return {std::string(typed) + "." + std::string(*extensions.begin()), {}};
  std::string extension(typed.substr(dot + 1));
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (std::find(extensions.begin(), extensions.end(), extension) == extensions.end())
    return {{}, std::string(typed) + ": " + std::string(otherExtension)};
  return {std::string(typed), {}};
}

TypedFileName csvFileName(std::string_view typed) {
  return typedFileName(typed, {"csv"}, "a table for a spreadsheet is written as a .csv file. Give that, or no "
                                       "extension, and .csv is added.");
}

}  // namespace formats
