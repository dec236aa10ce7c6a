// The text and record data files; their layout is with the declarations.
#include "formats/dat_files.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>

#include "console/format.h"
#include "console/text_fields.h"
#include "core/polar.h"

namespace formats {

using core::FailureKind;
using core::RuntimeFailure;
using records::FrequencyPoint;

namespace {

constexpr std::string_view kLineEnd = "\r\n";

void pairLine(std::string& out, Single mag, Single angRad) {
  out += console::freeFormat(mag);
  out += ',';
  out += console::freeFormat(angRad * core::kRadToDeg);
  out += kLineEnd;
}

}  // namespace

std::string textDataFileBytes(const DataSet& data) {
  std::string out;
  out += console::freeFormat(data.pointCount);
  out += ',';
  out += console::freeFormat(data.biasVoltage);
  out += ',';
  out += console::freeFormat(data.biasCurrent);
  out += kLineEnd;
  // The count is a real; as many blocks are written as it rounds to.
  const long last = core::roundHalfEven(data.pointCount);
  for (long k = 1; k <= last; ++k) {
    const FrequencyPoint& pt = data.point(static_cast<int>(k));
    out += console::freeFormat(pt.frequency);
    out += kLineEnd;
    pairLine(out, pt.s11Mag, pt.s11Ang);
    pairLine(out, pt.s12Mag, pt.s12Ang);
    pairLine(out, pt.s21Mag, pt.s21Ang);
    pairLine(out, pt.s22Mag, pt.s22Ang);
  }
  return out;
}

namespace {

void readText(std::string_view bytes, DataSet& data) {
  console::TextFieldReader in{bytes};
  data.pointCount = in.number();
  data.biasVoltage = in.number();
  data.biasCurrent = in.number();
  if (data.pointCount == Single(0)) return;
  for (int k = 1; Single(k) <= data.pointCount; ++k) {
    FrequencyPoint& pt = data.point(k);
    pt.frequency = in.number();
    pt.s11Mag = in.number();
    pt.s11Ang = in.number() * core::kDegToRad;
    pt.s12Mag = in.number();
    pt.s12Ang = in.number() * core::kDegToRad;
    pt.s21Mag = in.number();
    pt.s21Ang = in.number() * core::kDegToRad;
    pt.s22Mag = in.number();
    pt.s22Ang = in.number() * core::kDegToRad;
  }
}

// One record of the file; the fields hold their value in their first bytes.
class Record {
 public:
  Record(std::string_view bytes, std::size_t number)
      : bytes_(bytes.substr((number - 1) * kRecordBytes, kRecordBytes)) {}

  std::int16_t integer(std::size_t field) const {
    const auto* b = reinterpret_cast<const unsigned char*>(bytes_.data() + field * kRecordFieldBytes);
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(b[0] | (b[1] << 8)));
  }

  Single real(std::size_t field) const {
    // A damaged file may hold bit patterns that are no number at all; no
    // single value of the program can be infinite or undefined.
    if (!finite(field)) throw RuntimeFailure(FailureKind::Overflow, "record data file");
    return Single(value(field));
  }

  bool finite(std::size_t field) const { return std::isfinite(value(field)); }

 private:
  float value(std::size_t field) const {
    const auto* b = reinterpret_cast<const unsigned char*>(bytes_.data() + field * kRecordFieldBytes);
    const std::uint32_t bits = static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
                               static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[3]) << 24;
    float v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
  }

  std::string_view bytes_;
};

bool holdsRecord(std::string_view bytes, std::size_t number) { return bytes.size() >= number * kRecordBytes; }

void readRecords(std::string_view bytes, DataSet& data) {
  if (!holdsRecord(bytes, 1)) {
    data.pointCount = 0;
    return;
  }
  const Record head(bytes, 1);
  data.pointCount = Single(static_cast<int>(head.integer(0)));
  data.biasVoltage = head.real(1);
  data.biasCurrent = head.real(2);
  if (data.pointCount == Single(0)) return;
  for (int k = 1; Single(k) <= data.pointCount; ++k) {
    FrequencyPoint& pt = data.point(k);
    const auto number = static_cast<std::size_t>(k) + 1;
    if (!holdsRecord(bytes, number)) throw RuntimeFailure(FailureKind::InputPastEnd, "record data file");
    const Record r(bytes, number);
    pt.frequency = r.real(0);
    pt.s11Mag = r.real(1);
    pt.s11Ang = r.real(2) * core::kDegToRad;
    pt.s12Mag = r.real(3);
    pt.s12Ang = r.real(4) * core::kDegToRad;
    pt.s21Mag = r.real(5);
    pt.s21Ang = r.real(6) * core::kDegToRad;
    pt.s22Mag = r.real(7);
    pt.s22Ang = r.real(8) * core::kDegToRad;
  }
}

