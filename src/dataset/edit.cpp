// Editing the data set in memory: modify, add or delete one frequency point,
// each named by its frequency typed exactly.
#include "core/polar.h"
#include "dataset/dataset.h"
#include "shell/entry.h"

namespace program {

using console::AfterInput;
using console::Using;

namespace {

// False when the data set holds no point any more: no typed frequency could
// be found, so the user goes back to the edit menu.
bool modifyPoint(Program& p) {
  auto& con = p.con;
  auto& out = p.screen();
  auto& data = p.data;
  out.newline();
  int k = 0;
  for (;;) {
    // The typed frequency goes into the working device, as it did.
    do {
      p.device.frequency = con.inputNumber("Frequency (MHz)");
    } while (!frequencyInRange(p.device.frequency));
    k = findFrequency(data, p.device.frequency);
    if (k != 0) {
      p.device.frequency = data.point(k).frequency;  // typed as the listing shows it
      break;
    }
    out.line("That frequency is not in the file ...");
    if (!data.holdsPoints()) return false;
  }
  FrequencyPoint& point = data.point(k);

  out.newline();
  out.put("Frequency=", point.frequency);
  out.zone();
  const Single frequency = con.inputNumber("New value or 0");
  if (frequency != point.frequency && frequencyInRange(frequency)) point.frequency = frequency;

  // A pair out of range (0,0 included) keeps both old values.
  for (const SParameterField* s : kFileOrder) {
    out.put(s->label, point.*s->mag);
    out.zone();
    out.put(point.*s->ang * core::kRadToDeg);
    out.zone();
    const auto v = con.inputNumbers("New values or 0,0", 2);
    if (s->accepts(v[0], v[1])) {
      point.*s->mag = v[0];
      point.*s->ang = v[1] * core::kDegToRad;
    }
  }
  return true;
}

// The new point always goes at the end: nothing is sorted, and a frequency
// already there may be added again.
void addPoint(Program& p) {
  auto& con = p.con;
  auto& data = p.data;
  p.screen().newline();
  // A full data set has no slot 401: storing the frequency fails.
  const Single slot = data.pointCount + Single(1);
  Single frequency;
  do {
    frequency = con.inputNumber("Frequency (MHz)");
    data.point(slot).frequency = frequency;
  } while (!frequencyInRange(frequency));
  for (;;) {
    enterSParameters(p, data.point(slot));
    p.screen().newline();
    std::string answer;
    do {
      answer = con.inputText("OK (y/n) ");
    } while (answer != "y" && answer != "n");
    if (answer == "y") {
      data.pointCount = data.pointCount + Single(1);
      return;
    }
  }
}

void deletePoint(Program& p) {
  auto& con = p.con;
  auto& out = p.screen();
  auto& data = p.data;
  out.newline();
  do {
    p.device.frequency = con.inputNumber("Frequency point to delete (MHz)");
  } while (!frequencyInRange(p.device.frequency));
  const int k = findFrequency(data, p.device.frequency);
  if (k == 0) {
    out.line("That frequency is not in the file ...");
    return;
  }
  p.device.frequency = data.point(k).frequency;  // typed as the listing shows it
  out.newline();
  const FrequencyPoint& point = data.point(k);
  // The angles as held, in radians.
  constexpr std::string_view kField = "#####.##";
  out.line(Using{kField, point.frequency}, Using{kField, point.s11Mag}, Using{kField, point.s11Ang},
           Using{kField, point.s12Mag}, Using{kField, point.s12Ang}, Using{kField, point.s21Mag},
           Using{kField, point.s21Ang}, Using{kField, point.s22Mag}, Using{kField, point.s22Ang});
  for (;;) {
    out.newline();
    const std::string answer = con.inputText("Are you sure (y/n)");
    if (answer == "n") return;
    if (answer == "y") break;
  }
  const long last = core::roundHalfEven(data.pointCount - Single(1));
  for (long j = k; j <= last; ++j) data.point(static_cast<int>(j)) = data.point(static_cast<int>(j + 1));
  data.pointCount = data.pointCount - Single(1);
  con.cls();
}

}  // namespace

void editDataSet(Program& p, std::string& choice) {
  auto& con = p.con;
  con.cls();
  if (dataSetMissing(p)) return;
  for (;;) {
    choice = con.menuChoice("~W=EDITDAT,NOESC/", AfterInput::StayOnLine);
    if (choice == "m") {
      if (modifyPoint(p)) con.cls();
    } else if (choice == "a") {
      addPoint(p);
    } else if (choice == "r") {
      con.cls();
      return;
    } else if (choice == "d") {
      deletePoint(p);
    }
  }
}

}  // namespace program
