// Lines, tokens and numbers of a Touchstone file; what each rule does is
// with the declarations.
#include "formats/touchstone_lexing.h"

#include <bit>
#include <cctype>
#include <charconv>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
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

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
  return s;
}

bool TokenCursor::next(std::string_view& token) {
  const std::size_t n = text_.size();
  while (pos_ < n && isBlank(text_[pos_])) ++pos_;
  if (pos_ == n) return false;
  const std::size_t start = pos_;
  while (pos_ < n && !isBlank(text_[pos_])) ++pos_;
  token = text_.substr(start, pos_ - start);
  return true;
}

std::size_t tokenCount(std::string_view s) {
  TokenCursor tokens(s);
  std::size_t n = 0;
  for (std::string_view t; tokens.next(t);) ++n;
  return n;
}

LineCursor::LineCursor(std::string_view bytes) : bytes_(bytes) {
  if (bytes_.starts_with("\xEF\xBB\xBF")) bytes_.remove_prefix(3);
  if (const auto eof = bytes_.find('\x1a'); eof != std::string_view::npos) bytes_ = bytes_.substr(0, eof);
  nextLf_ = bytes_.find('\n');
  nextCr_ = bytes_.find('\r');
  nextBang_ = bytes_.find('!');
}

// The next LF and the next CR are looked for with memchr, each only once
// the cursor has passed the one found before: so a file of CR ends alone
// (or of LF ends alone) is still walked once, not once a line.
bool LineCursor::nextRaw(int& number, std::string_view& text) {
  const std::size_t size = bytes_.size();
  if (pos_ >= size) return false;
  const char* data = bytes_.data();
  auto nextOf = [&](char c, std::size_t& at) {
    if (at != std::string_view::npos && at < pos_) {
      const void* found = std::memchr(data + pos_, c, size - pos_);
      at = found ? static_cast<std::size_t>(static_cast<const char*>(found) - data) : std::string_view::npos;
    }
    return at;
  };
  const std::size_t end = std::min({nextOf('\n', nextLf_), nextOf('\r', nextCr_), size});
  text = bytes_.substr(pos_, end - pos_);
  number = ++number_;
  pos_ = end + 1;
  if (end < size && data[end] == '\r' && pos_ < size && data[pos_] == '\n') ++pos_;
  return true;
}

// The next "!" is looked for as the line ends are (nextRaw), only once the
// cursor has passed the one found before.
bool LineCursor::next(Line& line) {
  std::string_view text;
  while (nextRaw(line.number, text)) {
    const auto start = static_cast<std::size_t>(text.data() - bytes_.data());
    if (nextBang_ != std::string_view::npos && nextBang_ < start) {
      const auto at = bytes_.find('!', start);
      nextBang_ = at;
    }
    if (nextBang_ != std::string_view::npos && nextBang_ < start + text.size()) text = text.substr(0, nextBang_ - start);
    text = trimmed(text);
    if (!text.empty()) {
      line.text = text;
      return true;
    }
  }
  return false;
}

const char* lastOf(std::string_view bytes, char c) {
  if (bytes.empty()) return nullptr;
  return static_cast<const char*>(::memrchr(bytes.data(), c, bytes.size()));
}

bool containsAnyCase(std::string_view text, std::string_view lowerNeedle) {
  if (lowerNeedle.empty()) return true;
  for (std::size_t i = 0; i + lowerNeedle.size() <= text.size(); ++i) {
    std::size_t k = 0;
    while (k < lowerNeedle.size() &&
           std::tolower(static_cast<unsigned char>(text[i + k])) == static_cast<unsigned char>(lowerNeedle[k]))
      ++k;
    if (k == lowerNeedle.size()) return true;
  }
  return false;
}

// ---------------------------------------------------------------- numbers

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::size_t numberLength(std::string_view s) {
  std::size_t i = 0;
  const std::size_t n = s.size();
  if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
  const std::size_t start = i;
  while (i < n && isDigit(s[i])) ++i;
  std::size_t digits = i - start;
  if (i < n && s[i] == '.') {
    const std::size_t fraction = ++i;
    while (i < n && isDigit(s[i])) ++i;
    digits += i - fraction;
  }
  if (digits == 0) return std::string_view::npos;
  if (i < n && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
    const std::size_t exponent = i;
    while (i < n && isDigit(s[i])) ++i;
    if (i == exponent) return std::string_view::npos;
  }
  if (i < n && !isBlank(s[i])) return std::string_view::npos;
  return i;
}

