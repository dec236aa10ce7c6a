// Telling the data file forms apart; the rules are with the declaration.
#include "formats/recognise.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>

#include "formats/dat_files.h"
#include "formats/touchstone.h"

namespace formats {

namespace {

bool isControl(char c) {
  const auto u = static_cast<unsigned char>(c);
  return u < 0x20 && c != '\t' && c != '\r' && c != '\n' && c != '\f' && c != '\x1a';
}

// The form the name's extension names, if any: .sNp and .ts Touchstone;
// .dat one of the two .DAT forms, the record form where the bytes are
// binary.
std::optional<DataFileKind> kindByName(std::string_view bytes, std::string_view name) {
  const auto dot = name.rfind('.');
  if (dot == std::string_view::npos) return std::nullopt;
  std::string ext(name.substr(dot + 1));
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const bool sNp = ext.size() >= 3 && ext.front() == 's' && ext.back() == 'p' &&
                   std::all_of(ext.begin() + 1, ext.end() - 1, [](char c) { return c >= '0' && c <= '9'; });
  if (sNp || ext == "ts") return DataFileKind::Touchstone;
  if (ext == "dat")
    return std::any_of(bytes.begin(), bytes.end(), isControl) ? DataFileKind::Record : DataFileKind::Text;
  return std::nullopt;
}

// The form the bytes look like at a glance.
DataFileKind kindByLook(std::string_view bytes) {
  std::string_view rest = bytes;
  if (rest.starts_with("\xEF\xBB\xBF")) rest.remove_prefix(3);
  std::string_view first;
  std::size_t pos = 0;
  while (pos < rest.size()) {
    std::size_t end = rest.find_first_of("\r\n", pos);
    if (end == std::string_view::npos) end = rest.size();
    std::string_view line = rest.substr(pos, end - pos);
    pos = end + 1;
    const auto start = line.find_first_not_of(" \t\f");
    if (start == std::string_view::npos) continue;
    line.remove_prefix(start);
    if (line.front() == '!' || line.front() == '#' || line.front() == '[') return DataFileKind::Touchstone;
    if (first.empty()) first = line;
  }
  if (std::any_of(bytes.begin(), bytes.end(), isControl)) return DataFileKind::Record;
  if (first.find(',') != std::string_view::npos) return DataFileKind::Text;
  int numbers = 0;
  for (std::size_t i = 0; i < first.size();) {
    while (i < first.size() && (first[i] == ' ' || first[i] == '\t')) ++i;
    if (i < first.size()) ++numbers;
    while (i < first.size() && first[i] != ' ' && first[i] != '\t') ++i;
  }
  return numbers >= 5 ? DataFileKind::Touchstone : DataFileKind::Text;
}

}  // namespace

Recognition recogniseDataFile(std::string_view bytes, std::string_view fileName) {
  return recogniseDataFile(bytes, fileName, summariseTouchstone(bytes).summary.has_value());
}

Recognition recogniseDataFile(std::string_view bytes, std::string_view fileName, bool touchstoneReads) {
  std::vector<DataFileKind> fitting;
  if (touchstoneReads) fitting.push_back(DataFileKind::Touchstone);
  if (!textDataFileFault(bytes)) fitting.push_back(DataFileKind::Text);
  if (!recordDataFileFault(bytes)) fitting.push_back(DataFileKind::Record);

  const auto byName = kindByName(bytes, fileName);
  const DataFileKind likeliest = byName.value_or(kindByLook(bytes));
  Recognition r;
  if (fitting.empty()) {
    r.kind = likeliest;
    return r;
  }
  r.fits = true;
  r.kind = fitting.front();
  if (fitting.size() > 1) {
    // A .dat name chooses its .DAT form among them whatever the bytes
    // hold: a record file's bytes never make a text data file.
    auto chosen = std::find(fitting.begin(), fitting.end(), likeliest);
    if (byName == DataFileKind::Text || byName == DataFileKind::Record)
      chosen = std::find_if(fitting.begin(), fitting.end(), [](DataFileKind k) { return k != DataFileKind::Touchstone; });
    if (chosen != fitting.end()) r.kind = *chosen;
    r.chosenByName = byName.has_value() && chosen != fitting.end();
  }
  for (const DataFileKind k : fitting) {
    if (k != r.kind) r.alsoFits.push_back(k);
  }
  return r;
}

const char* formName(DataFileKind kind) {
  switch (kind) {
    case DataFileKind::Text:
      return "a text data file";
    case DataFileKind::Record:
      return "a record data file";
    case DataFileKind::Touchstone:
      break;
  }
  return "a Touchstone file";
}

}  // namespace formats
