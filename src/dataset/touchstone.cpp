#include "dataset/touchstone.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cctype>
#include <charconv>
#include <cmath>
#include <complex>
#include <cstdint>
#include <limits>
#include <utility>

#include "console/format.h"
#include "core/polar.h"
#include "twoport/renormalise.h"

namespace program {

namespace {

using Complex = twoport::ComplexD;
using Matrix = twoport::Matrix2<Complex>;
// The reference the data set's S-parameters are referred to, in ohms.
constexpr double kZ0 = twoport::kReferenceOhms<double>;

// The program's degrees-to-radians factor (the single 0.0174532) in double.
const double kProgramDegToRad = static_cast<double>(core::kDegToRad.value());
constexpr double kPi = 3.14159265358979323846;
// The smallest magnitude that rounds beyond the largest single: half a unit
// of the last place above it, 2^128 - 2^103.
constexpr double kBeyondSingle = 0x1.ffffffp+127;
constexpr int kTwoPortNumbers = 9;  // frequency and four pairs
constexpr int kNoiseNumbers = 5;    // frequency, Fmin, |Gopt|, angle, Rn

struct Failure {
  TouchstoneError error;
};

[[noreturn]] void fail(int line, std::string reason) { throw Failure{{line, std::move(reason)}}; }

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// A token of the file as a message quotes it: at most 24 characters, and
// nothing that is not printable ASCII.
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

struct Line {
  int number;             // 1-based, as an editor counts them
  std::string_view text;  // the comment cut off, blanks trimmed; never empty
};

bool isBlank(char c) { return c == ' ' || c == '\t'; }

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

// Lines end in CR LF, LF or CR; a byte-order mark may open the file and a
// DOS end-of-file mark (Ctrl-Z) end it.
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

// sign, digits with at most one point (one digit at least), and an optional
// exponent: the numbers a Touchstone file is written in.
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

// One number of the file and the line it stands on.
struct Number {
  std::string_view text;
  int line = 0;
  double value = 0;
};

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

// The single nearest to the number's own decimal text, rounded once.
Single exactSingle(const Number& n) {
  std::string_view digits = n.text;
  if (digits[0] == '+') digits.remove_prefix(1);
  float f = 0;
  const auto [p, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), f);
  // Below the smallest single: the rounding of the double is as good.
  if (ec != std::errc()) f = static_cast<float>(n.value);
  return Single(f);
}

// The digits of a number's text that count: all but the leading zeros.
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

// The longest angle a data sheet or a typed entry gives, in significant digits.
constexpr int kShortAngleDigits = 7;

// A worked-out value as a single; `what` names it for the message.
Single toSingle(double v, int line, const char* what) {
  if (!std::isfinite(v) || std::fabs(v) >= kBeyondSingle) fail(line, std::string(what) + " beyond single precision");
  return Single(static_cast<float>(v));
}

// An angle in degrees as the data set holds it, in radians. One of up to
// seven significant digits, as data sheets print them, becomes radians as a
// typed or .DAT angle does: its single times 0.0174532, rounded once; so a
// device reads the same from either file. A longer one, as a writer keeping
// every bit puts it, is taken at its full precision: the single nearest to
// the decimal times 0.0174532.
Single angleFromDegrees(const Number& deg) {
  const double d =
      significantDigits(deg.text) <= kShortAngleDigits ? static_cast<double>(exactSingle(deg).value()) : deg.value;
  return toSingle(d * kProgramDegToRad, deg.line, "an angle");
}

// ------------------------------------------------------------ the reader

enum class Order { N21First, N12First };  // 21_12 (N11 N21 N12 N22), 12_21
enum class MatrixFormat { Full, Lower, Upper };
enum class Section { Before, Network, Noise, Information, Ended };

struct FrequencyUnit {
  const char* name;
  const char* word;  // lower case, as compared
};
constexpr FrequencyUnit kUnits[] = {{"Hz", "hz"}, {"kHz", "khz"}, {"MHz", "mhz"}, {"GHz", "ghz"}};

class Reader {
 public:
  explicit Reader(std::string_view bytes) : lines_(splitLines(bytes)) {}

  TouchstoneFile read() {
    for (index_ = 0; index_ < lines_.size() && section_ != Section::Ended; ++index_) {
      const Line& line = lines_[index_];
      if (section_ == Section::Information) {
        if (line.text.front() == '[' && keywordName(line) == "end information") section_ = afterInformation_;
        continue;
      }
      if (line.text.front() == '[') {
        keyword(line);
      } else if (line.text.front() == '#') {
        optionLine(line);
      } else {
        dataLine(line);
      }
      first_ = false;
    }
    finishPending(0);
    return finish();
  }

 private:
  // ------------------------------------------------------------ keywords

