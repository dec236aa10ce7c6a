// The text of a Touchstone file as its reader and writer see it: lines with
// their comments cut off, blank-separated tokens, and the numbers, with the
// rules for turning them into the data set's singles. Shared by
// touchstone_read.cpp and touchstone_write.cpp, and by nothing else.
#pragma once

#include <string>
#include <string_view>
#include <vector>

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

struct Line {
  int number;             // 1-based, as an editor counts them
  std::string_view text;  // the comment cut off, blanks trimmed; never empty
};

// Blanks (spaces and tabs) off both ends.
std::string_view trimmed(std::string_view s);

// The blank-separated tokens of a line.
std::vector<std::string_view> tokensOf(std::string_view s);

// Lines end in CR LF, LF or CR; a byte-order mark may open the file and a
// DOS end-of-file mark (Ctrl-Z) end it. Blank and comment-only lines are
// left out; the others keep their numbers.
std::vector<Line> splitLines(std::string_view bytes);

// ---------------------------------------------------------------- numbers

// sign, digits with at most one point (one digit at least), and an optional
// exponent: the numbers a Touchstone file is written in.
bool numberSyntax(std::string_view t);

// One number of the file and the line it stands on.
struct Number {
  std::string_view text;
  int line = 0;
  double value = 0;
};

// The token as a number; fails on one that is not a number or lies beyond
// single precision. One too small for a double is 0.
Number parseNumber(std::string_view token, int line);

// The single nearest to the number's own decimal text, rounded once.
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
