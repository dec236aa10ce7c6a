// Telling the data file forms apart; the rules are with the declaration.
#include "formats/recognise.h"

#include <string>

namespace formats {

DataFileKind recogniseDataFile(std::string_view bytes) {
  for (const char c : bytes) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 && c != '\t' && c != '\r' && c != '\n' && c != '\f' && c != '\x1a') return DataFileKind::Record;
  }
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
  std::string_view first;
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    std::size_t end = bytes.find_first_of("\r\n", pos);
    if (end == std::string_view::npos) end = bytes.size();
    std::string_view line = bytes.substr(pos, end - pos);
    pos = end + 1;
    const auto start = line.find_first_not_of(" \t\f");
    if (start == std::string_view::npos) continue;
    line.remove_prefix(start);
    if (line.front() == '!' || line.front() == '#' || line.front() == '[') return DataFileKind::Touchstone;
    if (first.empty()) first = line;
  }
  if (first.find(',') != std::string_view::npos) return DataFileKind::Text;
  int numbers = 0;
  for (std::size_t i = 0; i < first.size();) {
    while (i < first.size() && (first[i] == ' ' || first[i] == '\t')) ++i;
    if (i < first.size()) ++numbers;
    while (i < first.size() && first[i] != ' ' && first[i] != '\t') ++i;
  }
  return numbers >= 5 ? DataFileKind::Touchstone : DataFileKind::Text;
}

}  // namespace formats