bool numberSyntax(std::string_view t) { return numberLength(t) == t.size(); }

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
  bool seen = false, significant = false;
  long intDigits = 0, leadingZeros = 0;
  // On to the exponent: a fraction's first significant digit ends the
  // count of its leading zeros, not the walk (".4e-569" is tiny).
  for (; i < t.size() && t[i] != 'e' && t[i] != 'E'; ++i) {
    if (t[i] == '.') {
      seen = true;
      continue;
    }
    if (!seen) {
      if (t[i] != '0' || intDigits > 0) ++intDigits;
    } else if (intDigits == 0 && !significant) {
      significant = t[i] != '0';
      if (!significant) ++leadingZeros;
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

namespace {

// The token that opens `rest`, up to the first blank.
std::string_view tokenAt(std::string_view rest) {
  std::size_t n = 0;
  while (n < rest.size() && !isBlank(rest[n])) ++n;
  return rest.substr(0, n);
}

// What numberSyntax and std::from_chars left no doubt about: the token's
// value, or a refusal. The slow road of takeNumber, for the rare number
// beyond a double and for what is no number.
Number checkedNumber(std::string_view token, int line) {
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

}  // namespace

// std::from_chars reads the decimal numbers numberSyntax describes and a
// few more: "inf", "nan", a sign after a '+' that it does not take itself.
// Those all fail the test of the first character (a digit or a point after
// at most one sign); the rest of its pattern is numberSyntax's: digits with
// at most one point, one digit at least, and an exponent only with its
// digits ("1e" stops before the 'e'). So where from_chars reads the whole
// token, numberSyntax holds, and the one pass is the check.
Number takeNumber(std::string_view& rest, int line) {
  const char* const first = rest.data();
  const char* const end = first + rest.size();
  const char* q = first;
  if (q < end && (*q == '+' || *q == '-')) ++q;
  if (q < end && (isDigit(*q) || *q == '.')) {
    const char* from = *first == '+' ? first + 1 : first;
    double v = 0;
    const auto [stop, ec] = std::from_chars(from, end, v);
    if (ec == std::errc() && (stop == end || isBlank(*stop)) && std::fabs(v) < kBeyondSingle) {
      const std::string_view token(first, static_cast<std::size_t>(stop - first));
      rest.remove_prefix(token.size());
      return {token, line, v};
    }
  }
  const std::string_view token = tokenAt(rest);
  const Number n = checkedNumber(token, line);
  rest.remove_prefix(token.size());
  return n;
}

Number skipNumber(std::string_view& rest, int line) {
  const std::size_t length = numberLength(rest);
  if (length == std::string_view::npos) fail(line, shown(tokenAt(rest)) + " is not a number");
  const std::string_view token = rest.substr(0, length);
  rest.remove_prefix(length);
  return {token, line, 0};
}

Number parseNumber(std::string_view token, int line) {
  std::string_view rest = token;
  const Number n = takeNumber(rest, line);
  if (!rest.empty()) fail(line, shown(token) + " is not a number");
  return n;
}

// The double v read from a decimal x is x rounded to 53 bits. Rounded on to
// 24 bits it gives x's own nearest single, unless v lands exactly halfway
// between two singles: every such midpoint is a double, so an x below one
// gives a v no higher, and above one no lower. So the double serves where
// v is no midpoint; a midpoint (and what lies outside the singles' normal
// range, where their spacing changes) reads the text again as a single.
Single exactSingle(const Number& n) {
  const double a = std::fabs(n.value);
  if (a >= 0x1p-125 && a < 0x1p127) {
    constexpr std::uint64_t kBelowSingle = (std::uint64_t{1} << 29) - 1;  // 52 - 23 bits
    constexpr std::uint64_t kHalfway = std::uint64_t{1} << 28;
    if ((std::bit_cast<std::uint64_t>(n.value) & kBelowSingle) != kHalfway) return Single(static_cast<float>(n.value));
  }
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
    if (!isDigit(c)) continue;
    started = started || c != '0';
    n += started ? 1 : 0;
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