  static std::string keywordName(const Line& line) {
    const auto close = line.text.find(']');
    if (close == std::string_view::npos) fail(line.number, "a keyword without its closing \"]\"");
    // Inner blanks collapsed, so "[Number  of Ports]" is the keyword too.
    std::string name;
    for (const auto word : tokensOf(line.text.substr(1, close - 1))) {
      if (!name.empty()) name += ' ';
      name += lower(word);
    }
    return name;
  }

  static std::string_view keywordArguments(const Line& line) {
    return trimmed(line.text.substr(line.text.find(']') + 1));
  }

  long wholeNumber(const Line& line, const char* keyword) {
    const auto args = tokensOf(keywordArguments(line));
    long n = 0;
    if (args.size() == 1) {
      const auto [p, ec] = std::from_chars(args[0].data(), args[0].data() + args[0].size(), n);
      if (ec == std::errc() && p == args[0].data() + args[0].size() && n > 0) return n;
    }
    fail(line.number, std::string(keyword) + " needs one whole number above 0");
  }

  void keyword(const Line& line) {
    const std::string name = keywordName(line);
    const std::string shownName = "[" + std::string(line.text.substr(1, line.text.find(']') - 1)) + "]";
    if (name == "version") {
      if (!first_) fail(line.number, "[Version] must open the file (after comments)");
      const auto args = tokensOf(keywordArguments(line));
      if (args.size() != 1 || (args[0] != "2.0" && args[0] != "2.1"))
        fail(line.number, "version " + (args.empty() ? std::string("(none)") : shown(args[0])) +
                              ": the versions with [Version] are 2.0 and 2.1");
      version_ = 2;
      origin_.versionText = std::string(args[0]);
      return;
    }
    if (version_ != 2)
      fail(line.number, shownName + " belongs to version 2 files, which open with [Version] 2.0 or 2.1");
    if (section_ == Section::Network || section_ == Section::Noise) {
      if (name != "noise data" && name != "end" && name != "begin information")
        fail(line.number, shownName + " must come before [Network Data]");
      finishPending(line.number);
    }
    if (name == "number of ports") {
      const long n = wholeNumber(line, "[Number of Ports]");
      if (n != 2)
        fail(line.number, n == 1 ? "one-port data: the program needs a two-port's S-parameters"
                                 : std::to_string(n) + "-port data: the program needs a two-port's S-parameters");
      portsLine_ = line.number;
    } else if (name == "two-port data order") {
      const std::string arg = lower(keywordArguments(line));
      if (arg == "21_12") {
        order_ = Order::N21First;
      } else if (arg == "12_21") {
        order_ = Order::N12First;
      } else {
        fail(line.number, "[Two-Port Data Order] is 12_21 or 21_12, not " + shown(keywordArguments(line)));
      }
      orderGiven_ = true;
    } else if (name == "number of frequencies") {
      frequencies_ = wholeNumber(line, "[Number of Frequencies]");
      frequenciesLine_ = line.number;
    } else if (name == "number of noise frequencies") {
      noiseFrequencies_ = wholeNumber(line, "[Number of Noise Frequencies]");
      noiseFrequenciesLine_ = line.number;
    } else if (name == "reference") {
      reference(line);
    } else if (name == "matrix format") {
      const std::string arg = lower(keywordArguments(line));
      if (arg == "full") {
        matrix_ = MatrixFormat::Full;
      } else if (arg == "lower") {
        matrix_ = MatrixFormat::Lower;
      } else if (arg == "upper") {
        matrix_ = MatrixFormat::Upper;
      } else {
        fail(line.number, "[Matrix Format] is Full, Lower or Upper, not " + shown(keywordArguments(line)));
      }
    } else if (name == "mixed-mode order") {
      fail(line.number, "mixed-mode data (differential and common modes): not a single-ended two-port");
    } else if (name == "begin information") {
      afterInformation_ = section_;
      section_ = Section::Information;
    } else if (name == "end information") {
      fail(line.number, "[End Information] without [Begin Information]");
    } else if (name == "network data") {
      if (portsLine_ == 0) fail(line.number, "[Number of Ports] must come before [Network Data]");
      if (!orderGiven_ && matrix_ == MatrixFormat::Full)
        fail(line.number, "[Two-Port Data Order] (12_21 or 21_12) must come before [Network Data]");
      if (frequenciesLine_ == 0) fail(line.number, "[Number of Frequencies] must come before [Network Data]");
      if (networkLine_ != 0) fail(line.number, "a second [Network Data]");
      networkLine_ = line.number;
      section_ = Section::Network;
    } else if (name == "noise data") {
      if (networkLine_ == 0) fail(line.number, "[Noise Data] must come after [Network Data]");
      if (noiseFrequenciesLine_ == 0) fail(line.number, "[Number of Noise Frequencies] must come before [Noise Data]");
      noiseLine_ = line.number;
      section_ = Section::Noise;
    } else if (name == "end") {
      section_ = Section::Ended;
    } else {
      fail(line.number, "unknown keyword " + shown(shownName));
    }
  }

