// Device entry: the four S-parameters and the centre frequency of the
// working device, typed in or taken from the data set.
#include "shell/entry.h"
#include "shell/flow.h"
#include "shell/screen_pager.h"

namespace program {

namespace {

void manualEntry(Program& p) {
  FrequencyPoint typed;
  enterSParameters(p, typed);
  p.device.takeSParameters(typed);
  p.device.frequency = enterFrequency(p, "Center frequency (MHz)");
}

// The data set's slots hold no S-parameters: a device taken from them would
// be designed from Y, Z or ABCD values as if they were S.
void refuseConverted(Program& p) {
  p.con.cls();
  for (const auto& l : notSParametersLines(p.data, "The design")) p.screen().wrapped(l);
  pauseAtFoot(p);
  p.con.cls();
}

}  // namespace

std::vector<std::string> notSParametersLines(const DataSet& data, std::string_view what) {
  const auto words = records::notSParameters(data.holds);
  if (!words) return {};
  std::vector<std::string> lines{words->holds, std::string(what) + " works from S-parameters: " + words->back + "."};
  if (data.holds != SlotContent::Unknown)
    lines.emplace_back("The conversions are the data menu's \"Matrix conversions: S, Y, Z, ABCD\".");
  return lines;
}

DeviceSource enterDevice(Program& p) {
  auto& con = p.con;
  DeviceSource source = DeviceSource::Typed;
  p.device.interpolated = false;
  con.cls();
  const std::string choice = con.menuChoice("~W=GET_S_P,NOESC/", console::AfterInput::StayOnLine);

  if (choice == "y") {
    // A data file is read first when no data set is loaded. Should the
    // data set still hold no point after that (the read failed), no typed
    // frequency could end the choice: the device is typed in instead.
    if (!p.data.loaded()) calledOperation(p, [&] { readTextDataFile(p); });
    if (p.data.holdsPoints() && p.data.holds != SlotContent::S) {
      refuseConverted(p);
      return DeviceSource::None;
    }
    if (p.data.holdsPoints()) {
      source = DeviceSource::DataSet;
      calledOperation(p, [&] { chooseFrequency(p); });
    } else {
      manualEntry(p);
    }
  } else {
    manualEntry(p);
  }
  finishDeviceEntry(p.device);
  return source;
}

Next deviceEntry(Program& p) {
  if (enterDevice(p) == DeviceSource::None) return Next{mainMenu};
  return Next{stabilityAnalysis};
}

}  // namespace program
