// The text of a Touchstone file as its reader and writer see it: lines with
// their comments cut off, blank-separated tokens, and the numbers, with the
// rules for turning them into the data set's singles. Shared by
// touchstone_read.cpp and touchstone_write.cpp (and their tests), and by
// nothing else.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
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

  // The bytes walked (the byte-order mark left out, and what follows a DOS
  // end-of-file mark once the cursor has come to it), where the cursor
  // stands in them, and the count of the lines passed.
  std::string_view bytes() const { return bytes_; }
  std::size_t position() const { return pos_; }
  int linesPassed() const { return number_; }
  // The cursor standing at `position` of the same bytes, with `linesPassed`
  // lines passed: a place found earlier, walked again.
  LineCursor at(std::size_t position, int linesPassed) const {
    LineCursor c = *this;
    c.pos_ = position;
    c.number_ = linesPassed;
    return c;
  }
  // The line that begins where the cursor stands, walked by the caller,
  // passed: the next line begins at `next`, a position of bytes().
  void passLine(std::size_t next) {
    pos_ = next;
    ++number_;
  }

 private:
  std::string_view bytes_;
  std::size_t pos_ = 0;
  int number_ = 0;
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

// A number walked once, by numberSyntax's rule, from its first character:
// where it ends, and its digits. The walk checks no bound at each
// character: a byte that no number holds (a line end) must stand at or
// after `p` in its buffer, where every loop of the walk stops.
struct WalkedNumber {
  const char* end = nullptr;  // just after it; null where no number opens `p`
  std::uint64_t digits = 0;   // its first 19 significant digits
  int exponent = 0;           // the power of ten of the last of those
  int significant = 0;        // its significant digits, all of them
  bool negative = false;
  bool cut = false;           // a digit that is not 0 beyond the 19th
  // Its magnitude lies below 10 to this power.
  int placeAbove() const;
};
WalkedNumber walkNumber(const char* p);

// Just past the decimal digits that open `q` (up to the byte that is no
// digit, which must stand ahead, as for walkNumber).
inline const char* pastDigits(const char* q) {
  while (static_cast<unsigned char>(*q - '0') < 10) ++q;
  return q;
}

// The same walk as walkNumber where only the number's extent matters, and
// a bound on its size: just after the number (null where none opens `p`),
// and `placeAbove` set to a power of ten its magnitude lies below (the
// digits before its point, leading zeros among them, plus its exponent).
inline const char* walkNumberText(const char* p, int& placeAbove) {
  const char* q = p + (*p == '+' || *p == '-');
  const char* const digitsFrom = q;
  q = pastDigits(q);
  const std::ptrdiff_t whole = q - digitsFrom;
  std::ptrdiff_t digits = whole;
  if (*q == '.') {
    const char* const fraction = ++q;
    q = pastDigits(q);
    digits += q - fraction;
  }
  if (digits == 0) return nullptr;
  int e = 0;
  if ((*q | 0x20) == 'e') {
    ++q;
    const bool negative = *q == '-';
    q += *q == '+' || *q == '-';
    const char* const exponentFrom = q;
    q = pastDigits(q);
    const std::ptrdiff_t length = q - exponentFrom;
    if (length == 0) return nullptr;
    // Beyond six digits, beyond any double either way.
    if (length > 6) {
      e = 1000000;
    } else {
      for (const char* d = exponentFrom; d < q; ++d) e = e * 10 + (*d - '0');
    }
    if (negative) e = -e;
  }
  placeAbove = static_cast<int>(std::min<std::ptrdiff_t>(whole, 1000000)) + e;
  return q;
}

// The walked number's value, the double nearest to its text as
// std::from_chars gives it: straight from its digits where one rounding
// gives it exactly (19 digits or fewer that a double holds, times or over
// a power of ten a double holds), else by std::from_chars from `text`.
// False where it lies beyond single precision, or below a double's range:
// the caller reads it the slow way, which words the refusal.
bool walkedValue(const WalkedNumber& walked, std::string_view text, double& value);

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

// The file read with every line taken the general way, none walked as a
// sweep's line: what readTouchstone must give in every case, for the
// tests to hold it to.
TouchstoneRead readTouchstoneLineByLine(std::string_view bytes);

}  // namespace formats::lexing
