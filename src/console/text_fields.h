// Reading values from a text file, field after field across line ends, as
// BASIC's INPUT # did.
//
// A number field skips leading blanks and ends at a comma, a space or a line
// end; blanks after it are skipped, then one comma or one line end is taken.
// So "1.5 2.5" on one line gives two numbers, and "3, 10, 20" three. A text
// field ends at a comma or a line end. Reading past the end of the data is
// the interpreter's "Input past end of file".
#pragma once

#include <string>
#include <string_view>

#include "core/single.h"

namespace console {

class TextFieldReader {
 public:
  // The text is read where it stands, not copied (a file of megabytes is
  // checked in place): it must outlive the reader.
  explicit TextFieldReader(std::string_view data) : data_(data) {}
  core::Single number();
  // A number field as it stands, not yet a number, and where it begins.
  struct Field {
    std::string text;
    std::size_t start = 0;
  };
  Field numberField();
  std::string text();
  bool atEnd() const;

 private:
  void skipLeading();
  void takeSeparator();
  std::string_view data_;
  std::size_t pos_ = 0;
};

}  // namespace console
