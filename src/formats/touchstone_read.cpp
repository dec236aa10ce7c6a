// The Touchstone reader. A file is read line by line: keywords (version 2)
// through a table of keyword and handler, the option line, and the numbers
// of the network data and the noise parameters, which may run on over
// several lines; each frequency's values are turned into S-parameters at
// 50 ohms as the version's rules say. What is read is in touchstone.h.
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <optional>
#include <utility>

#include "formats/touchstone.h"
#include "formats/touchstone_lexing.h"
#include "twoport/renormalise.h"

namespace formats {

namespace {

using namespace lexing;
using records::kSlotFields;

using Complex = twoport::ComplexD;
using Matrix = twoport::Matrix2<Complex>;
// The reference the data set's S-parameters are referred to, in ohms.
constexpr double kZ0 = twoport::kReferenceOhms<double>;
constexpr double kPi = 3.14159265358979323846;
constexpr int kTwoPortNumbers = 9;  // frequency and four pairs
constexpr int kNoiseNumbers = 5;    // frequency, Fmin, |Gopt|, angle, Rn

enum class Order { N21First, N12First };  // 21_12 (N11 N21 N12 N22), 12_21
enum class MatrixFormat { Full, Lower, Upper };
enum class Section { Before, Network, Noise, Information, Ended };

struct FrequencyUnit {
  const char* name;
  const char* word;  // lower case, as compared
};
constexpr FrequencyUnit kUnits[] = {{"Hz", "hz"}, {"kHz", "khz"}, {"MHz", "mhz"}, {"GHz", "ghz"}};

// A pair of the file as a complex value: magnitude and angle, dB and
// angle, or real and imaginary parts.
Complex pairValue(PairFormat format, const Number& a, const Number& b) {
  const double deg = b.value * kPi / 180;
  switch (format) {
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
void storePolar(Complex v, int line, Single& mag, Single& ang) {
  mag = toSingle(std::abs(v), line, "an S-parameter");
  const double deg = std::atan2(v.imag(), v.real()) * 180 / kPi;
  ang = toSingle(deg * kProgramDegToRad, line, "an angle");
}

// A pair of S-parameters at 50 ohms as the data set holds it. A magnitude
// and an angle (or dB and an angle) are taken as the file gives them: the
// magnitude as written, the angle through the program's factor; a
// negative magnitude turns the angle by 180 degrees, and real and
// imaginary parts are worked out.
void storePair(PairFormat format, const Number& a, const Number& b, Single& mag, Single& ang) {
  switch (format) {
    case PairFormat::MagnitudeAngle:
      if (a.value < 0) break;
      mag = exactSingle(a);
      ang = angleFromDegrees(b);
      return;
    case PairFormat::DecibelAngle:
      mag = toSingle(std::pow(10.0, a.value / 20), a.line, "a magnitude");
      ang = angleFromDegrees(b);
      return;
    case PairFormat::RealImaginary:
      break;
  }
  storePolar(pairValue(format, a, b), a.line, mag, ang);
}

class Reader {
 public:
  // What a read keeps of the frequencies: all of them; or all of them, the
  // values of the pairs left in the file where they can be taken later as
  // they are (a sweep); or only their count, the first and the last (which
  // the folder's listing shows): then the values of the pairs and of the
  // noise parameters are neither worked out nor checked, only their syntax,
  // the layout and the frequencies.
  enum class Keep { Everything, Sweep, FirstAndLast };

  Reader(std::string_view bytes, Keep keep) : lines_(bytes), keep_(keep) {
    portImpedanceComments(bytes);
    // Room for a frequency every 64 bytes, more than an analyser's file
    // needs (it writes twice that), so that the points are not copied as
    // they grow; room not filled is never touched.
    if (keep_ == Keep::Everything) points_.reserve(bytes.size() / 64);
    if (keep_ == Keep::Sweep) {
      sweptFrequencies_.reserve(bytes.size() / 64);
      sweptPlaces_.reserve(bytes.size() / 64);
    }
    // The quick walk of a line needs a line end ahead of it (walkNumber):
    // every line but one the file does not end.
    const std::string_view walked = lines_.bytes();
    quickBefore_ = walked.size();
    while (quickBefore_ > 0 && walked[quickBefore_ - 1] != '\n' && walked[quickBefore_ - 1] != '\r') --quickBefore_;
  }

  TouchstoneFile read() {
    while (section_ != Section::Ended) {
      lineMark_ = {lines_.position(), lines_.linesPassed()};
      if (quickLine()) continue;
      if (!lines_.next(line_)) break;
      const Line& line = line_;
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
    TokenCursor words(line.text.substr(1, close - 1));
    for (std::string_view word; words.next(word);) {
      if (!name.empty()) name += ' ';
      name += lower(word);
    }
    return name;
  }

  static std::string_view keywordArguments(const Line& line) {
    return trimmed(line.text.substr(line.text.find(']') + 1));
  }

  long wholeNumber(const Line& line, const char* keyword) {
    const std::string_view arg = trimmed(keywordArguments(line));
    long n = 0;
    if (!arg.empty() && tokenCount(arg) == 1) {
      const auto [p, ec] = std::from_chars(arg.data(), arg.data() + arg.size(), n);
      if (ec == std::errc() && p == arg.data() + arg.size() && n > 0) return n;
    }
    fail(line.number, std::string(keyword) + " needs one whole number above 0");
  }

  // One keyword's handler; `line` is the keyword's line.
  using Handler = void (Reader::*)(const Line& line);
  struct Keyword {
    std::string_view name;  // lower case, inner blanks single
    Handler handle;
    // It may come once the numbers have begun: a version 2 file gives every
    // other keyword before [Network Data].
    bool amongData = false;
  };

  void keyword(const Line& line) {
    static constexpr Keyword kKeywords[] = {
        {"number of ports", &Reader::numberOfPorts},
        {"two-port data order", &Reader::twoPortDataOrder},
        {"number of frequencies", &Reader::numberOfFrequencies},
        {"number of noise frequencies", &Reader::numberOfNoiseFrequencies},
        {"reference", &Reader::reference},
        {"matrix format", &Reader::matrixFormat},
        {"mixed-mode order", &Reader::mixedModeOrder},
        {"begin information", &Reader::beginInformation, true},
        {"end information", &Reader::endInformation},
        {"network data", &Reader::networkData},
        {"noise data", &Reader::noiseData, true},
        {"end", &Reader::end, true},
    };
    const std::string name = keywordName(line);
    const std::string shownName = "[" + std::string(line.text.substr(1, line.text.find(']') - 1)) + "]";
    // [Version] opens a version 2 file: every other keyword belongs to one.
    if (name == "version") {
      version(line);
      return;
    }
    if (version_ != 2)
      fail(line.number, shownName + " belongs to version 2 files, which open with [Version] 2.0 or 2.1");
    const auto found = std::find_if(std::begin(kKeywords), std::end(kKeywords),
                                    [&](const Keyword& k) { return k.name == name; });
    const bool known = found != std::end(kKeywords);
    if (section_ == Section::Network || section_ == Section::Noise) {
      if (!known || !found->amongData) fail(line.number, shownName + " must come before [Network Data]");
      finishPending(line.number);
    }
    if (!known) fail(line.number, "unknown keyword " + shown(shownName));
    (this->*found->handle)(line);
  }

  void version(const Line& line) {
    if (!first_) fail(line.number, "[Version] must open the file (after comments)");
    const std::string_view args = keywordArguments(line);
    std::string_view arg;
    const bool some = TokenCursor(args).next(arg);
    if (tokenCount(args) != 1 || (arg != "2.0" && arg != "2.1"))
      fail(line.number, "version " + (some ? shown(arg) : std::string("(none)")) +
                            ": the versions with [Version] are 2.0 and 2.1");
    version_ = 2;
    origin_.versionText = std::string(arg);
  }

  void numberOfPorts(const Line& line) {
    const long n = wholeNumber(line, "[Number of Ports]");
    if (n != 2)
      fail(line.number, n == 1 ? "one-port data: the program needs a two-port's S-parameters"
                               : std::to_string(n) + "-port data: the program needs a two-port's S-parameters");
    portsLine_ = line.number;
  }

  // The value a keyword's one word (in any case) names among `choices`;
  // `expected` says what they are when it names none.
  template <class T>
  static T choiceOf(const Line& line, std::initializer_list<std::pair<std::string_view, T>> choices,
                    std::string_view expected) {
    const std::string arg = lower(keywordArguments(line));
    for (const auto& [word, value] : choices) {
      if (arg == word) return value;
    }
    fail(line.number, std::string(expected) + ", not " + shown(keywordArguments(line)));
  }

  void twoPortDataOrder(const Line& line) {
    order_ = choiceOf<Order>(line, {{"21_12", Order::N21First}, {"12_21", Order::N12First}},
                             "[Two-Port Data Order] is 12_21 or 21_12");
    orderGiven_ = true;
  }

  void numberOfFrequencies(const Line& line) {
    frequencies_ = wholeNumber(line, "[Number of Frequencies]");
    frequenciesLine_ = line.number;
  }

  void numberOfNoiseFrequencies(const Line& line) {
    noiseFrequencies_ = wholeNumber(line, "[Number of Noise Frequencies]");
    noiseFrequenciesLine_ = line.number;
  }

  void matrixFormat(const Line& line) {
    matrix_ = choiceOf<MatrixFormat>(
        line, {{"full", MatrixFormat::Full}, {"lower", MatrixFormat::Lower}, {"upper", MatrixFormat::Upper}},
        "[Matrix Format] is Full, Lower or Upper");
  }

  void mixedModeOrder(const Line& line) {
    fail(line.number, "mixed-mode data (differential and common modes): not a single-ended two-port");
  }

  void beginInformation(const Line&) {
    afterInformation_ = section_;
    section_ = Section::Information;
  }

  void endInformation(const Line& line) { fail(line.number, "[End Information] without [Begin Information]"); }

  void networkData(const Line& line) {
    if (portsLine_ == 0) fail(line.number, "[Number of Ports] must come before [Network Data]");
    // Writers leave the order out; where N12 equals N21 it cannot matter,
    // which every row is checked for (networkRow).
    orderMissing_ = !orderGiven_ && matrix_ == MatrixFormat::Full;
    if (frequenciesLine_ == 0) fail(line.number, "[Number of Frequencies] must come before [Network Data]");
    if (networkLine_ != 0) fail(line.number, "a second [Network Data]");
    networkLine_ = line.number;
    section_ = Section::Network;
  }

  void noiseData(const Line& line) {
    if (networkLine_ == 0) fail(line.number, "[Noise Data] must come after [Network Data]");
    if (noiseFrequenciesLine_ == 0) fail(line.number, "[Number of Noise Frequencies] must come before [Noise Data]");
    noiseLine_ = line.number;
    section_ = Section::Noise;
  }

  void end(const Line&) { section_ = Section::Ended; }

  // [Reference] gives one resistance a port; they may go on over the lines
  // that follow.
  void reference(const Line& line) {
    if (portsLine_ == 0) fail(line.number, "[Number of Ports] must come before [Reference]");
    // The first two kept; the others counted for the message.
    std::array<Number, 2> values{};
    std::size_t count = 0;
    auto take = [&](std::string_view text, int number) {
      TokenCursor tokens(text);
      for (std::string_view t; tokens.next(t); ++count) {
        const Number n = parseNumber(t, number);
        if (count < values.size()) values[count] = n;
      }
    };
    take(keywordArguments(line), line.number);
    for (LineCursor ahead = lines_; count < 2;) {
      Line next;
      if (!ahead.next(next) || next.text.front() == '[' || next.text.front() == '#') break;
      lines_ = ahead;
      take(next.text, next.number);
    }
    if (count != 2)
      fail(line.number, "[Reference] needs two resistances, one a port, not " + std::to_string(count));
    for (int port = 0; port < 2; ++port) {
      if (!(values[port].value > 0))
        fail(values[port].line, "a reference resistance must be above 0 ohms, not " + shown(values[port].text));
      origin_.referenceOhms[port] = values[port].value;
    }
  }

  // --------------------------------------------------------- option line

  void optionLine(const Line& line) {
    if (optionSeen_) return;  // only the first counts
    if (pointCount_ != 0 || pendingOpen_) fail(line.number, "the option line must come before the data");
    optionSeen_ = true;
    bool unit = false, parameter = false, format = false, resistance = false;
    TokenCursor tokens(line.text.substr(1));
    for (std::string_view token; tokens.next(token);) {
      const std::string t = lower(token);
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
        // The numbers that follow: the first two kept, the others counted.
        std::array<Number, 2> ohms{};
        std::size_t count = 0;
        for (TokenCursor ahead = tokens;;) {
          std::string_view next;
          if (!ahead.next(next) || !numberSyntax(next)) break;
          tokens = ahead;
          const Number r = parseNumber(next, line.number);
          if (count < ohms.size()) ohms[count] = r;
          ++count;
        }
        if (count == 0) fail(line.number, "R needs the reference resistance in ohms");
        if (count > 2)
          fail(line.number, "R gives " + std::to_string(count) + " resistances; a two-port has two ports");
        for (std::size_t k = 0; k < count; ++k) {
          if (!(ohms[k].value > 0))
            fail(line.number, "a reference resistance must be above 0 ohms, not " + shown(ohms[k].text));
        }
        origin_.referenceOhms[0] = ohms[0].value;
        origin_.referenceOhms[1] = ohms[count - 1].value;
        perPortR_ = count == 2;
      } else {
        fail(line.number, shown(token) +
                              " is no option: a unit (Hz, kHz, MHz, GHz), a parameter (S, Y, Z), "
                              "a format (MA, DB, RI) or R and ohms");
      }
    }
  }

  // ---------------------------------------------------------------- data

  // The numbers of one frequency, or of one noise row, as they come in.
  // At most a frequency's nine numbers: a line of more is refused, and
  // only its count is kept (LineNumbers).
  struct Numbers {
    std::array<Number, kTwoPortNumbers> first{};
    std::size_t count = 0;
    std::size_t size() const { return count; }
    bool empty() const { return count == 0; }
    const Number& operator[](std::size_t i) const { return first[i]; }
  };

  // Where a frequency's first line stands: the cursor's place before it
  // (blank lines and comments may stand between), from which it and the
  // lines that go on with it are read again.
  struct RowStart {
    std::size_t position = 0;
    int linesPassed = 0;
  };

  // The numbers of one frequency, or of one noise row, as they come in.
  struct Pending {
    bool noise = false;
    int startLine = 0;
    RowStart start;
    std::size_t need = 0;
    Numbers numbers;
    bool threeALine = true;  // every line it came from held three numbers
    // Walked by quickLine, its values left in the file: each small enough
    // that nothing worked out of it can be refused.
    bool walked = false;
  };

  // The numbers of a data line into lineNumbers_, each read once; the
  // first nine kept, the rest only counted (a line of more is refused by
  // what it holds). Where only the frequencies are kept, only the number
  // that opens a frequency or a noise row is worked out; the others are
  // checked to be numbers, their values left for the file's read.
  void readLineNumbers(const Line& line) {
    Numbers& out = lineNumbers_;
    out.count = 0;
    std::string_view rest = line.text;
    const bool valuesWanted = keep_ != Keep::FirstAndLast;
    while (true) {
      while (!rest.empty() && isBlank(rest.front())) rest.remove_prefix(1);
      if (rest.empty()) break;
      const bool kept = out.count < out.first.size();
      const Number n = (valuesWanted && kept) || (out.count == 0 && !pendingOpen_) ? takeNumber(rest, line.number)
                       : valuesWanted                                               ? countedNumber(rest, line.number)
                                                                                    : skipNumber(rest, line.number);
      if (kept) out.first[out.count] = n;
      ++out.count;
    }
  }

  // A number beyond the nine kept of a line, which only counts (the line
  // is refused for its count): checked as takeNumber checks it, but its
  // value worked out only where it might lie beyond single precision (an
  // exponent, or 38 digits and more), for the same refusal.
  static Number countedNumber(std::string_view& rest, int line) {
    const std::size_t length = numberLength(rest);
    if (length != std::string_view::npos && length < 38 && rest.substr(0, length).find_first_of("eE") == std::string_view::npos) {
      const std::string_view token = rest.substr(0, length);
      rest.remove_prefix(length);
      return {token, line, 0};
    }
    return takeNumber(rest, line);
  }

  // A line of a sweep as analysers write it, a frequency and its pairs and
  // nothing more, walked once from where it begins: no list of tokens, no
  // comment looked for, and of its numbers only the frequency worked out
  // where the values stay in the file (defers) or are not kept at all (the
  // listing). True when it was read so. Anything else goes the way of every
  // line, nothing taken (false): a comment, blanks alone, a row over
  // several lines, the noise parameters, a keyword, a number to refuse or
  // one too large to leave unchecked, the last line when no line end
  // follows it.
  bool quickLine() {
    const bool dataSection =
        version_ == 1 ? section_ == Section::Before : version_ == 2 && section_ == Section::Network;
    const std::string_view bytes = lines_.bytes();
    if (!quickLines_ || !dataSection || pendingOpen_ || lines_.position() >= std::min(quickBefore_, bytes.size()) ||
        !portImpedances_.empty())
      return false;
    const char* p = bytes.data() + lines_.position();
    while (isBlank(*p)) ++p;
    const std::size_t need = networkNumbers();
    const bool deferred = defers();
    const bool values = keep_ == Keep::Everything || (keep_ == Keep::Sweep && !deferred);
    const int line = lines_.linesPassed() + 1;
    Pending& row = pending_;
    auto ends = [](const char* end) { return end != nullptr && (isBlank(*end) || *end == '\n' || *end == '\r'); };
    // The frequency, and the values where they are worked out now.
    for (std::size_t k = 0; k < (values ? need : 1); ++k) {
      const WalkedNumber w = walkNumber(p);
      if (!ends(w.end)) return false;
      const std::string_view text(p, static_cast<std::size_t>(w.end - p));
      double v = 0;
      if (!walkedValue(w, text, v)) return false;
      row.numbers.first[k] = {text, line, v};
      for (p = w.end; isBlank(*p);) ++p;
    }
    if (!values) {
      // The values left in the file, or not kept: their extent, and where
      // they stay in the file, a bound on each (the pairs' first numbers
      // at odd k, the second at even).
      constexpr int kAny = std::numeric_limits<int>::max();
      const int firstLimit = deferred ? largestLeftInFile(1) : kAny, secondLimit = deferred ? largestLeftInFile(2) : kAny;
      for (std::size_t k = 1; k < need; ++k) {
        int place = 0;
        const char* const end = walkNumberText(p, place);
        if (end == nullptr || place > (k % 2 == 1 ? firstLimit : secondLimit)) return false;
        p = end;
        if (!isBlank(*p)) {
          if (k + 1 == need) break;  // the line end, looked at below
          return false;
        }
        do ++p;
        while (isBlank(*p));
      }
    }
    std::size_t next = static_cast<std::size_t>(p - bytes.data()) + 1;
    if (*p == '\r') {
      if (next < bytes.size() && bytes[next] == '\n') ++next;
    } else if (*p != '\n') {
      return false;  // more numbers, a comment, anything else
    }
    // The noise parameters of a version 1 file begin where the frequency
    // goes back: read as every line is.
    const Number& f = row.numbers.first[0];
    if (f.value < 0 || (version_ == 1 && pointCount_ != 0 && frequency(f) < lastPoint_.frequency)) return false;
    row.numbers.count = need;
    row.noise = false;
    row.startLine = line;
    row.start = lineMark_;
    row.need = need;
    row.threeALine = false;
    row.walked = deferred;
    lines_.passLine(next);
    first_ = false;
    networkRow(row);
    return true;
  }

  // The largest power of ten a number of a sweep's row (k from 1: the
  // values) may reach and be left in the file unchecked: nothing worked out
  // of a value below 10^30 lies beyond single precision, nor of a
  // magnitude in dB below 100 (10^5 at most).
  int largestLeftInFile(std::size_t k) const {
    return origin_.format == PairFormat::DecibelAngle && k % 2 == 1 ? 2 : 30;
  }

  std::size_t networkNumbers() const { return matrix_ == MatrixFormat::Full ? kTwoPortNumbers : kTwoPortNumbers - 2; }

  void dataLine(const Line& line) {
    if (version_ == 2 && section_ != Section::Network && section_ != Section::Noise)
      fail(line.number, "numbers outside [Network Data] and [Noise Data]");
    readLineNumbers(line);
    const Numbers& numbers = lineNumbers_;
    if (version_ == 0) version_ = 1;

    // A line of six numbers or more, even in count, opens neither a
    // frequency (an odd count: the frequency and its pairs) nor a noise row
    // (five): where the lines of the frequency before say so, it goes on
    // the matrix of a network of more ports.
    if (!pendingOpen_ && version_ == 1 && numbers.size() % 2 == 0 && numbers.size() > kNoiseNumbers &&
        pointCount_ != 0)
      failMorePorts(lastRow_);

    Pending& p = pending_;
    if (!pendingOpen_) {
      p.numbers.count = 0;
      p.threeALine = true;
      p.startLine = line.number;
      p.start = lineMark_;
      p.walked = false;
      p.noise = section_ == Section::Noise || startsNoise(numbers);
      if (p.noise && section_ != Section::Noise) {
        section_ = Section::Noise;
        noiseStartedBy_ = line.number;
      }
      p.need = p.noise ? kNoiseNumbers : networkNumbers();
      // A frequency and pairs: an odd count. An even one is the second row
      // of a larger matrix.
      if (!p.noise && numbers.size() % 2 == 0) failEvenStart(line.number, numbers.size());
      pendingOpen_ = true;
    }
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
      if (version_ == 1) failMorePorts(p.start);
      if (p.startLine == line.number)
        fail(line.number, std::to_string(numbers.size()) + " numbers for one frequency; a two-port has " +
                              std::to_string(p.need) + ": data of more than two ports?");
      fail(line.number, "the numbers of the frequency on line " + std::to_string(p.startLine) + " run on past " +
                            std::to_string(p.need) + " here: data of more than two ports?");
    }
    for (std::size_t i = 0; i < numbers.size(); ++i) p.numbers.first[p.numbers.count++] = numbers[i];
    if (p.numbers.size() == p.need) {
      pendingOpen_ = false;
      if (p.noise) {
        noiseRow(p);
      } else {
        networkRow(p);
      }
    }
  }

  [[noreturn]] static void failEvenStart(int line, std::size_t count) {
    fail(line, std::to_string(count) +
                   " numbers where a frequency's line begins: data of more than two ports? "
                   "A two-port gives a frequency and four pairs");
  }

  // A version 1 file gives an N-port's frequency as the frequency and the
  // N x N pairs, four pairs a line at most, each row of the matrix on new
  // lines: a line of an odd count opens the frequency, the lines of an even
  // count that follow go on with it. Its numbers, 1 + 2 N^2, say N; where
  // they say more than two ports, that is the refusal, at the frequency's
  // first line. Otherwise the caller gives its own.
  void failMorePorts(const RowStart& start) const {
    LineCursor lines = lines_.at(start.position, start.linesPassed);
    Line first;
    lines.next(first);
    std::size_t total = tokenCount(first.text);
    for (Line next; lines.next(next);) {
      const std::string_view text = next.text;
      const std::size_t n = tokenCount(text);
      if (text.front() == '[' || text.front() == '#' || n % 2 != 0) break;
      total += n;
    }
    if (total % 2 == 0) return;
    const auto ports = static_cast<std::size_t>(std::lround(std::sqrt(static_cast<double>(total - 1) / 2)));
    if (ports > 2 && 1 + 2 * ports * ports == total)
      fail(first.number,
           std::to_string(ports) + "-port data: the program needs a two-port's S-parameters");
  }

  // Version 1 has no keyword before the noise parameters: their first row
  // goes back in frequency, or (a row of five) stays at the last one.
  bool startsNoise(const Numbers& numbers) {
    if (version_ != 1 || pointCount_ == 0 || numbers.empty()) return false;
    const Single f = frequency(numbers[0]);
    const Single last = lastPoint_.frequency;
    return f < last || (f == last && numbers.size() == kNoiseNumbers);
  }

  // A record cut short by a keyword (line) or by the end of the file (0).
  void finishPending(int atLine) {
    if (!pendingOpen_) return;
    const Pending& p = pending_;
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
           rowReferences_[0] == kZ0 && rowReferences_[1] == kZ0;
  }

  // The references the file's S-parameters (and the noise reflection) are
  // referred to, by its option line or [Reference].
  std::array<double, 2> references() const { return {origin_.referenceOhms[0], origin_.referenceOhms[1]}; }

  // N12 and N21 the same to the precision the program keeps: apart by less
  // than a unit in the last place of a single of the larger.
  static bool samePrecisionKept(Complex a, Complex b) {
    constexpr double kSingleUlp = 0x1p-23;
    return std::abs(a - b) <= kSingleUlp * std::max(std::abs(a), std::abs(b));
  }

  // ------------------------------------------ port impedances in comments

  // A field solver that exports S-parameters it has not renormalised
  // ("Data is not renormalized") refers them to each port's impedance at
  // each frequency, and gives those in a comment after the frequency's
  // numbers: "! Port Impedance R1 X1 R2 X2" (ohms, real and imaginary parts
  // of port 1, then port 2). Those comments are the reference, unless the
  // file says that its data is renormalised.
  void portImpedanceComments(std::string_view bytes) {
    bool renormalisedByWriter = false;
    forEachComment(bytes, [&](const Comment& c) {
      if (containsAnyCase(c.text, "renormali") && !containsAnyCase(c.text, "not renormali"))
        renormalisedByWriter = true;
      constexpr std::string_view kLabel = "port impedance";
      if (c.text.size() < kLabel.size() || !containsAnyCase(c.text.substr(0, kLabel.size()), kLabel)) return;
      // The numbers after the label, "!" read as a blank (a writer's stray
      // marks); the first four kept, the others counted.
      const std::string_view rest = c.text.substr(kLabel.size());
      std::array<std::string_view, 4> tokens{};
      std::size_t count = 0;
      for (std::size_t i = 0; i < rest.size();) {
        const auto apart = [](char ch) { return isBlank(ch) || ch == '!'; };
        while (i < rest.size() && apart(rest[i])) ++i;
        const std::size_t start = i;
        while (i < rest.size() && !apart(rest[i])) ++i;
        if (i == start) break;
        const std::string_view token = rest.substr(start, i - start);
        // Words after the label are a remark of a person, not the form.
        if (!numberSyntax(token)) return;
        if (count < tokens.size()) tokens[count] = token;
        ++count;
      }
      if (count == 0) return;
      if (count != 4)
        fail(c.number, "a port impedance comment gives 4 numbers (ohms, the real and imaginary parts of port 1, "
                       "then port 2), not " + std::to_string(count));
      std::array<Complex, 2> z{};
      for (int port = 0; port < 2; ++port) {
        const Number r = parseNumber(tokens[2 * port], c.number), x = parseNumber(tokens[2 * port + 1], c.number);
        if (!(r.value > 0)) fail(c.number, "a port impedance's real part must be above 0 ohms, not " + shown(r.text));
        z[port] = {r.value, x.value};
      }
      portImpedances_.emplace_back(c.number, z);
    });
    if (renormalisedByWriter) portImpedances_.clear();
    for (const auto& [line, z] : portImpedances_) {
      for (const Complex& port : z) {
        // An imaginary part below a single's precision of the real part
        // changes nothing the program keeps.
        if (std::abs(port.imag()) > 0x1p-24 * port.real()) impedancesComplex_ = true;
      }
    }
  }

  // The references of the frequency just read: the port impedances of the
  // comment that follows its numbers (before the next line of the file
  // that is not a comment), where the file gives them.
  std::array<double, 2> referencesOfRow(const Pending& row) {
    if (portImpedances_.empty() || origin_.parameter != NetworkParameter::S) return references();
    if (impedancesComplex_) {
      origin_.commentImpedances = CommentImpedances::TakenAsTheyStand;
      return {kZ0, kZ0};  // taken as they stand
    }
    const int after = line_.number;
    Line next;
    const int before = LineCursor(lines_).next(next) ? next.number : std::numeric_limits<int>::max();
    // The comments stand in the order of their lines: the first after it.
    const auto found = std::upper_bound(portImpedances_.begin(), portImpedances_.end(), after,
                                        [](int line, const auto& entry) { return line < entry.first; });
    if (found == portImpedances_.end() || found->first >= before)
      fail(row.startLine, "the frequency has no \"! Port Impedance\" comment after its numbers, where the file "
                          "refers its data to the port impedances of those comments");
    const std::array<double, 2> r{found->second[0].real(), found->second[1].real()};
    if (origin_.commentImpedances == CommentImpedances::None) {
      origin_.commentOhmsLowest = origin_.commentOhmsHighest = r[0];
    }
    origin_.commentImpedances = CommentImpedances::Renormalised;
    for (const double ohms : r) {
      origin_.commentOhmsLowest = std::min(origin_.commentOhmsLowest, ohms);
      origin_.commentOhmsHighest = std::max(origin_.commentOhmsHighest, ohms);
    }
    return r;
  }

  Complex pairValue(const Number& a, const Number& b) const { return formats::pairValue(origin_.format, a, b); }

  void networkRow(const Pending& row) {
    if (row.threeALine)
      fail(row.startLine,
           "one-port data (a frequency and one pair a line); the program needs "
           "two-port data, a frequency and four pairs");
    const Number& f = row.numbers[0];
    FrequencyPoint point;
    point.frequency = frequency(f);
    lastRow_ = row.start;
    // A segmented sweep gives the frequency where two segments meet twice:
    // the first is kept. (Equal in single precision is the same frequency
    // to the program.)
    if (pointCount_ != 0 && point.frequency == lastPoint_.frequency) {
      ++origin_.repeatedFrequencies;
      return;
    }
    if (pointCount_ != 0 && !(point.frequency > lastPoint_.frequency))
      fail(f.line, "the frequency " + shown(f.text) + " is below the one before: frequencies must rise");
    if (keep_ == Keep::FirstAndLast) {
      rowReferences_ = referencesOfRow(row);
      countPoint(point);
      return;
    }
    // A sweep's values stay in the file until taken; those the line's walk
    // did not vouch for are worked out now all the same, for what they may
    // refuse.
    if (defers()) {
      if (!row.walked) {
        FrequencyPoint checked = point;
        valuesOf(row, checked);
      }
      sweptFrequencies_.push_back(point.frequency);
      sweptPlaces_.push_back({static_cast<std::uint32_t>(row.start.position), row.start.linesPassed});
      countPoint(point);
      return;
    }
    valuesOf(row, point);
    countPoint(point);
    points_.push_back(point);
  }

  // The pairs by slot 11, 12, 21, 22: which of the row's pairs each is.
  std::array<int, 4> pairOfSlot() const {
    switch (matrix_) {
      case MatrixFormat::Full:
        return order_ == Order::N21First ? std::array{0, 2, 1, 3} : std::array{0, 1, 2, 3};
      case MatrixFormat::Lower:  // N11 N21 N22, and N12 = N21
      case MatrixFormat::Upper:  // N11 N12 N22, and N21 = N12
        break;
    }
    return {0, 1, 1, 2};
  }

  // The values of a frequency's row into `point`, as S-parameters at 50 ohms.
  void valuesOf(const Pending& row, FrequencyPoint& point) {
    auto pair = [&](int k) {
      return std::pair<const Number&, const Number&>{row.numbers[1 + 2 * k], row.numbers[2 + 2 * k]};
    };
    const std::array<int, 4> slotPair = pairOfSlot();
    const int line = row.startLine;
    if (orderMissing_) {
      const auto [a12, b12] = pair(1);
      const auto [a21, b21] = pair(2);
      if (!samePrecisionKept(pairValue(a12, b12), pairValue(a21, b21)))
        fail(networkLine_, "[Two-Port Data Order] (12_21 or 21_12) must come before [Network Data]");
    }
    rowReferences_ = referencesOfRow(row);
    if (fastPath()) {
      for (int slot = 0; slot < 4; ++slot) {
        const auto [a, b] = pair(slotPair[slot]);
        storePair(origin_.format, a, b, point.*kSlotFields[slot].mag, point.*kSlotFields[slot].ang);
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
        storePolar(out[slot], line, point.*kSlotFields[slot].mag, point.*kSlotFields[slot].ang);
    }
  }

 public:
  // Whether a sweep's values stay in the file until taken: where they are
  // S-parameters at 50 ohms, each pair worked out alone. (Other
  // references, Y and Z parameters and a missing data order need the
  // whole matrix, or the comments around its rows.) Fixed before the first
  // frequency: the options, the references, the keywords and the comments
  // all come before it, or are read at the start.
  bool defers() const {
    return keep_ == Keep::Sweep && origin_.parameter == NetworkParameter::S && origin_.referenceOhms[0] == kZ0 &&
           origin_.referenceOhms[1] == kZ0 && portImpedances_.empty() && !orderMissing_;
  }

  TouchstoneSweep::Layout layout() const { return {origin_.format, networkNumbers(), pairOfSlot()}; }
  std::vector<Single> sweptFrequencies_;
  std::vector<TouchstoneSweep::Place> sweptPlaces_;

 private:
  void countPoint(const FrequencyPoint& point) {
    if (pointCount_ == 0) firstPoint_ = point;
    lastPoint_ = point;
    ++pointCount_;
  }

  // The file's matrix as S-parameters at 50 ohms, by the rules of its version.
  Matrix toS50(const Matrix& given, int line) const {
    const auto r = rowReferences_;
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
    if (!noise_.empty() && point.frequency == noise_.back().frequency) {
      ++origin_.repeatedNoiseFrequencies;
      return;
    }
    if (!noise_.empty() && !(point.frequency > noise_.back().frequency))
      fail(n[0].line, "the noise frequency " + shown(n[0].text) + " does not rise above the one before");
    if (keep_ == Keep::FirstAndLast) {
      noise_.push_back(point);  // its frequency, for the next to rise above
      return;
    }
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
      const Complex given(n[2].value * std::cos(deg), n[2].value * std::sin(deg));
      const Complex g = twoport::reflectionRenormalised(given, r1);
      storePolar(g, n[2].line, point.gammaOptMag, point.gammaOptAng);
    }
    // Version 1 gives Rn / R (port 1's R), version 2 ohms.
    point.rnOhms = version_ == 1 ? toSingle(n[4].value * r1, n[4].line, "the noise resistance") : exactSingle(n[4]);
    noise_.push_back(point);
  }

  TouchstoneFile finish() {
    if (version_ == 2) {
      if (networkLine_ == 0) fail(0, "no [Network Data] in the file");
      const std::size_t rows = pointCount_ + static_cast<std::size_t>(origin_.repeatedFrequencies);
      if (static_cast<long>(rows) != frequencies_)
        fail(frequenciesLine_, "[Number of Frequencies] says " + std::to_string(frequencies_) +
                                   ", [Network Data] holds " + std::to_string(rows));
      if (noiseFrequenciesLine_ != 0 && noiseLine_ == 0)
        fail(noiseFrequenciesLine_, "[Number of Noise Frequencies] without [Noise Data]");
      const std::size_t noiseRows = noise_.size() + static_cast<std::size_t>(origin_.repeatedNoiseFrequencies);
      if (noiseLine_ != 0 && static_cast<long>(noiseRows) != noiseFrequencies_)
        fail(noiseFrequenciesLine_, "[Number of Noise Frequencies] says " + std::to_string(noiseFrequencies_) +
                                        ", [Noise Data] holds " + std::to_string(noiseRows));
    } else {
      origin_.versionText = perPortR_ ? "1.1" : "1.0";
    }
    if (pointCount_ == 0) fail(0, "no frequency in the file");
    origin_.version = version_ == 2 ? 2 : 1;
    origin_.frequencyUnit = kUnits[unit_].name;
    const auto r = references();
    bool sRenormalised = origin_.parameter == NetworkParameter::S && (r[0] != kZ0 || r[1] != kZ0);
    switch (origin_.commentImpedances) {
      case CommentImpedances::None:
        break;
      case CommentImpedances::Renormalised:
        sRenormalised = origin_.commentOhmsLowest != kZ0 || origin_.commentOhmsHighest != kZ0;
        break;
      case CommentImpedances::TakenAsTheyStand:
        sRenormalised = false;
        break;
    }
    origin_.renormalised = sRenormalised || (!noise_.empty() && r[0] != kZ0);
    origin_.orderMissing = orderMissing_;
    return {std::move(points_), std::move(noise_), origin_};
  }

 public:
  TouchstoneSummary summary() const { return {pointCount_, firstPoint_.frequency, lastPoint_.frequency}; }

  LineCursor lines_;  // just after line_
  Line line_;         // the line being read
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
  bool orderMissing_ = false;
  Order order_ = Order::N21First;
  MatrixFormat matrix_ = MatrixFormat::Full;
  long frequencies_ = 0, noiseFrequencies_ = 0;
  int frequenciesLine_ = 0, noiseFrequenciesLine_ = 0;
  int networkLine_ = 0, noiseLine_ = 0;
  int noiseStartedBy_ = 0;  // the version 1 row whose frequency went back
  RowStart lastRow_;  // the first line of the last frequency read

  // The "! Port Impedance" comments by line; whether one is complex.
  std::vector<std::pair<int, std::array<Complex, 2>>> portImpedances_;
  bool impedancesComplex_ = false;
  std::array<double, 2> rowReferences_{kZ0, kZ0};  // of the frequency being read

  // The frequency or noise row being read, while pendingOpen_; and the
  // numbers of the line being read.
  Pending pending_;
  bool pendingOpen_ = false;
  Numbers lineNumbers_;
  Keep keep_;
  // Where the cursor stood before the line being read; lines that begin
  // before quickBefore_ have a line end ahead of them (quickLine).
  RowStart lineMark_;
  std::size_t quickBefore_ = 0;
  bool quickLines_ = true;  // off: every line read the general way
  std::size_t pointCount_ = 0;
  FrequencyPoint firstPoint_, lastPoint_;
  std::vector<FrequencyPoint> points_;
  std::vector<NoisePoint> noise_;
};

}  // namespace

TouchstoneRead readTouchstone(std::string_view bytes) {
  try {
    return {Reader(bytes, Reader::Keep::Everything).read(), {}};
  } catch (const Failure& f) {
    return {std::nullopt, f.error};
  }
}

TouchstoneSweepRead sweepTouchstone(std::string_view bytes) {
  try {
    Reader reader(bytes, Reader::Keep::Sweep);
    TouchstoneFile file = reader.read();
    TouchstoneSweep sweep;
    sweep.origin_ = file.origin;
    sweep.noise_ = std::move(file.noise);
    if (reader.defers()) {
      sweep.frequencies_ = std::move(reader.sweptFrequencies_);
      sweep.places_ = std::move(reader.sweptPlaces_);
      sweep.layout_ = reader.layout();
      sweep.bytes_ = bytes;
    } else {
      sweep.held_ = std::move(file.points);
      sweep.frequencies_.reserve(sweep.held_.size());
      for (const FrequencyPoint& p : sweep.held_) sweep.frequencies_.push_back(p.frequency);
    }
    return {std::move(sweep), {}};
  } catch (const Failure& f) {
    return {std::nullopt, f.error};
  }
}

// A frequency's values read again where the pass found them: its lines
// from there, the numbers each read once (the comments, blank lines and
// later option lines among them passed over as before), and each pair
// worked out as readTouchstone works it out. The pass checked all of
// them, so nothing here can refuse.
std::vector<FrequencyPoint> TouchstoneSweep::points(const std::vector<std::size_t>& chosen) const {
  std::vector<FrequencyPoint> out;
  out.reserve(chosen.size());
  if (places_.empty()) {
    for (const std::size_t i : chosen) out.push_back(held_.at(i));
    return out;
  }
  const LineCursor file(bytes_);
  for (const std::size_t i : chosen) {
    const Place place = places_.at(i);
    LineCursor lines = file.at(place.offset, place.linesBefore);
    std::array<Number, kTwoPortNumbers> n{};
    std::size_t count = 0;
    for (Line line; count < layout_.numbers && lines.next(line);) {
      // An option line after the first is passed over, as the pass did;
      // no keyword comes within a frequency's numbers.
      if (line.text.front() == '#') continue;
      for (std::string_view rest = line.text; count < layout_.numbers;) {
        while (!rest.empty() && isBlank(rest.front())) rest.remove_prefix(1);
        if (rest.empty()) break;
        n[count++] = takeNumber(rest, line.number);
      }
    }
    FrequencyPoint point;
    point.frequency = frequencies_[i];
    for (int slot = 0; slot < 4; ++slot) {
      const auto k = static_cast<std::size_t>(layout_.pairOfSlot[static_cast<std::size_t>(slot)]);
      storePair(layout_.format, n[1 + 2 * k], n[2 + 2 * k], point.*kSlotFields[slot].mag,
                point.*kSlotFields[slot].ang);
    }
    out.push_back(point);
  }
  return out;
}

namespace lexing {

TouchstoneRead readTouchstoneLineByLine(std::string_view bytes) {
  try {
    Reader reader(bytes, Reader::Keep::Everything);
    reader.quickLines_ = false;
    return {reader.read(), {}};
  } catch (const Failure& f) {
    return {std::nullopt, f.error};
  }
}

}  // namespace lexing

TouchstoneSummaryRead summariseTouchstone(std::string_view bytes) {
  try {
    Reader reader(bytes, Reader::Keep::FirstAndLast);
    reader.read();
    return {reader.summary(), {}};
  } catch (const Failure& f) {
    return {std::nullopt, f.error};
  }
}

}  // namespace formats
