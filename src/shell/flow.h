// The steps of the program that its menus lead to, across its folders.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/program.h"

namespace program {

// Start-up, main menu, sign-off and device entry.
Next startUp(Program& p);
Next mainMenu(Program& p);
Next signOff(Program& p);
Next deviceEntry(Program& p);

// Device entry itself (GET_S_P, typed or a frequency of the data set, the
// common tail), for the flows that go on elsewhere than the stability
// analysis; says where the device came from. None: the data set was chosen
// but its slots hold other than S-parameters (converted to Y, Z or ABCD):
// the user was told how to convert back, the working device is as it was,
// and the flow goes back to the main menu.
enum class DeviceSource { Typed, DataSet, None };
DeviceSource enterDevice(Program& p);

// Where the data set's slots hold other than S-parameters, the words of a
// refusal: what they hold now, and that `what` ("The design") works from
// S-parameters and how to have them back. Empty for S-parameters.
std::vector<std::string> notSParametersLines(const DataSet& data, std::string_view what);

// The dialogue of every file written under a name the user types (the
// Touchstone save, the hand-off of a design): `prompt` above each answer;
// Enter alone returns without writing. `nameOf` turns the answer into the
// name, or refuses it with the words shown. Whatever stands at the name is
// asked about (a file, in any case of its letters, is replaced only when
// the user says so) or left alone (anything but a file), and the file is
// written beside and renamed over the old one once it is complete; a
// failure of the disk is named and the name asked again. The name written,
// or nothing.
struct FileNameAnswer {
  std::string name;     // when taken
  std::string refusal;  // when refused
};
std::optional<std::string> askNameAndWrite(Program& p, std::string_view prompt,
                                           const std::function<FileNameAnswer(std::string_view)>& nameOf,
                                           const std::function<std::string()>& bytes);

// L-network matching of a typed load and source (main menu "m").
Next lNetworkMatching(Program& p);

// The data menu.
Next dataMenu(Program& p);
// Called operations of the data set that device entry runs: reading a .DAT
// text file (also data-menu "gg"), and showing the frequencies of the data
// set, asking for one and copying its S-parameters (radians) and frequency
// (MHz) into the working device.
void readTextDataFile(Program& p);
void chooseFrequency(Program& p);

// The design flow.
Next stabilityAnalysis(Program& p);
// The desired gain, asked below the text of the stability screen.
Next desiredGainAfterAnalysis(Program& p);
// The hub of the design flow (ENDMENU): report, chart, gain, L-networks,
// response across frequency, analysis, main menu, sign-off.
Next endMenu(Program& p);

// Low-noise design (main menu "noise"): device entry, its noise
// parameters, stability, the source picked in the source plane, the output
// matched, and its end menu.
Next lowNoiseDesign(Program& p);

// Device modification: called operations of the data menu ("pconvert",
// "con", "add", "stab"), each returning to it when done.
void conversionsMenu(Program& p);
void commonBaseConversion(Program& p);
void partsMenu(Program& p);
// The stabiliser ("stab"): the resistors that make the data set's device
// unconditionally stable over a band, ranked; the one picked added; the
// device as it was restored.
void stabiliseDataSet(Program& p);

}  // namespace program
