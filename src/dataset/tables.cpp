#include "dataset/tables.h"

#include <algorithm>

#include "core/polar.h"
#include "dataset/dataset.h"

namespace program {

using console::Using;

void writeCsvTable(Program& p, std::string_view what, const std::string& bytes) {
  auto& out = p.screen();
  out.line(std::string(what) + " as a CSV file for a spreadsheet: one row a frequency, every digit.");
  out.newline();
  const auto name = askNameAndWrite(p, "File name, .csv added when no extension is given (Enter alone returns)",
                                    typedAnswer(formats::csvFileName), [&] { return bytes; });
  p.con.cls();
  if (!name) return;
  out.wrappedLine("Wrote ", *name, ": ", std::to_string(std::count(bytes.begin(), bytes.end(), '\n') - 1),
                  " rows under a header.");
  waitForMenu(p);
}

void printListingHeader(console::LineOutput& out) {
  struct Label {
    int column;
    const char* text;
  };
  static constexpr Label kLabels[] = {
      {3, "Freq"},  {13, "S11M"}, {21, "S11A"}, {31, "S12M"}, {39, "S12A"},
      {49, "S21M"}, {57, "S21A"}, {67, "S22M"}, {75, "S22A"},
  };
  for (const auto& l : kLabels) {
    out.column(l.column);
    out.text(l.text);
  }
  out.newline();
}

void printListingRow(console::LineOutput& out, const FrequencyPoint& point) {
  const auto pair = [&out](Single mag, Single angRad) {
    out.put(Using{"##.#^^^^", mag}, Using{"#####.#", angRad * core::kRadToDeg});
  };
  out.put(Using{"#####.#", point.frequency});
  out.spaces(3);
  pair(point.s11Mag, point.s11Ang);
  out.spaces(3);
  pair(point.s12Mag, point.s12Ang);
  out.spaces(3);
  pair(point.s21Mag, point.s21Ang);
  out.spaces(3);
  pair(point.s22Mag, point.s22Ang);
  out.newline();
}

void printSurveyHeader(console::LineOutput& out) {
  out.text("Frequency");
  out.zone();
  out.text("S21 dB");
  out.zone();
  out.text("K > 1");
  out.column(40);
  out.text("Detla < 1");
  out.column(54);
  out.text("B1 > 0");
  out.newline();
}

PointStabilityResult stabilityOf(const FrequencyPoint& point) {
  return pointStability(point.s11Mag, point.s11Ang, point.s22Mag, point.s22Ang, point.s12Mag, point.s12Ang,
                        point.s21Mag, point.s21Ang);
}

void printSurveyRow(console::LineOutput& out, const FrequencyPoint& point, const PointStabilityResult& s) {
  constexpr std::string_view kField = "#######.##";
  out.put(Using{kField, point.frequency}, Using{kField, Single(20) * core::log10(point.s21Mag)});
  out.column(24);
  out.put(Using{kField, s.k});
  out.column(38);
  out.put(Using{kField, s.deltaMag});
  out.column(50);
  out.put(Using{kField, s.b1});
  out.newline();
}

}  // namespace program
