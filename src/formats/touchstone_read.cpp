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
    const auto args = tokensOf(keywordArguments(line));
    if (args.size() != 1 || (args[0] != "2.0" && args[0] != "2.1"))
      fail(line.number, "version " + (args.empty() ? std::string("(none)") : shown(args[0])) +
                            ": the versions with [Version] are 2.0 and 2.1");
    version_ = 2;
    origin_.versionText = std::string(args[0]);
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
    if (!orderGiven_ && matrix_ == MatrixFormat::Full)
      fail(line.number, "[Two-Port Data Order] (12_21 or 21_12) must come before [Network Data]");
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
    const int line = row.startLine;
    if (fastPath()) {
      for (int slot = 0; slot < 4; ++slot) {
        const auto [a, b] = pair(slotPair[slot]);
        Single& mag = point.*kSlotFields[slot].mag;
        Single& ang = point.*kSlotFields[slot].ang;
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
        storePolar(out[slot], line, point.*kSlotFields[slot].mag, point.*kSlotFields[slot].ang);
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

}  // namespace formats
