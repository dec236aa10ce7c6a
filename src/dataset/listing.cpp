// The two read-only views of the data set: the listing, and the choice of a
// frequency for the design flow.
#include <optional>
#include <string>

#include "core/polar.h"
#include "formats/csv.h"
#include "dataset/dataset.h"
#include "dataset/tables.h"
#include "design/interpolation.h"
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

namespace {

// The offer after a frequency inside the band that is not a point: the
// frequency typed and the point nearest to it (the lower one of two as
// near).
struct Offer {
  Single mhz;
  int nearest;
};
constexpr std::string_view kNearestWord = "n";
constexpr std::string_view kInterpolatedWord = "i";

std::optional<Offer> offerFor(const DataSet& data, Single mhz) {
  const auto around = pointNeighbours(data, mhz);
  if (!around) return std::nullopt;
  const Single below = mhz - data.point(around->lower).frequency;
  const Single above = data.point(around->upper).frequency - mhz;
  return Offer{mhz, above < below ? around->upper : around->lower};
}

void showOffer(console::LineOutput& out, const DataSet& data, const Offer& offer) {
  const auto around = *pointNeighbours(data, offer.mhz);
  out.wrapped("It lies between the file's " + console::plainNumber(data.point(around.lower).frequency) + " and " +
              console::plainNumber(data.point(around.upper).frequency) + " MHz: type " + std::string(kNearestWord) +
              " for the nearest, " + console::plainNumber(data.point(offer.nearest).frequency) + " MHz, " +
              std::string(kInterpolatedWord) + " for the device interpolated at " + console::plainNumber(offer.mhz) +
              " MHz, or another frequency.");
}

}  // namespace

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
    // (findFrequency). One inside the band that is not a point gets the
    // classic answer, and then the offer of the nearest point or the
    // device interpolated there, taken by a word at the next prompt.
    int k = 0;
    std::optional<FrequencyPoint> interpolated;
    std::optional<Offer> offer;
    while (k == 0 && !interpolated) {
      out.newline();
      if (offer) showOffer(out, data, *offer);
      out.newline();
      if (offer) {
        const auto answer = con.inputNumberOrWord("Frequency (MHz)", {kNearestWord, kInterpolatedWord});
        if (answer.word == kNearestWord) {
          k = offer->nearest;
          break;
        }
        if (answer.word == kInterpolatedWord) {
          interpolated = deviceAt(data, offer->mhz);
          break;
        }
        device.frequency = answer.number;
      } else {
        device.frequency = con.inputNumber("Frequency (MHz)");
      }
      offer.reset();
      if (!frequencyInRange(device.frequency)) continue;
      k = findFrequency(data, device.frequency);
      if (k == 0) {
        out.newline();
        out.line("That frequency is not in this file ...");
        offer = offerFor(data, device.frequency);
      }
    }
    const FrequencyPoint* found = interpolated ? &*interpolated : &data.point(k);
    // Typed as the list showed it: the point's own frequency.
    device.frequency = found->frequency;
    device.interpolated = interpolated.has_value();
    if (interpolated) {
      const PointNeighbours around = *pointNeighbours(data, found->frequency);
      device.interpolatedMhz = found->frequency;
      device.lowerMhz = data.point(around.lower).frequency;
      device.upperMhz = data.point(around.upper).frequency;
    }

    device.takeSParameters(*found);
    out.newline();
    constexpr std::string_view kField = "######.###";
    out.line("S11= ", Using{kField, found->s11Mag}, Using{kField, found->s11Ang * core::kRadToDeg});
    out.line("S12= ", Using{kField, found->s12Mag}, Using{kField, found->s12Ang * core::kRadToDeg});
    out.line("S21= ", Using{kField, found->s21Mag}, Using{kField, found->s21Ang * core::kRadToDeg});
    out.line("S22= ", Using{kField, found->s22Mag}, Using{kField, found->s22Ang * core::kRadToDeg});
    if (interpolated) out.wrapped("Interpolated at " + console::plainNumber(found->frequency) + " MHz between the file's " +
                                  console::plainNumber(device.lowerMhz) + " and " +
                                  console::plainNumber(device.upperMhz) + " MHz");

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