  // [Reference] gives one resistance a port; they may go on over the lines
  // that follow.
  void reference(const Line& line) {
    if (portsLine_ == 0) fail(line.number, "[Number of Ports] must come before [Reference]");
    std::vector<Number> values;
    for (const auto t : tokensOf(keywordArguments(line))) values.push_back(parseNumber(t, line.number));
    while (values.size() < 2 && index_ + 1 < lines_.size() && lines_[index_ + 1].text.front() != '[' &&
           lines_[index_ + 1].text.front() != '#') {
      const Line& next = lines_[++index_];
      for (const auto t : tokensOf(next.text)) values.push_back(parseNumber(t, next.number));
    }
    if (values.size() != 2)
      fail(line.number, "[Reference] needs two resistances, one a port, not " + std::to_string(values.size()));
    for (int port = 0; port < 2; ++port) {
      if (!(values[port].value > 0))
        fail(values[port].line, "a reference resistance must be above 0 ohms, not " + shown(values[port].text));
      origin_.referenceOhms[port] = values[port].value;
    }
  }

  // --------------------------------------------------------- option line

  void optionLine(const Line& line) {
    if (optionSeen_) return;  // only the first counts
    if (!points_.empty() || pending_) fail(line.number, "the option line must come before the data");
    optionSeen_ = true;
    bool unit = false, parameter = false, format = false, resistance = false;
    const auto tokens = tokensOf(line.text.substr(1));
    for (std::size_t i = 0; i < tokens.size(); ++i) {
      const std::string t = lower(tokens[i]);
      auto once = [&](bool& seen, const char* what) {
        if (seen) fail(line.number, std::string("the option line gives two ") + what);
        seen = true;
      };
      if (const auto* u =
              std::find_if(std::begin(kUnits), std::end(kUnits), [&](const auto& k) { return t == k.word; });
          u != std::end(kUnits)) {
        once(unit, "frequency units");
        unit_ = static_cast<int>(u - std::begin(kUnits));
      } else if (t == "s" || t == "y" || t == "z") {
        once(parameter, "parameters");
        origin_.parameter = t == "s" ? NetworkParameter::S : t == "y" ? NetworkParameter::Y : NetworkParameter::Z;
      } else if (t == "h" || t == "g") {
        fail(line.number, std::string(t == "h" ? "H" : "G") + "-parameters: the program reads S, Y and Z parameters");
      } else if (t == "ma" || t == "db" || t == "ri") {
        once(format, "formats");
        origin_.format = t == "ma"   ? PairFormat::MagnitudeAngle
                         : t == "db" ? PairFormat::DecibelAngle
                                     : PairFormat::RealImaginary;
      } else if (t == "r") {
        once(resistance, "references");
        std::vector<Number> ohms;
        while (i + 1 < tokens.size() && numberSyntax(tokens[i + 1]))
          ohms.push_back(parseNumber(tokens[++i], line.number));
        if (ohms.empty()) fail(line.number, "R needs the reference resistance in ohms");
        if (ohms.size() > 2)
          fail(line.number, "R gives " + std::to_string(ohms.size()) + " resistances; a two-port has two ports");
        for (const auto& r : ohms) {
          if (!(r.value > 0)) fail(line.number, "a reference resistance must be above 0 ohms, not " + shown(r.text));
        }
        origin_.referenceOhms[0] = ohms[0].value;
        origin_.referenceOhms[1] = ohms.back().value;
        perPortR_ = ohms.size() == 2;
      } else {
        fail(line.number, shown(tokens[i]) +
                              " is no option: a unit (Hz, kHz, MHz, GHz), a parameter (S, Y, Z), "
                              "a format (MA, DB, RI) or R and ohms");
      }
    }
  }

  // ---------------------------------------------------------------- data

  // The numbers of one frequency, or of one noise row, as they come in.
  struct Pending {
    bool noise = false;
    int startLine = 0;
    std::size_t need = 0;
    std::vector<Number> numbers;
    bool threeALine = true;  // every line it came from held three numbers
  };

  std::size_t networkNumbers() const { return matrix_ == MatrixFormat::Full ? kTwoPortNumbers : kTwoPortNumbers - 2; }