// Reads into a copy that takes the data set's place only when the reader
// came to its end: a failure half-way leaves the data set as it was.
template <class Read>
void readWhole(DataSet& data, Read&& read) {
  DataSet staged = data;
  read(staged);
  data = std::move(staged);
}

}  // namespace

namespace {

constexpr std::string_view kCountNotANumber = "its count is 0, negative or not a number";
constexpr std::string_view kCountAbove = "its count is above 400 points";
constexpr std::string_view kEndsEarly = "it ends before its last point";

bool onlyBlank(std::string_view bytes) {
  return bytes.find_first_not_of(std::string_view(" \t\r\n\f\x1a")) == std::string_view::npos;
}

// A field of a text data file as a message quotes it.
std::string quoted(std::string_view field) {
  std::string out = "\"";
  for (std::size_t i = 0; i < field.size() && i < 24; ++i) {
    const auto c = static_cast<unsigned char>(field[i]);
    out += (c >= 0x20 && c < 0x7f) ? static_cast<char>(c) : '?';
  }
  return out + (field.size() > 24 ? "...\"" : "\"");
}

}  // namespace

std::optional<FileFault> textDataFileFault(std::string_view bytes) {
  if (onlyBlank(bytes)) return FileFault{0, "the file is empty"};
  console::TextFieldReader in{bytes};
  // Lines are counted as the fields come: CR LF, LF or CR ends one.
  int line = 1;
  std::size_t counted = 0;
  auto lineAt = [&](std::size_t pos) {
    for (; counted < pos; ++counted) {
      const char c = bytes[counted];
      if (c == '\n' || (c == '\r' && (counted + 1 >= bytes.size() || bytes[counted + 1] != '\n'))) ++line;
    }
    return line;
  };
  long count = 0;
  std::size_t fields = 0;
  while (!in.atEnd()) {
    const auto field = in.numberField();
    const int at = lineAt(field.start);
    if (count > 0 && fields == static_cast<std::size_t>(3 + 9 * count))
      return FileFault{at, "numbers go on after its last point (a count of " + std::to_string(count) + " takes " +
                               std::to_string(3 + 9 * count) + " numbers)"};
    if (field.text.empty()) return FileFault{at, "an empty field"};
    const auto parsed = console::parseNumber(field.text);
    if (parsed.end != field.text.size()) return FileFault{at, quoted(field.text) + " is not a number"};
    if (!parsed.value) return FileFault{at, quoted(field.text) + " is beyond single precision"};
    if (fields++ == 0) {
      const float c = parsed.value->value();
      if (!(c >= 1)) return FileFault{0, std::string(kCountNotANumber)};
      if (c > static_cast<float>(DataSet::kCapacity)) return FileFault{0, std::string(kCountAbove)};
      if (c != std::floor(c)) return FileFault{0, "its count, " + console::plainNumber(*parsed.value) + ", is not a whole number"};
      count = static_cast<long>(c);
    }
  }
  if (fields < static_cast<std::size_t>(3 + 9 * count)) return FileFault{0, std::string(kEndsEarly)};
  return std::nullopt;
}

std::optional<FileFault> recordDataFileFault(std::string_view bytes) {
  if (bytes.empty()) return FileFault{0, "the file is empty"};
  if (bytes.size() % kRecordBytes != 0)
    return FileFault{0, "its length, " + std::to_string(bytes.size()) + " bytes, is not a whole number of " +
                            std::to_string(kRecordBytes) + "-byte records"};
  const std::size_t records = bytes.size() / kRecordBytes;
  const Record head(bytes, 1);
  const int count = head.integer(0);
  if (count <= 0) return FileFault{0, std::string(kCountNotANumber)};
  if (count > DataSet::kCapacity) return FileFault{0, std::string(kCountAbove)};
  const auto needed = static_cast<std::size_t>(count) + 1;
  if (records < needed)
    return FileFault{0, std::string(kEndsEarly) + " (a count of " + std::to_string(count) + " takes " +
                            std::to_string(needed) + " records, it holds " + std::to_string(records) + ")"};
  for (std::size_t r = 1; r <= needed; ++r) {
    const Record record(bytes, r);
    for (std::size_t field = r == 1 ? 1 : 0; field < (r == 1 ? 3u : 9u); ++field) {
      if (!record.finite(field)) return FileFault{0, "record " + std::to_string(r) + " holds a value that is no number"};
    }
  }
  return std::nullopt;
}

void readTextDataInto(std::string_view bytes, DataSet& data) {
  readWhole(data, [&](DataSet& staged) { readText(bytes, staged); });
}

void readRecordDataInto(std::string_view bytes, DataSet& data) {
  readWhole(data, [&](DataSet& staged) { readRecords(bytes, staged); });
}

}  // namespace formats
