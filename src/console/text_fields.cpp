/*
 * Reads fields one at a time from data_, moving pos_ forward. Each read first asks atEnd, which
 * looks ahead past blanks, line ends and 0x1A bytes without moving, and throws InputPastEnd when
 * nothing else remains. It then skips leading blanks, scans the field and calls takeSeparator,
 * which takes at most one comma or one line end (CR, CR LF or LF). A number field also ends at a
 * blank and goes through the text-to-number rule, while a text field keeps its blanks.
 */
#include "console/text_fields.h"

#include "console/format.h"
#include "core/failure.h"

namespace console {

namespace {
// DOS files end lines in CR LF; a file edited on Linux ends them in LF alone,
// which we take as a line end too.
bool lineEnd(char c) { return c == '\r' || c == '\n'; }
}  // namespace

void TextFieldReader::skipLeading() {
  while (pos_ < data_.size() && (data_[pos_] == ' ' || data_[pos_] == '\t' || data_[pos_] == '\n')) ++pos_;
}

bool TextFieldReader::atEnd() const {
  std::size_t p = pos_;
  while (p < data_.size() && (data_[p] == ' ' || data_[p] == '\t' || lineEnd(data_[p]) || data_[p] == 0x1A)) ++p;
  return p >= data_.size();
}

void TextFieldReader::takeSeparator() {
  while (pos_ < data_.size() && (data_[pos_] == ' ' || data_[pos_] == '\t')) ++pos_;
  if (pos_ >= data_.size()) return;
  if (data_[pos_] == ',') {
    ++pos_;
  } else if (data_[pos_] == '\r') {
    ++pos_;
    if (pos_ < data_.size() && data_[pos_] == '\n') ++pos_;
  } else if (data_[pos_] == '\n') {
    ++pos_;
  }
}

TextFieldReader::Field TextFieldReader::numberField() {
  if (atEnd()) throw core::RuntimeFailure(core::FailureKind::InputPastEnd);
  skipLeading();
  const std::size_t start = pos_;
  while (pos_ < data_.size() && data_[pos_] != ',' && data_[pos_] != ' ' && !lineEnd(data_[pos_])) ++pos_;
  Field field{std::string(data_.substr(start, pos_ - start)), start};
  // Blanks after a number are passed over here, so "1 2" reads as two numbers.
  takeSeparator();
  return field;
}

core::Single TextFieldReader::number() { return textToNumber(numberField().text); }

std::string TextFieldReader::text() {
  if (atEnd()) throw core::RuntimeFailure(core::FailureKind::InputPastEnd);
  skipLeading();
  const std::size_t start = pos_;
  while (pos_ < data_.size() && data_[pos_] != ',' && !lineEnd(data_[pos_])) ++pos_;
  std::string field(data_.substr(start, pos_ - start));
  takeSeparator();
  return field;
}

}  // namespace console
