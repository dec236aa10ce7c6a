// The two read-only views of the data set: the listing, and the choice of a
// frequency for the design flow.
#include "core/polar.h"
#include "formats/csv.h"
#include "dataset/dataset.h"
#include "dataset/tables.h"
#include "shell/entry.h"
#include "shell/flow.h"

namespace program {

using console::AfterInput;
using console::Using;

void listDataSet(Program& p) {
  auto& con = p.con;
  const auto& data = p.data;
  con.cls();
  if (dataSetMissing(p)) return;
  std::string device;
  do {
    device = con.menuChoice("~W=LIST,NOESC/", AfterInput::StayOnLine);
  } while (device != "p" && device != "s" && device != kCsvChoice);
  if (device == kCsvChoice) {
    con.cls();
    writeCsvTable(p, "The listing", formats::listingCsvBytes(data));
    return;
  }

  const long last = core::roundHalfEven(data.pointCount);
  if (device == "s") {
    auto& out = p.screen();
    con.cls();
    out.line("File  ", data.fileName);
    out.newline();
    out.line("V =", data.biasVoltage, " volts     Iq =", data.biasCurrent, " mA");
    out.newline();
    printListingHeader(out);
    ScreenPager pager;
    for (long k = 1; k <= last; ++k) {
      printListingRow(out, data.point(static_cast<int>(k)));
      pager.afterRow(p);
    }
    finishScreenTable(p);
    return;
  }

  // The printer gets the whole table at once, and a form feed after it.
  auto& out = p.printer();
  out.line("File  ", data.fileName);
  out.newline();
  out.line("V =", data.biasVoltage, " volts  Iq =", data.biasCurrent, " mA");
  out.newline();
  out.newline();
  printListingHeader(out);
  for (long k = 1; k <= last; ++k) printListingRow(out, data.point(static_cast<int>(k)));
  out.formFeed();
  out.endJob();
}

int findFrequency(const DataSet& data, Single mhz) {
  for (int k = 1; Single(k) <= data.pointCount; ++k) {
    if (data.point(k).frequency == mhz) return k;
  }
  for (int k = 1; Single(k) <= data.pointCount; ++k) {
    if (console::typedMatchesShown(mhz, data.point(k).frequency)) return k;
  }
  return 0;
}

void chooseFrequency(Program& p) {
  auto& con = p.con;
  auto& out = p.screen();
  auto& device = p.device;
  const auto& data = p.data;
  con.cls();
  for (;;) {
    out.line("These frequencies are available:");
    out.line("Bias point V = ", data.biasVoltage, "V   Iq = ", data.biasCurrent, "mA");
    out.newline();
    for (int k = 1; Single(k) <= data.pointCount; ++k) {
      out.number(data.point(k).frequency);
      out.zone();
    }

    // The typed frequency goes straight into the working device and must
    // be a point's frequency, exactly or as the list above shows it
    // (findFrequency).
    int k = 0;
    while (k == 0) {
      out.newline();
      out.newline();
      device.frequency = con.inputNumber("Frequency (MHz)");
      if (!frequencyInRange(device.frequency)) continue;
      k = findFrequency(data, device.frequency);
      if (k == 0) {
        out.newline();
        out.line("That frequency is not in this file ...");
      }
    }
    const FrequencyPoint* found = &data.point(k);
    // Typed as the list showed it: the point's own frequency.
    device.frequency = found->frequency;

    device.takeSParameters(*found);
    out.newline();
    constexpr std::string_view kField = "######.###";
    out.line("S11= ", Using{kField, found->s11Mag}, Using{kField, found->s11Ang * core::kRadToDeg});
    out.line("S12= ", Using{kField, found->s12Mag}, Using{kField, found->s12Ang * core::kRadToDeg});
    out.line("S21= ", Using{kField, found->s21Mag}, Using{kField, found->s21Ang * core::kRadToDeg});
    out.line("S22= ", Using{kField, found->s22Mag}, Using{kField, found->s22Ang * core::kRadToDeg});

    const std::string answer = con.menuChoice("~W=CHOOSE_F,NOESC/", AfterInput::StayOnLine);
    if (answer == "y") {
      con.cls();
      continue;
    }
    if (answer != "n") calledOperation(p, [&] { readTextDataFile(p); });
    return;
  }
}

}  // namespace program