  void dataLine(const Line& line) {
    if (version_ == 2 && section_ != Section::Network && section_ != Section::Noise)
      fail(line.number, "numbers outside [Network Data] and [Noise Data]");
    std::vector<Number> numbers;
    for (const auto t : tokensOf(line.text)) numbers.push_back(parseNumber(t, line.number));
    if (version_ == 0) version_ = 1;

    if (!pending_) {
      Pending p;
      p.startLine = line.number;
      p.noise = section_ == Section::Noise || startsNoise(numbers);
      if (p.noise && section_ != Section::Noise) {
        section_ = Section::Noise;
        noiseStartedBy_ = line.number;
      }
      p.need = p.noise ? kNoiseNumbers : networkNumbers();
      // A frequency and pairs: an odd count. An even one is the second row
      // of a larger matrix.
      if (!p.noise && numbers.size() % 2 == 0)
        fail(line.number, std::to_string(numbers.size()) +
                              " numbers where a frequency's line begins: data of more than two ports? "
                              "A two-port gives a frequency and four pairs");
      pending_ = std::move(p);
    }
    Pending& p = *pending_;
    if (numbers.size() != 3) p.threeALine = false;
    if (p.numbers.size() + numbers.size() > p.need) {
      if (p.noise) {
        if (noiseStartedBy_ == p.startLine && p.numbers.size() + numbers.size() == networkNumbers())
          fail(p.startLine, "the frequency " + shown((p.numbers.empty() ? numbers : p.numbers)[0].text) +
                                " goes back below the one before: frequencies must rise (a version 1 file's "
                                "noise parameters, which go back, hold 5 numbers a row, not " +
                                std::to_string(p.numbers.size() + numbers.size()) + ")");
        fail(line.number,
             "a noise parameter row holds 5 numbers (frequency, Fmin, |Gopt|, angle, Rn), "
             "not " +
                 std::to_string(p.numbers.size() + numbers.size()));
      }
      if (p.startLine == line.number)
        fail(line.number, std::to_string(numbers.size()) + " numbers for one frequency; a two-port has " +
                              std::to_string(p.need) + ": data of more than two ports?");
      fail(line.number, "the numbers of the frequency on line " + std::to_string(p.startLine) + " run on past " +
                            std::to_string(p.need) + " here: data of more than two ports?");
    }
    p.numbers.insert(p.numbers.end(), numbers.begin(), numbers.end());
    if (p.numbers.size() == p.need) {
      Pending done = std::move(p);
      pending_.reset();
      if (done.noise) {
        noiseRow(done);
      } else {
        networkRow(done);
      }
    }
  }

  // Version 1 has no keyword before the noise parameters: their first row
  // goes back in frequency, or (a row of five) stays at the last one.
  bool startsNoise(const std::vector<Number>& numbers) {
    if (version_ != 1 || points_.empty() || numbers.empty()) return false;
    const Single f = frequency(numbers[0]);
    const Single last = points_.back().frequency;
    return f < last || (f == last && numbers.size() == kNoiseNumbers);
  }

  // A record cut short by a keyword (line) or by the end of the file (0).
  void finishPending(int atLine) {
    if (!pending_) return;
    const Pending& p = *pending_;
    if (!p.noise && p.threeALine)
      fail(p.startLine,
           "one-port data (a frequency and one pair a line); the program needs "
           "two-port data, a frequency and four pairs");
    const std::string where = atLine == 0 ? "the file ends" : "a keyword follows";
    fail(p.startLine, std::string(p.noise ? "a noise parameter row" : "the frequency") + " has only " +
                          std::to_string(p.numbers.size()) + " of its " + std::to_string(p.need) + " numbers before " +
                          where);
  }

  Single frequency(const Number& n) const {
    if (n.value < 0) fail(n.line, "a negative frequency, " + shown(n.text));
    switch (unit_) {
      case 0:
        return toSingle(n.value / 1e6, n.line, "a frequency");
      case 1:
        return toSingle(n.value / 1e3, n.line, "a frequency");
      case 2:
        return exactSingle(n);
      default:
        return toSingle(n.value * 1e3, n.line, "a frequency");
    }
  }

  bool fastPath() const {
    return origin_.parameter == NetworkParameter::S && origin_.format != PairFormat::RealImaginary &&
           references()[0] == kZ0 && references()[1] == kZ0;
  }

  // The references the S-parameters (and the noise reflection) are referred to.
  std::array<double, 2> references() const { return {origin_.referenceOhms[0], origin_.referenceOhms[1]}; }

  Complex pairValue(const Number& a, const Number& b) const {
    const double deg = b.value * kPi / 180;
    switch (origin_.format) {
      case PairFormat::MagnitudeAngle:
        return {a.value * std::cos(deg), a.value * std::sin(deg)};
      case PairFormat::DecibelAngle: {
        const double m = std::pow(10.0, a.value / 20);
        return {m * std::cos(deg), m * std::sin(deg)};
      }
      case PairFormat::RealImaginary:
        break;
    }
    return {a.value, b.value};
  }

