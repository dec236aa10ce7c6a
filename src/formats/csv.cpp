#include "formats/csv.h"

#include <charconv>
#include <cmath>

#include "core/polar.h"
#include "twoport/point_stability.h"

namespace formats {

bool plainSized(double v) { return v == 0 || (std::fabs(v) >= 1e-4 && std::fabs(v) < 1e9); }

std::string shortestSingle(Single v) {
  char buf[64];
  const auto [end, ec] = plainSized(v.value())
                             ? std::to_chars(buf, buf + sizeof buf, v.value(), std::chars_format::fixed)
                             : std::to_chars(buf, buf + sizeof buf, v.value());
  return std::string(buf, end);
}

std::string csvText(std::string_view text) {
  std::string cell;
  // The characters with which a spreadsheet starts a formula, and the tab
  // and carriage return that some take as a cell's edge before one.
  if (!text.empty() && std::string_view("=+-@\t\r").find(text.front()) != std::string_view::npos) cell = "'";
  cell += text;
  if (cell.find_first_of(",\"\r\n") == std::string::npos) return cell;
  std::string quoted = "\"";
  for (char c : cell) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

std::string csvRow(const std::vector<std::string>& cells, std::string_view end) {
  std::string row;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    if (i > 0) row += ',';
    row += cells[i];
  }
  row += end;
  return row;
}

namespace {

// Points 1 to `count`, a row each under the header.
template <class Row>
std::string tableBytes(const DataSet& data, std::string_view header, long count, Row row) {
  std::string out(header);
  out += kCsvFileLineEnd;
  for (long k = 1; k <= count; ++k) out += csvRow(row(data.point(static_cast<int>(k))), kCsvFileLineEnd);
  return out;
}

}  // namespace

std::string listingCsvBytes(const DataSet& data) {
  // As far as the listing goes: the count rounded.
  return tableBytes(data, kListingCsvHeader, core::roundHalfEven(data.pointCount), [](const records::FrequencyPoint& p) {
    std::vector<std::string> cells{shortestSingle(p.frequency)};
    for (const auto& [mag, ang] : {std::pair{p.s11Mag, p.s11Ang}, std::pair{p.s12Mag, p.s12Ang},
                                   std::pair{p.s21Mag, p.s21Ang}, std::pair{p.s22Mag, p.s22Ang}}) {
      cells.push_back(shortestSingle(mag));
      cells.push_back(shortestSingle(ang * core::kRadToDeg));
    }
    return cells;
  });
}

std::string surveyCsvBytes(const DataSet& data) {
  // As far as the survey goes: while the point's number is at most the count.
  long count = 0;
  while (count <= DataSet::kCapacity && Single(static_cast<float>(count + 1)) <= data.pointCount) ++count;
  return tableBytes(data, kSurveyCsvHeader, count, [](const records::FrequencyPoint& p) {
    const auto s = twoport::pointStability(p.s11Mag, p.s11Ang, p.s22Mag, p.s22Ang, p.s12Mag, p.s12Ang, p.s21Mag,
                                           p.s21Ang);
    return std::vector<std::string>{shortestSingle(p.frequency),
                                    shortestSingle(Single(20) * core::log10(p.s21Mag)), shortestSingle(s.k),
                                    shortestSingle(s.deltaMag), shortestSingle(s.b1)};
  });
}

}  // namespace formats
