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
#include <limits>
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
}

// Each line is walked once, to its end (or to a DOS end-of-file mark,
// which ends the file there), and nothing is looked for beyond it: so a
// file of one endless line, of millions of short ones, of CR ends alone or
// LF ends alone, is walked once.
bool LineCursor::nextRaw(int& number, std::string_view& text) {
  if (pos_ >= bytes_.size()) return false;
  const char* const data = bytes_.data();
  const std::size_t size = bytes_.size();
  std::size_t end = pos_;
  while (end < size && data[end] != '\n' && data[end] != '\r' && data[end] != '\x1a') ++end;
  if (end < size && data[end] == '\x1a') {
    bytes_ = bytes_.substr(0, end);
    if (end == pos_) return false;
  }
  text = bytes_.substr(pos_, end - pos_);
  number = ++number_;
  pos_ = end + 1;
  if (end < bytes_.size() && data[end] == '\r' && pos_ < bytes_.size() && data[pos_] == '\n') ++pos_;
  return true;
}

bool LineCursor::next(Line& line) {
  std::string_view text;
  while (nextRaw(line.number, text)) {
    if (const void* bang = std::memchr(text.data(), '!', text.size()))
      text = text.substr(0, static_cast<std::size_t>(static_cast<const char*>(bang) - text.data()));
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

int WalkedNumber::placeAbove() const {
  // No significant digit: 0, below any power of ten.
  if (significant == 0) return std::numeric_limits<int>::min() / 2;
  return exponent + std::min(significant, 19);
}

// Up to 19 significant digits are kept (10^19 - 1 fits 64 bits); a digit
// beyond them before the point moves the exponent on, one after it drops.
// An exponent's own digits stop counting beyond 100000, already beyond
// any double either way.
WalkedNumber walkNumber(const char* p) {
  WalkedNumber w;
  const char* q = p;
  if (*q == '+' || *q == '-') w.negative = *q++ == '-';
  const char* const digitsFrom = q;
  auto digit = [&](unsigned d, bool fraction) {
    if (w.significant == 0 && d == 0) {
      if (fraction) --w.exponent;  // a leading zero of a fraction
      return;
    }
    if (w.significant < 19) {
      w.digits = w.digits * 10 + d;
      if (fraction) --w.exponent;
    } else {
      if (!fraction) ++w.exponent;
      w.cut = w.cut || d != 0;
    }
    ++w.significant;
  };
  for (unsigned d; (d = static_cast<unsigned>(*q - '0')) < 10; ++q) digit(d, false);
  std::ptrdiff_t count = q - digitsFrom;
  if (*q == '.') {
    const char* const fraction = ++q;
    for (unsigned d; (d = static_cast<unsigned>(*q - '0')) < 10; ++q) digit(d, true);
    count += q - fraction;
  }
  if (count == 0) return {};
  if (*q == 'e' || *q == 'E') {
    ++q;
    bool negative = false;
    if (*q == '+' || *q == '-') negative = *q++ == '-';
    const char* const exponentFrom = q;
    int e = 0;
    for (unsigned d; (d = static_cast<unsigned>(*q - '0')) < 10; ++q) e = e < 100000 ? e * 10 + static_cast<int>(d) : e;
    if (q == exponentFrom) return {};
    w.exponent += negative ? -e : e;
  }
  w.end = q;
  return w;
}

bool walkedValue(const WalkedNumber& w, std::string_view text, double& value) {
  // The powers of ten that a double holds exactly.
  static constexpr double kExact[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                      1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  if (w.digits == 0 && !w.cut) {
    value = w.negative ? -0.0 : 0.0;
    return true;
  }
  if (!w.cut && w.digits <= (std::uint64_t{1} << 53) && w.exponent >= -22 && w.exponent <= 22) {
    const auto m = static_cast<double>(w.digits);
    const double v = w.exponent < 0 ? m / kExact[-w.exponent] : m * kExact[w.exponent];
    value = w.negative ? -v : v;
    return true;
  }
  if (text.front() == '+') text.remove_prefix(1);
  const auto [stop, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && stop == text.data() + text.size() && std::fabs(value) < kBeyondSingle;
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
