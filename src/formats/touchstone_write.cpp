// The Touchstone writer: the data set in "# MHz S MA R 50", every number
// in the fewest digits that the reader (touchstone_read.cpp) takes back to
// the same single.
#include "formats/touchstone_write.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "console/format.h"
#include "formats/csv.h"
#include "formats/touchstone_lexing.h"
#include "twoport/parameters.h"

namespace formats {

namespace {

using namespace lexing;
using console::plainNumber;
using records::FrequencyPoint;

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

std::optional<std::string> touchstoneWriteRefusal(const DataSet& data) {
  if (const auto words = records::notSParameters(data.holds))
    return words->holds + "\nA Touchstone file is written from S-parameters: " + words->back + ".";
  const auto points = pointsByFrequency(data);
  for (std::size_t i = 1; i < points.size(); ++i) {
    if (points[i]->frequency == points[i - 1]->frequency)
      return "The frequency " + plainNumber(points[i]->frequency) +
             " MHz comes twice in the data set; a Touchstone file gives each\n"
             "frequency once. Delete one of the two points (the edit menu) first.";
  }
  return std::nullopt;
}

TypedFileName touchstoneFileName(std::string_view typed) {
  return typedFileName(typed, {"s2p", "ts"},
                       "the list of Touchstone files shows .s2p and .ts files only. Give one of those, or no "
                       "extension, and .s2p is added.");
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
  // The values are no longer the source's device alone: say what was added.
  for (const std::string& added : data.additions) {
    out += "! Added to the device: " + commentText(added);
    out += kEnd;
  }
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
      field(out, shortestScaled(n.rnOhms, twoport::kReferenceOhms<double>), 11);
      out += kEnd;
    }
  }
  return out;
}

bool touchstoneNoiseFits(const DataSet& data) {
  const auto points = pointsByFrequency(data);
  return !data.noise.empty() && !points.empty() && !(data.noise.front().frequency > points.back()->frequency);
}

}  // namespace formats
