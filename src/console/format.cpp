/*
 * Turns singles into the interpreter's printed text and reads text back into singles. Every
 * printed digit comes from roundHalfUp on the value's ExactDecimal, or from sevenDigits in free
 * format where it succeeds. freeFormat then places the point or switches to exponent form, while
 * formatUsing fits the digits to the template's positions, falling back to a "%" mark and, when
 * far too wide, to exponentField. parseNumber goes the other way, gathering the sign, digits,
 * point and exponent into a compact string for strtof.
 */
#include "console/format.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>

#include "console/exact_decimal.h"

namespace console {

namespace {

// Round the digit string half up to `keep` digits (keep >= 0). A carry that
// adds a digit increments the exponent. With keep = 0 the result is "1" (one
// unit at the position just above) or "" (zero).
ExactDecimal roundHalfUp(ExactDecimal d, int keep) {
  // A negative keep means the value lies wholly below the kept position and rounds to zero there,
  // so no digits remain; formatUsing relies on this for a value such as 0.0004 at two decimals.
  if (keep < 0) {
    d.digits.clear();
    return d;
  }
  if (static_cast<int>(d.digits.size()) <= keep) {
    d.digits.append(static_cast<std::size_t>(keep) - d.digits.size(), '0');
    return d;
  }
  const bool up = d.digits[static_cast<std::size_t>(keep)] >= '5';
  d.digits.resize(static_cast<std::size_t>(keep));
  if (up) {
    int i = keep - 1;
    for (; i >= 0; --i) {
      if (d.digits[static_cast<std::size_t>(i)] == '9') {
        d.digits[static_cast<std::size_t>(i)] = '0';
      } else {
        ++d.digits[static_cast<std::size_t>(i)];
        break;
      }
    }
    // Every kept digit was 9 and is now 0: "9996" kept to 3 gives "000", then "1000" cut back to
    // "100" one power of ten up. With keep 0 this leaves "1".
    if (i < 0) {
      d.digits.insert(d.digits.begin(), '1');
      d.digits.resize(static_cast<std::size_t>(std::max(keep, 1)));
      ++d.firstExponent;
    }
  }
  return d;
}

std::string twoDigitExponent(int e) {
  std::string out(1, e < 0 ? '-' : '+');
  if (std::abs(e) < 10) out += '0';
  return out + std::to_string(std::abs(e));
}

// Exponent form of a template: `before` digits before the point, `after`
// decimals; the leading character is a space or "-".
std::string exponentField(float v, int before, int after) {
  std::string out = v < 0 ? "-" : " ";
  const int significant = before + after;
  std::string digits;
  int exponent = 0;
  if (v == 0.0f) {
    digits.assign(static_cast<std::size_t>(significant), '0');
  } else {
    // Example: 1234.5 with before 2 and after 2 rounds "12345" to "1235" with firstExponent 3, so
    // the exponent is 3 - 1 = 2 and the field reads " 12.35E+02".
    ExactDecimal d = roundHalfUp(exactDecimal(v), significant);
    digits = d.digits;
    exponent = d.firstExponent - (before - 1);
  }
  out += digits.substr(0, static_cast<std::size_t>(before));
  out += '.';
  out += digits.substr(static_cast<std::size_t>(before));
  out += 'E';
  out += twoDigitExponent(exponent);
  return out;
}

}  // namespace

std::string freeFormat(Single value) {
  const float v = value.value();
  if (v == 0.0f) return " 0";
  // Seven digits from the leading eight where they fit 128 bits (every
  // number a design shows), else from every digit.
  auto seven = sevenDigits(v);
  const ExactDecimal d = seven ? std::move(*seven) : roundHalfUp(exactDecimal(v), 7);
  const std::string_view digits(d.digits.data(), d.digits.find_last_not_of('0') + 1);
  const int n = static_cast<int>(digits.size());
  const int e = d.firstExponent - (n - 1);  // power of ten of the last digit
  std::string out(1, v < 0 ? '-' : ' ');
  // n + e is the count of digits before the point: 12345678 rounds to "1234568" with e = 1, so n +
  // e = 8 and it shows as "1.234568E+07". 1E-08 also takes exponent form, because |e| is 8.
  if (std::abs(e) > 7 || n + e > 7) {
    out += digits[0];
    if (n > 1) {
      out += '.';
      out += digits.substr(1);
    }
    out += 'E';
    out += twoDigitExponent(n + e - 1);
  } else if (n + e > 0) {
    if (e >= 0) {
      out += digits;
      out.append(static_cast<std::size_t>(e), '0');
    } else {
      out += digits.substr(0, static_cast<std::size_t>(n + e));
      out += '.';
      out += digits.substr(static_cast<std::size_t>(n + e));
    }
  } else {
    // No digit before the point: .55 has n = 2 and e = -2, so no zeros go in; 0.0000001 gets six.
    out += '.';
    out.append(static_cast<std::size_t>(-(n + e)), '0');
    out += digits;
  }
  return out;
}

std::string plainNumber(Single v) {
  std::string t = freeFormat(v);
  if (!t.empty() && t.front() == ' ') t.erase(0, 1);
  return t;
}

bool typedMatchesShown(Single typed, Single shown) {
  if (typed == shown) return true;
  // freeFormat(shown) is the text a list displays. Reading it back gives the single nearest that
  // text, so typing the shown digits compares equal. Text that overflows matches nothing.
  const ParsedNumber read = parseNumber(freeFormat(shown));
  return read.value && *read.value == typed;
}

std::string trimmedUsing(std::string_view tmpl, Single v) {
  std::string s = formatUsing(tmpl, v);
  s.erase(0, s.find_first_not_of(' '));
  return s;
}

std::string formatUsing(std::string_view tmpl, Single value) {
  const float v = value.value();
  const bool exponentForm = tmpl.size() >= 4 && tmpl.substr(tmpl.size() - 4) == "^^^^";
  const std::string_view body = exponentForm ? tmpl.substr(0, tmpl.size() - 4) : tmpl;
  const auto point = body.find('.');
  const int before = static_cast<int>(point == std::string_view::npos ? body.size() : point);
  const int after = point == std::string_view::npos ? 0 : static_cast<int>(body.size() - point - 1);

  // One of the positions before the point is kept for the sign.
  if (exponentForm) return exponentField(v, before - 1, after);

  const bool negative = v < 0;
  std::string intDigits, fraction;
  if (v == 0.0f) {
    fraction.assign(static_cast<std::size_t>(after), '0');
  } else {
    // Example: 3.14159 through "##.##" rounds to firstExponent + 1 + 2 = 3 digits, "314". These
    // split into "3" and "14", and the field is padded to the width 5 as " 3.14".
    ExactDecimal d = exactDecimal(v);
    // Keep every digit down to the q-th decimal.
    d = roundHalfUp(d, d.firstExponent + 1 + after);
    std::string all = d.digits;
    const int intCount = d.firstExponent + 1;  // digits before the point
    if (intCount > 0) {
      intDigits = all.substr(0, static_cast<std::size_t>(intCount));
      fraction = all.substr(static_cast<std::size_t>(intCount));
    } else {
      fraction = std::string(static_cast<std::size_t>(-intCount), '0') + all;
    }
    // Pads the fraction, or cuts it when the value rounded to nothing: 0.0004 at two decimals has
    // intCount -3 and gives "000", cut to "00".
    fraction.resize(static_cast<std::size_t>(after), '0');
    while (intDigits.size() > 1 && intDigits[0] == '0') intDigits.erase(0, 1);
    if (intDigits == "0") intDigits.clear();
  }
  const int needed = static_cast<int>(intDigits.size()) + (negative ? 1 : 0);
  std::string number = negative ? "-" : "";
  if (needed <= before) {
    std::string field = number;
    // A value below 1 shows a "0" before the point when a position is free.
    if (intDigits.empty() && needed < before) field += '0';
    field += intDigits;
    if (after > 0 || point != std::string_view::npos) field += '.';
    field += fraction;
    const int width = before + (point != std::string_view::npos ? 1 + after : 0);
    return std::string(static_cast<std::size_t>(std::max(0, width - static_cast<int>(field.size()))), ' ') + field;
  }
  // A number up to four positions too wide still prints whole after "%", without padding: 12345
  // through "##.#" gives "%12345.0". Anything wider gives "%" and an exponent field, so 123456
  // gives "% 1.2E+05".
  if (needed - before <= 4) {
    number += intDigits.empty() ? "0" : intDigits;
    if (point != std::string_view::npos) number += '.' + fraction;
    return "%" + number;
  }
  return "%" + exponentField(v, before - 1, after);
}

ParsedNumber parseNumber(std::string_view text) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n')) ++i;
  std::string clean;
  auto skipBlanks = [&] {
    while (i < text.size() && blank(text[i])) ++i;
  };
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) clean += text[i++];
  bool digits = false, point = false;
  // Blanks between digits and around the point are skipped, and a second point ends the number. "1
  // 2.5E 3x" is read as "12.5e3" with end at the "x", and "1.2.3" reads as 1.2.
  for (;;) {
    skipBlanks();
    if (i >= text.size()) break;
    const char c = text[i];
    if (c >= '0' && c <= '9') {
      clean += c;
      digits = true;
      ++i;
    } else if (c == '.' && !point) {
      clean += c;
      point = true;
      ++i;
    } else {
      break;
    }
  }
  std::size_t end = i;
  // D is written as e because strtof knows only e. The letter counts toward end even when no
  // exponent digits follow, and in that case the exponent is dropped.
  if (digits && i < text.size() && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
    std::string exponent = "e";
    ++i;
    skipBlanks();
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) exponent += text[i++];
    bool expDigits = false;
    for (;;) {
      skipBlanks();
      if (i >= text.size() || text[i] < '0' || text[i] > '9') break;
      exponent += text[i++];
      expDigits = true;
    }
    end = i;
    if (expDigits) clean += exponent;
  }
  ParsedNumber result;
  result.end = end;
  if (!digits) {
    result.value = Single(0);
    return result;
  }
  errno = 0;
  const float f = std::strtof(clean.c_str(), nullptr);
  // Only overflow to infinity is refused: value stays nullopt while end is kept.
  if (std::isinf(f)) return result;  // overflow
  result.value = Single(f);
  return result;
}

Single textToNumber(std::string_view text) {
  auto parsed = parseNumber(text);
  if (!parsed.value) throw core::RuntimeFailure(core::FailureKind::Overflow);
  return *parsed.value;
}

}  // namespace console
