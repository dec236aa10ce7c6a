// Included first in every file of the browser's build: the C++20 library
// parts the program uses that Debian's emscripten (3.1.6, whose libc++ is
// LLVM 13's) does not have, made from the compiler's builtins and the C
// library. Where the library has them (the native build) only the helpers
// of designer_compat are defined, for the test that holds them against the
// library's own (tests/emscripten_compat_tests.cpp).
#pragma once

#ifdef __cplusplus
#include <version>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <type_traits>

namespace designer_compat {

// from_chars for float and double from the C library's strtof and strtod
// (musl's, correctly rounded), read as from_chars reads: an optional minus,
// then the number with no white space, plus sign or "0x" before it; a
// result beyond the type's range (infinite, or zero from digits that are
// not all zero) is result_out_of_range and leaves the value as it was.
template <class T>
std::from_chars_result fromChars(const char* first, const char* last, T& value, T (*parse)(const char*, char**)) {
  const char* digits = first != last && *first == '-' ? first + 1 : first;
  if (digits == last || *digits == '+' || *digits == ' ' || (*digits >= '\t' && *digits <= '\r'))
    return {first, std::errc::invalid_argument};
  std::string text(first, last);
  const std::size_t lead = static_cast<std::size_t>(digits - first);
  // strtod reads "0x1p3" as hexadecimal; from_chars stops after the "0".
  if (text.size() > lead + 1 && text[lead] == '0' && (text[lead + 1] == 'x' || text[lead + 1] == 'X'))
    text.resize(lead + 1);
  errno = 0;
  char* end = nullptr;
  const T v = parse(text.c_str(), &end);
  if (end == text.c_str()) return {first, std::errc::invalid_argument};
  const char* stop = first + (end - text.c_str());
  if (errno == ERANGE && (std::isinf(v) || v == 0)) return {stop, std::errc::result_out_of_range};
  value = v;
  return {stop, std::errc()};
}

inline std::to_chars_result put(char* first, char* last, const std::string& text) {
  if (text.size() > static_cast<std::size_t>(last - first)) return {last, std::errc::value_too_large};
  std::memcpy(first, text.data(), text.size());
  return {first + text.size(), std::errc()};
}

// to_chars with a precision: printf's %.*f, %.*e or %.*g (musl's, exact).
inline std::to_chars_result withPrecision(char* first, char* last, double v, std::chars_format format, int precision) {
  char buf[512];
  const char* conversion = format == std::chars_format::fixed        ? "%.*f"
                           : format == std::chars_format::scientific ? "%.*e"
                                                                     : "%.*g";
  std::snprintf(buf, sizeof buf, conversion, precision, v);
  return put(first, last, buf);
}

// to_chars without a precision: the shortest text that reads back as the
// same value. Its digits are the fewest for which printf's correctly
// rounded %.*e reads back; they are written in the format asked for, or
// without one in the shorter of plain and exponent notation (plain on a
// tie), as to_chars writes them; a whole number too long for its shortest
// digits in plain notation is written exactly.
template <class T>
std::to_chars_result shortest(char* first, char* last, T v, std::chars_format format, bool chooseFormat) {
  if (!std::isfinite(v)) return put(first, last, std::isnan(v) ? (std::signbit(v) ? "-nan" : "nan") : (v < 0 ? "-inf" : "inf"));
  char buf[64];
  for (int digits = 1; digits <= 17; ++digits) {
    std::snprintf(buf, sizeof buf, "%.*e", digits - 1, static_cast<double>(v));
    char* end = nullptr;
    const T back = sizeof(T) == sizeof(float) ? static_cast<T>(std::strtof(buf, &end)) : static_cast<T>(std::strtod(buf, &end));
    if (back == v) break;
  }
  // buf: [-]d[.ddd]e(+|-)xx
  std::string text(buf);
  const bool negative = text[0] == '-';
  if (negative) text.erase(0, 1);
  const std::size_t e = text.find('e');
  const int exponent = std::atoi(text.c_str() + e + 1);
  std::string digits = text.substr(0, e);
  digits.erase(std::remove(digits.begin(), digits.end(), '.'), digits.end());
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  const std::string sign = negative ? "-" : "";
  std::string plain;
  if (exponent >= 0 && digits.size() <= static_cast<std::size_t>(exponent) + 1) {
    char whole[512];
    std::snprintf(whole, sizeof whole, "%.0f", std::fabs(static_cast<double>(v)));
    plain = whole;
  } else if (exponent >= 0) {
    plain = digits;
    plain.insert(static_cast<std::size_t>(exponent) + 1, ".");
  } else {
    plain = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
  }
  std::string scientific = digits.substr(0, 1);
  if (digits.size() > 1) scientific += "." + digits.substr(1);
  char exp[16];
  std::snprintf(exp, sizeof exp, "e%c%02d", exponent < 0 ? '-' : '+', exponent < 0 ? -exponent : exponent);
  scientific += exp;
  if (chooseFormat) return put(first, last, sign + (scientific.size() < plain.size() ? scientific : plain));
  return put(first, last, sign + (format == std::chars_format::scientific ? scientific : plain));
}

}  // namespace designer_compat

#ifndef __cpp_lib_bit_cast
namespace std {
template <class To, class From>
  requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> && is_trivially_copyable_v<From>)
constexpr To bit_cast(const From& from) noexcept {
  return __builtin_bit_cast(To, from);
}
}  // namespace std
#endif

#ifndef __cpp_lib_to_chars
namespace std {
inline from_chars_result from_chars(const char* first, const char* last, double& value) {
  return designer_compat::fromChars<double>(first, last, value, std::strtod);
}
inline from_chars_result from_chars(const char* first, const char* last, float& value) {
  return designer_compat::fromChars<float>(first, last, value, std::strtof);
}
inline to_chars_result to_chars(char* first, char* last, float value) {
  return designer_compat::shortest(first, last, value, chars_format::general, true);
}
inline to_chars_result to_chars(char* first, char* last, double value) {
  return designer_compat::shortest(first, last, value, chars_format::general, true);
}
inline to_chars_result to_chars(char* first, char* last, float value, chars_format format) {
  return designer_compat::shortest(first, last, value, format, false);
}
inline to_chars_result to_chars(char* first, char* last, double value, chars_format format) {
  return designer_compat::shortest(first, last, value, format, false);
}
inline to_chars_result to_chars(char* first, char* last, double value, chars_format format, int precision) {
  return designer_compat::withPrecision(first, last, value, format, precision);
}
inline to_chars_result to_chars(char* first, char* last, float value, chars_format format, int precision) {
  return designer_compat::withPrecision(first, last, value, format, precision);
}
}  // namespace std
#endif

#endif