  // A value as the data set holds it: its magnitude, and its angle in
  // degrees turned into radians by the program's factor.
  static void storePolar(Complex v, int line, Single& mag, Single& ang) {
    mag = toSingle(std::abs(v), line, "an S-parameter");
    const double deg = std::atan2(v.imag(), v.real()) * 180 / kPi;
    ang = toSingle(deg * kProgramDegToRad, line, "an angle");
  }

  // The pair as the file gives it, when it is a magnitude and an angle at
  // 50 ohms: the magnitude as written, the angle through the program's
  // factor.
  bool storeAsGiven(const Number& a, const Number& b, Single& mag, Single& ang) const {
    if (origin_.format == PairFormat::MagnitudeAngle) {
      if (a.value < 0) return false;  // the angle turns by 180 degrees: worked out
      mag = exactSingle(a);
    } else {
      mag = toSingle(std::pow(10.0, a.value / 20), a.line, "a magnitude");
    }
    ang = angleFromDegrees(b);
    return true;
  }

  void networkRow(const Pending& row) {
    if (row.threeALine)
      fail(row.startLine,
           "one-port data (a frequency and one pair a line); the program needs "
           "two-port data, a frequency and four pairs");
    const Number& f = row.numbers[0];
    FrequencyPoint point;
    point.frequency = frequency(f);
    if (!points_.empty() && !(point.frequency > points_.back().frequency)) {
      if (point.frequency == points_.back().frequency)
        fail(f.line, "the frequency " + shown(f.text) + " comes twice (or is the one before it in single precision)");
      fail(f.line, "the frequency " + shown(f.text) + " is below the one before: frequencies must rise");
    }

    // The pairs by slot 11, 12, 21, 22.
    auto pair = [&](int k) {
      return std::pair<const Number&, const Number&>{row.numbers[1 + 2 * k], row.numbers[2 + 2 * k]};
    };
    std::array<int, 4> slotPair{};
    switch (matrix_) {
      case MatrixFormat::Full:
        slotPair = order_ == Order::N21First ? std::array{0, 2, 1, 3} : std::array{0, 1, 2, 3};
        break;
      case MatrixFormat::Lower:  // N11 N21 N22, and N12 = N21
      case MatrixFormat::Upper:  // N11 N12 N22, and N21 = N12
        slotPair = {0, 1, 1, 2};
        break;
    }
    constexpr std::array<std::pair<Single FrequencyPoint::*, Single FrequencyPoint::*>, 4> kSlots{{
        {&FrequencyPoint::s11Mag, &FrequencyPoint::s11Ang},
        {&FrequencyPoint::s12Mag, &FrequencyPoint::s12Ang},
        {&FrequencyPoint::s21Mag, &FrequencyPoint::s21Ang},
        {&FrequencyPoint::s22Mag, &FrequencyPoint::s22Ang},
    }};

    const int line = row.startLine;
    if (fastPath()) {
      for (int slot = 0; slot < 4; ++slot) {
        const auto [a, b] = pair(slotPair[slot]);
        Single& mag = point.*kSlots[slot].first;
        Single& ang = point.*kSlots[slot].second;
        if (!storeAsGiven(a, b, mag, ang)) storePolar(pairValue(a, b), a.line, mag, ang);
      }
    } else {
      std::array<Complex, 4> v{};
      for (int slot = 0; slot < 4; ++slot) {
        const auto [a, b] = pair(slotPair[slot]);
        v[slot] = pairValue(a, b);
      }
      const Matrix given{v[0], v[1], v[2], v[3]};
      const auto s = toS50(given, line);
      const std::array<Complex, 4> out{s.m11, s.m12, s.m21, s.m22};
      for (int slot = 0; slot < 4; ++slot)
        storePolar(out[slot], line, point.*kSlots[slot].first, point.*kSlots[slot].second);
    }
    points_.push_back(point);
  }

  // The file's matrix as S-parameters at 50 ohms, by the rules of its version.
  Matrix toS50(const Matrix& given, int line) const {
    const auto r = references();
    // Version 1 normalises Y and Z to the references: z = Z / R, y = Y R
    // (per port: Z_ij = z_ij sqrt(Ri Rj), Y_ij = y_ij / sqrt(Ri Rj)).
    const double r12 = std::sqrt(r[0] * r[1]);
    std::optional<Matrix> s;
    switch (origin_.parameter) {
      case NetworkParameter::S:
        s = (r[0] == kZ0 && r[1] == kZ0) ? std::optional<Matrix>(given) : twoport::renormalised(given, r[0], r[1]);
        if (!s) fail(line, "these S-parameters have no equivalent at 50 ohms (a singular matrix)");
        break;
      case NetworkParameter::Z: {
        Matrix z = given;
        if (version_ == 1) z = {given.m11 * r[0], given.m12 * r12, given.m21 * r12, given.m22 * r[1]};
        s = twoport::sFromZ(z);
        if (!s) fail(line, "these Z-parameters give no S-parameters (Z + 50 ohms is singular)");
        break;
      }
      case NetworkParameter::Y: {
        Matrix y = given;
        if (version_ == 1) y = {given.m11 / r[0], given.m12 / r12, given.m21 / r12, given.m22 / r[1]};
        s = twoport::sFromY(y);
        if (!s) fail(line, "these Y-parameters give no S-parameters (1 + 50 ohms Y is singular)");
        break;
      }
    }
    return *s;
  }

