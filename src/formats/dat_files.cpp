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
  console::TextFieldReader in{std::string(bytes)};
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
    const auto* b = reinterpret_cast<const unsigned char*>(bytes_.data() + field * kRecordFieldBytes);
    const std::uint32_t bits = static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
                               static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[3]) << 24;
    float v;
    std::memcpy(&v, &bits, sizeof v);
    // A damaged file may hold bit patterns that are no number at all; no
    // single value of the program can be infinite or undefined.
    if (!std::isfinite(v)) throw RuntimeFailure(FailureKind::Overflow, "record data file");
    return Single(v);
  }

 private:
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

void readTextDataInto(std::string_view bytes, DataSet& data) {
  readWhole(data, [&](DataSet& staged) { readText(bytes, staged); });
}

void readRecordDataInto(std::string_view bytes, DataSet& data) {
  readWhole(data, [&](DataSet& staged) { readRecords(bytes, staged); });
}

}  // namespace formats
