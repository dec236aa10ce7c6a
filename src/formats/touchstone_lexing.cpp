// Lines, tokens and numbers of a Touchstone file; what each rule does is
// with the declarations.
#include "formats/touchstone_lexing.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <utility>

namespace formats::lexing {

void fail(int line, std::string reason) { throw Failure{{line, std::move(reason)}}; }

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string shown(std::string_view token) {
  std::string out = "\"";
  for (std::size_t i = 0; i < token.size() && i < 24; ++i) {
    const auto c = static_cast<unsigned char>(token[i]);
    out += (c >= 0x20 && c < 0x7f) ? static_cast<char>(c) : '?';
  }
  if (token.size() > 24) out += "...";
  return out + "\"";
}

// ------------------------------------------------------------------ lines

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
  return s;
}

std::vector<std::string_view> tokensOf(std::string_view s) {
  std::vector<std::string_view> out;
  std::size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && isBlank(s[i])) ++i;
    const std::size_t start = i;
    while (i < s.size() && !isBlank(s[i])) ++i;
    if (i > start) out.push_back(s.substr(start, i - start));
  }
  return out;
}

std::vector<Line> splitLines(std::string_view bytes) {
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
  if (const auto eof = bytes.find('\x1a'); eof != std::string_view::npos) bytes = bytes.substr(0, eof);
  std::vector<Line> lines;
  int number = 0;
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    std::size_t end = bytes.find_first_of("\r\n", pos);
    if (end == std::string_view::npos) end = bytes.size();
    std::string_view text = bytes.substr(pos, end - pos);
    ++number;
    pos = end + 1;
    if (end < bytes.size() && bytes[end] == '\r' && pos < bytes.size() && bytes[pos] == '\n') ++pos;
    if (const auto bang = text.find('!'); bang != std::string_view::npos) text = text.substr(0, bang);
    text = trimmed(text);
    if (!text.empty()) lines.push_back({number, text});
  }
  return lines;
}

// ---------------------------------------------------------------- numbers

bool numberSyntax(std::string_view t) {
  std::size_t i = 0;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
  int digits = 0;
  while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) ++i, ++digits;
  if (i < t.size() && t[i] == '.') {
    ++i;
    while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) ++i, ++digits;
  }
  if (digits == 0) return false;
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    ++i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    int expDigits = 0;
    while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) ++i, ++expDigits;
    if (expDigits == 0) return false;
  }
  return i == t.size();
}

namespace {

// The smallest magnitude that rounds beyond the largest single: half a unit
// of the last place above it, 2^128 - 2^103.
constexpr double kBeyondSingle = 0x1.ffffffp+127;

// Where the first significant digit of a well-formed number stands, as a
// power of ten, roughly: enough to tell a number too large for a double
// from one too small.
long decimalPlace(std::string_view t) {
  long place = 0;
  std::size_t i = (t[0] == '+' || t[0] == '-') ? 1 : 0;
  bool seen = false;
  long intDigits = 0, leadingZeros = 0;
  for (; i < t.size() && t[i] != 'e' && t[i] != 'E'; ++i) {
    if (t[i] == '.') {
      seen = true;
      continue;
    }
    if (!seen) {
      if (t[i] != '0' || intDigits > 0) ++intDigits;
    } else if (intDigits == 0) {
      if (t[i] != '0') break;
      ++leadingZeros;
    }
  }
  place = intDigits > 0 ? intDigits : -leadingZeros;
  if (i < t.size()) {
    long e = 0;
    std::string_view digits = t.substr(i + 1);
    const bool negative = !digits.empty() && digits[0] == '-';
    if (!digits.empty() && (digits[0] == '-' || digits[0] == '+')) digits.remove_prefix(1);
    const auto [p, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), e);
    if (ec != std::errc()) e = 1000000;  // beyond any double either way
    place += negative ? -e : e;
  }
  return place;
}

}  // namespace

Number parseNumber(std::string_view token, int line) {
  if (!numberSyntax(token)) fail(line, shown(token) + " is not a number");
  std::string_view digits = token;
  if (digits[0] == '+') digits.remove_prefix(1);
  double v = 0;
  const auto [p, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v);
  if (ec == std::errc::result_out_of_range) {
    if (decimalPlace(token) > 0) fail(line, shown(token) + " is beyond single precision");
    v = digits[0] == '-' ? -0.0 : 0.0;  // too small for a double: nothing
  }
  if (std::fabs(v) >= kBeyondSingle) fail(line, shown(token) + " is beyond single precision");
  return {token, line, v};
}

Single exactSingle(const Number& n) {
  std::string_view digits = n.text;
  if (digits[0] == '+') digits.remove_prefix(1);
  float f = 0;
  const auto [p, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), f);
  // Below the smallest single: the rounding of the double is as good.
  if (ec != std::errc()) f = static_cast<float>(n.value);
  return Single(f);
}

int significantDigits(std::string_view t) {
  int n = 0;
  bool started = false;
  for (const char c : t) {
    if (c == 'e' || c == 'E') break;
    if (!std::isdigit(static_cast<unsigned char>(c))) continue;
    started = started || c != '0';
    if (started) ++n;
  }
  return n;
}

Single toSingle(double v, int line, const char* what) {
  if (!std::isfinite(v) || std::fabs(v) >= kBeyondSingle) fail(line, std::string(what) + " beyond single precision");
  return Single(static_cast<float>(v));
}

Single angleFromDegrees(const Number& deg) {
  const double d =
      significantDigits(deg.text) <= kShortAngleDigits ? static_cast<double>(exactSingle(deg).value()) : deg.value;
  return toSingle(d * kProgramDegToRad, deg.line, "an angle");
}

}  // namespace formats::lexing
