// Printing by the rules of the classic BASIC PRINT statement, shared by the
// screen and the printer.
//
// Each item is followed by one separator: end of line, none, or the next
// 14-column print zone (zones start at columns 1, 15, 29, 43 and 57; a zone
// that would start at column 71 or beyond means a new line). Before a text or
// a number is printed, if it does not fit in the rest of the 80-column line and
// the print position is not at column 1, a new line is started first.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "console/format.h"
#include "core/single.h"
#include "pc/screen_size.h"

namespace console {

using core::Single;

// A formatted number: the value through a PRINT USING template.
struct Using {
  std::string_view tmpl;
  Single value;
};

// A message broken between words into lines of at most `width` columns:
// each line ends at the last blank that lets it fit, the blanks at a break
// are dropped, and every line after the first opens with `indent`; the last
// word is not left alone on its line where the word before it can go down
// with it. The blanks within a line and before the first word stay as
// written; only a word longer than a whole line is cut. Empty text is one
// empty line.
std::vector<std::string> wrapWords(std::string_view text, std::size_t width, std::string_view indent = {});

// The pieces as PRINT puts them on one line: texts as they are, a number in
// free form with its trailing blank, a Using field through its template.
std::string printedText(std::string_view s);
std::string printedText(Single v);
std::string printedText(const Using& u);

class LineOutput {
 public:
  // The screen's width; the printer's lines are as wide.
  static constexpr int kWidth = pc::kScreenCols;
  virtual ~LineOutput() = default;

  // 1-based column of the print position; kWidth + 1 once a full line waits
  // for its line end.
  virtual int position() const = 0;
  virtual void newline() = 0;

  void text(std::string_view s);
  void number(Single v);  // free format and one trailing space
  void formatted(std::string_view tmpl, Single v);
  void zone();
  void spaces(int n);
  void column(int n);

  // Pieces printed one after another: texts, numbers (free format), Using.
  template <class... Items>
  void put(const Items&... items) {
    (item(items), ...);
  }
  // The same, then the end of the line.
  template <class... Items>
  void line(const Items&... items) {
    (item(items), ...);
    newline();
  }

  // A message of the program's newer screens and printouts, which may run
  // past the line: broken between words (wrapWords) within the rest of the
  // line and the lines after it, each line ended; a continuation opens with
  // `indent`. The number of lines printed.
  int wrapped(std::string_view text, std::string_view indent = {});
  // The pieces as line() would print them, but broken between words.
  template <class... Items>
  int wrappedLine(const Items&... items) {
    std::string text;
    ((text += printedText(items)), ...);
    return wrapped(text);
  }

 protected:
  // Writes one character at the print position, wrapping at the line end.
  virtual void emit(std::uint8_t ch) = 0;
  // Writes characters at the print position as emit() writes them one by
  // one; an output may take them a run at a time.
  virtual void emitRun(std::string_view s) {
    for (char c : s) emit(static_cast<std::uint8_t>(c));
  }

 private:
  void fit(std::size_t length);
  void raw(std::string_view s);
  void item(std::string_view s) { text(s); }
  void item(const char* s) { text(s); }
  void item(const std::string& s) { text(s); }
  void item(Single v) { number(v); }
  void item(const Using& u) { formatted(u.tmpl, u.value); }
};

}  // namespace console
