// Number formats of the classic interpreter.
//
// Free format is how PRINT shows a number: rounded half up, from the value's
// exact binary expansion, to 7 significant digits; fixed form for ordinary
// magnitudes and exponent form (1.234568E+07) beyond; a sign position in front
// (a space for a value >= 0); no "0" before the point of a value below 1.
// Formatted printing (PRINT USING) fills a template of "#" digit positions,
// an optional "." and an optional "^^^^" exponent, and marks a number that
// does not fit with a leading "%".
// C's printf rounds exact ties to even and so must not produce these digits:
// every rounding here is done by hand on the exact decimal expansion.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/single.h"

namespace console {

using core::Single;

// Free format without the trailing space that PRINT adds: " 50", "-2.5",
// " .55", " 1.234568E+07". This is also the number-to-text rule.
std::string freeFormat(Single v);

// The number-to-text rule without the blank of a positive number's sign
// position, for a number set in running text: "50", "-2.5", ".55",
// "1.234568E+07".
std::string plainNumber(Single v);

// Whether a number typed back from a list chooses a value the list showed
// (in free format, as plainNumber or PRINT shows it): the typed number is
// the value itself, or the number the shown text reads as. A list rounds to
// seven digits (1234.5679 shows as 1234.568; a frequency far up shows as
// 1E+32), so typing what it shows must choose it. Wherever a list's
// frequencies are typed back, this is the rule.
bool typedMatchesShown(Single typed, Single shown);

// One field of a PRINT USING template such as "#####.#" or "##.##^^^^".
std::string formatUsing(std::string_view tmpl, Single v);
// The same field without the blanks in front, for a figure set in running
// text or a readout.
std::string trimmedUsing(std::string_view tmpl, Single v);

// The text-to-number rule: skip leading blanks, read a sign, digits, a point,
// digits and an exponent (E or D), ignoring blanks inside; stop at the first
// other character. `end` receives how many characters were used. A number
// too large for a single gives nullopt (the interpreter's "Overflow").
struct ParsedNumber {
  std::optional<Single> value;  // nullopt: overflow
  std::size_t end = 0;
};
ParsedNumber parseNumber(std::string_view text);

// Text to number for text files and conversions: text with no number gives 0.
// Throws RuntimeFailure "Overflow" for a number too large for a single.
Single textToNumber(std::string_view text);

}  // namespace console