  void noiseRow(const Pending& row) {
    const auto& n = row.numbers;
    NoisePoint point;
    point.frequency = frequency(n[0]);
    if (!noise_.empty() && !(point.frequency > noise_.back().frequency))
      fail(n[0].line, "the noise frequency " + shown(n[0].text) + " does not rise above the one before");
    if (n[1].value < 0) fail(n[1].line, "a minimum noise figure below 0 dB, " + shown(n[1].text));
    point.fminDb = exactSingle(n[1]);
    if (n[2].value < 0 || n[2].value > 1)
      fail(n[2].line, "the optimum source reflection's magnitude must lie from 0 to 1, not " + shown(n[2].text));
    if (n[4].value < 0) fail(n[4].line, "a negative noise resistance, " + shown(n[4].text));
    const double r1 = origin_.referenceOhms[0];
    if (r1 == kZ0) {
      point.gammaOptMag = exactSingle(n[2]);
      point.gammaOptAng = angleFromDegrees(n[3]);
    } else {
      const double deg = n[3].value * kPi / 180;
      const Complex g = twoport::reflectionRenormalised(Complex(n[2].value * std::cos(deg), n[2].value * std::sin(deg)), r1);
      storePolar(g, n[2].line, point.gammaOptMag, point.gammaOptAng);
    }
    // Version 1 gives Rn / R (port 1's R), version 2 ohms.
    point.rnOhms = version_ == 1 ? toSingle(n[4].value * r1, n[4].line, "the noise resistance") : exactSingle(n[4]);
    noise_.push_back(point);
  }

  TouchstoneFile finish() {
    if (version_ == 2) {
      if (networkLine_ == 0) fail(0, "no [Network Data] in the file");
      if (static_cast<long>(points_.size()) != frequencies_)
        fail(frequenciesLine_, "[Number of Frequencies] says " + std::to_string(frequencies_) +
                                   ", [Network Data] holds " + std::to_string(points_.size()));
      if (noiseFrequenciesLine_ != 0 && noiseLine_ == 0)
        fail(noiseFrequenciesLine_, "[Number of Noise Frequencies] without [Noise Data]");
      if (noiseLine_ != 0 && static_cast<long>(noise_.size()) != noiseFrequencies_)
        fail(noiseFrequenciesLine_, "[Number of Noise Frequencies] says " + std::to_string(noiseFrequencies_) +
                                        ", [Noise Data] holds " + std::to_string(noise_.size()));
    } else {
      origin_.versionText = perPortR_ ? "1.1" : "1.0";
    }
    if (points_.empty()) fail(0, "no frequency in the file");
    origin_.version = version_ == 2 ? 2 : 1;
    origin_.frequencyUnit = kUnits[unit_].name;
    const auto r = references();
    const bool sRenormalised = origin_.parameter == NetworkParameter::S && (r[0] != kZ0 || r[1] != kZ0);
    origin_.renormalised = sRenormalised || (!noise_.empty() && r[0] != kZ0);
    return {std::move(points_), std::move(noise_), origin_};
  }

  std::vector<Line> lines_;
  std::size_t index_ = 0;
  bool first_ = true;
  int version_ = 0;  // 0 until the first line decides
  Section section_ = Section::Before;
  Section afterInformation_ = Section::Before;

  bool optionSeen_ = false;
  int unit_ = 3;  // GHz
  bool perPortR_ = false;
  TouchstoneOrigin origin_;

  int portsLine_ = 0;
  bool orderGiven_ = false;
  Order order_ = Order::N21First;
  MatrixFormat matrix_ = MatrixFormat::Full;
  long frequencies_ = 0, noiseFrequencies_ = 0;
  int frequenciesLine_ = 0, noiseFrequenciesLine_ = 0;
  int networkLine_ = 0, noiseLine_ = 0;
  int noiseStartedBy_ = 0;  // the version 1 row whose frequency went back

