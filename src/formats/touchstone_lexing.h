// The text of a Touchstone file as its reader and writer see it: lines with
// their comments cut off, blank-separated tokens, and the numbers, with the
// rules for turning them into the data set's singles. Shared by
// touchstone_read.cpp and touchstone_write.cpp (and their tests), and by
// nothing else.
#pragma once

#include <string>
#include <string_view>

#include "core/polar.h"
#include "formats/touchstone.h"

namespace formats::lexing {

// The program's degrees-to-radians factor (the single 0.0174532) in double.
inline constexpr double kProgramDegToRad = static_cast<double>(core::kDegToRad.value());
// The longest angle a data sheet or a typed entry gives, in significant digits.
inline constexpr int kShortAngleDigits = 7;

// A read abandoned at a line, with the reason: thrown by fail and caught by
// readTouchstone, which hands the error back.
struct Failure {
  TouchstoneError error;
};
[[noreturn]] void fail(int line, std::string reason);

// Lower case, for keywords and options, which are read in any case.
std::string lower(std::string_view s);

// A token of the file as a message quotes it: at most 24 characters, and
// nothing that is not printable ASCII.
std::string shown(std::string_view token);

// ------------------------------------------------------------------ lines
//
// The file is read in place: lines, tokens and numbers are views into its
// bytes, taken one at a time, and nothing grows with the length of a line
// or the count of lines but what the reader keeps of them. So a file of
// one endless line, or of millions of empty ones, costs its own size to
// read or to refuse, and no more.

struct Line {
  int number = 0;         // 1-based, as an editor counts them
  std::string_view text;  // the comment cut off, blanks trimmed; never empty
};

// Blanks (spaces and tabs) off both ends.
std::string_view trimmed(std::string_view s);

inline bool isBlank(char c) { return c == ' ' || c == '\t'; }

// The lines of a file, one at a time. Lines end in CR LF, LF or CR; a
// byte-order mark may open the file and a DOS end-of-file mark (Ctrl-Z)
// end it. A copy of a cursor goes on from where the original stood, so a
// line may be looked ahead at, or a stretch read again.
class LineCursor {
 public:
  explicit LineCursor(std::string_view bytes);
  // The next line, its end cut off, whatever it holds; false at the end.
  bool nextRaw(int& number, std::string_view& text);
  // The next line that holds more than blanks and a comment, the comment
  // cut off and blanks trimmed; false at the end.
  bool next(Line& line);

 private:
  std::string_view bytes_;
  std::size_t pos_ = 0;
  int number_ = 0;
  // Where the next LF and CR stand at or after pos_ (npos: none is left).
  std::size_t nextLf_ = std::string_view::npos, nextCr_ = std::string_view::npos;
  std::size_t nextBang_ = std::string_view::npos;  // the next "!", as those
};

// The blank-separated tokens of a text, one at a time.
class TokenCursor {
 public:
  explicit TokenCursor(std::string_view text) : text_(text) {}
  bool next(std::string_view& token);

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
};

// How many blank-separated tokens a text holds.
std::size_t tokenCount(std::string_view s);

// A comment and the line it stands on: what follows the first "!" of the
// line, blanks trimmed; never empty.
struct Comment {
  int number;
  std::string_view text;
};

// Where the last `c` of `bytes` stands, or nullptr: found as memchr finds
// the first (string_view's rfind walks back a character at a time).
const char* lastOf(std::string_view bytes, char c);

// Calls visit(comment) for each comment of the file, line by line as
// LineCursor counts them.
template <class Visit>
void forEachComment(std::string_view bytes, Visit&& visit) {
  // Most files hold a comment or two at the top, or none at all: the lines
  // are walked up to the last "!" of the file only.
  const char* const last = lastOf(bytes, '!');
  if (last == nullptr) return;
  LineCursor lines(bytes);
  int number = 0;
  std::string_view text;
  while (lines.nextRaw(number, text) && text.data() <= last) {
    const auto bang = text.find('!');
    if (bang == std::string_view::npos) continue;
    text = trimmed(text.substr(bang + 1));
    if (!text.empty()) visit(Comment{number, text});
  }
}

// Whether `text` holds `lowerNeedle` (lower case) in any case of its letters.
bool containsAnyCase(std::string_view text, std::string_view lowerNeedle);

// ---------------------------------------------------------------- numbers

// sign, digits with at most one point (one digit at least), and an optional
// exponent: the numbers a Touchstone file is written in.
bool numberSyntax(std::string_view t);

// The length of the number that opens `s`, by numberSyntax's rule, where a
// blank or the end follows it; npos where what opens `s` is no number.
std::size_t numberLength(std::string_view s);

// One number of the file and the line it stands on.
struct Number {
  std::string_view text;
  int line = 0;
  double value = 0;
};

// The token as a number; fails on one that is not a number (numberSyntax)
// or lies beyond single precision. One too small for a double is 0.
Number parseNumber(std::string_view token, int line);

// The number that opens `rest` (no blank before it), read in one pass,
// what follows it left in `rest`; fails as parseNumber does on the token
// that opens `rest`.
Number takeNumber(std::string_view& rest, int line);

// The token that opens `rest` checked to be a number, and passed over; its
// value is not worked out (0), nor checked against single precision.
Number skipNumber(std::string_view& rest, int line);

// The single nearest to the number's own decimal text, rounded once: in
// all but rare cases the double already read, rounded (see the .cpp).
Single exactSingle(const Number& n);

// The digits of a number's text that count: all but the leading zeros.
int significantDigits(std::string_view t);

// A worked-out value as a single; `what` names it for the message.
Single toSingle(double v, int line, const char* what);

// An angle in degrees as the data set holds it, in radians. One of up to
// seven significant digits, as data sheets print them, becomes radians as a
// typed or .DAT angle does: its single times 0.0174532, rounded once; so a
// device reads the same from either file. A longer one, as a writer keeping
// every bit puts it, is taken at its full precision: the single nearest to
// the decimal times 0.0174532.
Single angleFromDegrees(const Number& deg);

}  // namespace formats::lexing
