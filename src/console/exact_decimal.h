// The exact decimal expansion of a single.
//
// The interpreter rounded every printed number half up from the value as
// held, so the formats need all of its digits, not the shortest text that
// reads back the same. Every single is m * 2^e with an integer m below 2^24,
// so its expansion ends: an integer of up to 39 digits for e >= 0, and for
// e < 0 the integer m * 5^-e with the point moved -e places (m * 2^e =
// m * 5^-e / 10^-e), up to 112 significant digits for the singles next to
// the smallest normal one.
#pragma once

#include <optional>
#include <string>

namespace console {

struct ExactDecimal {
  std::string digits;     // every significant digit, without leading or trailing zeros
  int firstExponent = 0;  // the power of ten of the first digit
};

// |v| for a finite v other than zero.
ExactDecimal exactDecimal(float v);

// The first seven significant digits of |v| rounded half up at the eighth,
// trailing zeros kept: what rounding exactDecimal(v) half up to seven
// digits gives. Rounding half up looks at the eighth digit alone, so only
// the first eight are worked out: the integer part of |v| * 10^(7 - F),
// F the power of ten of its first digit, held in 128 bits for every |v|
// from about 1e-20 up to 2^127. Outside that, nullopt: take every digit.
std::optional<ExactDecimal> sevenDigits(float v);

}  // namespace console