  std::optional<Pending> pending_;
  std::vector<FrequencyPoint> points_;
  std::vector<NoisePoint> noise_;
};

// ------------------------------------------------------------ the writer

// Numbers of everyday size are written without an exponent.
bool plainSized(double v) { return v == 0 || (std::fabs(v) >= 1e-4 && std::fabs(v) < 1e9); }

// The shortest text that reads back as the same single.
std::string shortestSingle(Single v) {
  char buf[64];
  const auto [end, ec] = plainSized(v.value())
                             ? std::to_chars(buf, buf + sizeof buf, v.value(), std::chars_format::fixed)
                             : std::to_chars(buf, buf + sizeof buf, v.value());
  return std::string(buf, end);
}

// The shortest decimal d, of minDigits significant digits at least, from
// which the reader's step for long numbers, the single nearest to
// d * factor, gives `target` back bit for bit.
std::string shortestScaled(Single target, double factor, int minDigits = 1) {
  const double x = static_cast<double>(target.value()) / factor;
  auto readsBack = [&](const std::string& text) {
    if (significantDigits(text) < minDigits) return false;
    double back = 0;
    std::from_chars(text.data(), text.data() + text.size(), back);
    return std::bit_cast<std::uint32_t>(static_cast<float>(back * factor)) == target.bits();
  };
  char buf[64];
  std::string text;
  if (plainSized(x)) {
    for (int decimals = 0; decimals <= 20; ++decimals) {
      const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed, decimals);
      text.assign(buf, end);
      if (readsBack(text)) return text;
    }
  }
  for (int digits = minDigits; digits <= 17; ++digits) {
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific, digits - 1);
    text.assign(buf, end);
    if (readsBack(text)) return text;
  }
  return text;
}

// An angle held in radians as the reader takes it back: as short as a data
// sheet's where a single of up to seven digits gives it, else with eight
// digits or more, read at full precision.
std::string angleText(Single rad) {
  const auto x = static_cast<float>(static_cast<double>(rad.value()) / kProgramDegToRad);
  for (const float deg : {x, std::nextafter(x, -HUGE_VALF), std::nextafter(x, HUGE_VALF)}) {
    const std::string text = shortestSingle(Single(deg));
    if (significantDigits(text) <= kShortAngleDigits &&
        std::bit_cast<std::uint32_t>(static_cast<float>(static_cast<double>(deg) * kProgramDegToRad)) == rad.bits())
      return text;
  }
  return shortestScaled(rad, kProgramDegToRad, kShortAngleDigits + 1);
}

// What a comment may carry: printable ASCII, so that no name can end the
// comment line and smuggle in an option line or data.
std::string commentText(std::string_view s) {
  std::string out;
  for (char c : s) {
    const auto u = static_cast<unsigned char>(c);
    out += (u >= 0x20 && u < 0x7f) ? c : '?';
  }
  return out;
}

std::string plainNumber(Single v) {
  std::string t = console::freeFormat(v);
  if (!t.empty() && t.front() == ' ') t.erase(0, 1);
  return t;
}

void field(std::string& out, const std::string& text, std::size_t width) {
  if (text.size() < width) out.append(width - text.size(), ' ');
  out += text;
}

// Points 1 .. the count rounded to a whole number, in rising frequency.
std::vector<const FrequencyPoint*> pointsByFrequency(const DataSet& data) {
  std::vector<const FrequencyPoint*> out;
  const long count = core::roundHalfEven(data.pointCount);
  for (long k = 1; k <= count && k <= DataSet::kCapacity; ++k) out.push_back(&data.points[static_cast<std::size_t>(k)]);
  std::stable_sort(out.begin(), out.end(),
                   [](const FrequencyPoint* a, const FrequencyPoint* b) { return a->frequency < b->frequency; });
  return out;
}

}  // namespace

TouchstoneRead readTouchstone(std::string_view bytes) {
  try {
    return {Reader(bytes).read(), {}};
  } catch (const Failure& f) {
    return {std::nullopt, f.error};
  }
}

std::string describe(const TouchstoneError& error) {
  if (error.line == 0) return error.reason;
  return "line " + std::to_string(error.line) + ": " + error.reason;
}

std::optional<std::string> touchstoneWriteRefusal(const DataSet& data) {
  switch (data.holds) {
    case SlotContent::S:
      break;
    case SlotContent::Y:
      return "The data set holds Y-parameters now (the conversion StoY).\n"
             "A Touchstone file is written from S-parameters: convert back with YtoS first.";
    case SlotContent::Z:
      return "The data set holds Z-parameters now (the conversion StoZ).\n"
             "A Touchstone file is written from S-parameters: convert back with ZtoS first.";
    case SlotContent::Abcd:
      return "The data set holds ABCD parameters now (the conversion StoABCD).\n"
             "A Touchstone file is written from S-parameters: convert back with ABCDtoS first.";
    case SlotContent::Unknown:
      return "The data set's values are no longer S-parameters: a conversion stopped part-way,\n"
             "or read them as a form they did not hold. Read or type the data set again.";
  }
  const auto points = pointsByFrequency(data);
  for (std::size_t i = 1; i < points.size(); ++i) {
    if (points[i]->frequency == points[i - 1]->frequency)
      return "The frequency " + plainNumber(points[i]->frequency) +
             " MHz comes twice in the data set; a Touchstone file gives each\n"
             "frequency once. Delete one of the two points (the edit menu) first.";
  }
  return std::nullopt;
}

std::string touchstoneFileBytes(const DataSet& data, std::string_view date, std::string_view time) {
  constexpr std::string_view kEnd = "\r\n";
  const auto points = pointsByFrequency(data);
  std::string out;
  out += "! Touchstone file written by designer on " + commentText(date) + " at " + commentText(time);
  out += kEnd;
  out += "! Bias point: V = " + plainNumber(data.biasVoltage) + " volts, Iq = " + plainNumber(data.biasCurrent) + " mA";
  out += kEnd;
  out += "! Source: " + (data.fileName.empty() ? std::string("typed in") : commentText(data.fileName));
  out += kEnd;
  out += "! " + std::to_string(points.size()) + " frequencies; S-parameters at 50 ohms, magnitude and angle in degrees";
  out += kEnd;
  out += "# MHz S MA R 50";
  out += kEnd;
  // Column heads over the numbers, right-aligned as they are.
  std::string heads = "!";
  field(heads, "MHz", 10);
  for (const char* s : {"S11", "S21", "S12", "S22"}) {
    heads += ' ';
    field(heads, std::string("|") + s + "|", 11);
    heads += ' ';
    field(heads, std::string("<") + s, 11);
  }
  out += heads;
  out += kEnd;
  for (const FrequencyPoint* p : points) {
    field(out, shortestSingle(p->frequency), 11);
    const std::pair<Single, Single> pairs[] = {
        {p->s11Mag, p->s11Ang}, {p->s21Mag, p->s21Ang}, {p->s12Mag, p->s12Ang}, {p->s22Mag, p->s22Ang}};
    for (const auto& [mag, ang] : pairs) {
      out += ' ';
      field(out, shortestSingle(mag), 11);
      out += ' ';
      field(out, angleText(ang), 11);
    }
    out += kEnd;
  }
  if (touchstoneNoiseFits(data)) {
    out += "! Noise parameters: MHz, Fmin (dB), |Gopt|, <Gopt (degrees), Rn / 50 ohms";
    out += kEnd;
    for (const NoisePoint& n : data.noise) {
      field(out, shortestSingle(n.frequency), 11);
      out += ' ';
      field(out, shortestSingle(n.fminDb), 11);
      out += ' ';
      field(out, shortestSingle(n.gammaOptMag), 11);
      out += ' ';
      field(out, angleText(n.gammaOptAng), 11);
      out += ' ';
      field(out, shortestScaled(n.rnOhms, kZ0), 11);
      out += kEnd;
    }
  }
  return out;
}

bool touchstoneNoiseFits(const DataSet& data) {
  const auto points = pointsByFrequency(data);
  return !data.noise.empty() && !points.empty() && !(data.noise.front().frequency > points.back()->frequency);
}

std::vector<std::size_t> evenlySpaced(std::size_t count, std::size_t keep) {
  std::vector<std::size_t> out;
  if (count <= keep || keep < 2) {
    for (std::size_t i = 0; i < std::min(count, keep); ++i) out.push_back(i);
    return out;
  }
  // floor(k (count - 1) / (keep - 1) + 1/2) in whole numbers.
  for (std::size_t k = 0; k < keep; ++k) out.push_back((2 * k * (count - 1) + (keep - 1)) / (2 * (keep - 1)));
  return out;
}

std::vector<std::size_t> inBand(const std::vector<FrequencyPoint>& points, Single lo, Single hi) {
  std::vector<std::size_t> out;
  for (std::size_t i = 0; i < points.size(); ++i) {
    if (points[i].frequency >= lo && points[i].frequency <= hi) out.push_back(i);
  }
  return out;
}

void takeTouchstone(const TouchstoneFile& file, const std::vector<std::size_t>& chosen, std::vector<NoisePoint> noise,
                    std::string fileName, DataSet& data) {
  const std::size_t n = std::min<std::size_t>(chosen.size(), DataSet::kCapacity);
  for (std::size_t k = 0; k < n; ++k) data.points[k + 1] = file.points.at(chosen[k]);
  data.pointCount = Single(static_cast<int>(n));
  data.biasVoltage = 0;
  data.biasCurrent = 0;
  data.fileName = std::move(fileName);
  data.noise = std::move(noise);
  data.holds = SlotContent::S;
}

}  // namespace program
