// The device data set: one transistor at one bias point, described by its
// S-parameters at up to 400 frequencies, and the operations of the data menu
// that create, read, save, edit, list, survey and plot it.
//
// Every operation here is a called operation of the data menu: a run-time
// failure inside it shows the failure message and the menu goes on after the
// call. The two that device entry runs as well, reading a .DAT file ("gg")
// and choosing a frequency, are declared with the steps in shell/flow.h. The
// data set in memory is replaced by a read only once the whole file has been
// read, so a failed read never loses it.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "formats/file_name.h"
#include "shell/flow.h"
#include "shell/program.h"

namespace program {

// The guard of every operation that needs a data set when none is loaded:
// the message, "Hit RETURN.....", and back to the menu.
void requireDataSet(Program& p);
// True, after running the guard, when no data set is loaded: the operation
// then returns at once.
bool dataSetMissing(Program& p);

// Data-menu "g": a file of 126-byte records (the form other tools wrote).
void readRecordDataFile(Program& p);
// Data-menu "s": the data set as a .DAT text file.
void writeTextDataFile(Program& p);
// The name a save answer gives: the first 8 characters and ".DAT". No name
// (nullopt) when the answer ends in a three-letter extension, which the user
// is asked to leave off (an answer shorter than four characters is tested on
// its first character), or when those 8 characters are empty or blank.
std::optional<std::string> saveFileName(std::string_view answer);
// Data-menu "ts": a Touchstone file of the folder (.s2p, .ts). A file that
// cannot be read leaves the data set as it was.
void readTouchstoneFile(Program& p);
// Data-menu "tsave": the data set as a Touchstone file (refused while the
// slots hold anything but S-parameters).
void writeTouchstoneFile(Program& p);

// A typed-name rule of formats/ as the answer askNameAndWrite (shell/flow.h)
// takes: the one dialogue every file written under a typed name goes through.
inline std::function<FileNameAnswer(std::string_view)> typedAnswer(formats::TypedFileName (*rule)(std::string_view)) {
  return [rule](std::string_view typed) {
    auto chosen = rule(typed);
    return FileNameAnswer{std::move(chosen.name), std::move(chosen.refusal)};
  };
}
// "Press any key for the data menu.", and a cleared screen after the key.
void waitForMenu(Program& p);

// Data-menu "c". Creation reads its window's choice into the data menu's
// choice variable, which the menu goes on comparing afterwards.
void createDataSet(Program& p, std::string& choice);
// Data-menu "e"; its window choices likewise land in the menu's variable.
void editDataSet(Program& p, std::string& choice);
// Data-menu "l": the table of the data set, on the screen or the printer,
// or as a CSV file.
void listDataSet(Program& p);
// Data-menu "k": S21 in dB, K, |Delta| and B1 at every frequency, on the
// screen or the printer, or as a CSV file.
void stabilitySurvey(Program& p);
// Data-menu "plot": S11 and S22 of every frequency on the Smith chart.
void plotTraces(Program& p);
// Data-menu "circle": the output-plane stability circle of every frequency.
void plotStabilityCircles(Program& p);

// The output-plane stability circle of one frequency point as it is plotted:
// centre magnitude (signed), centre angle in radians, radius.
struct StabilityCircle {
  Single centreMag, centreAng, radius;
};
StabilityCircle outputStabilityCircle(const FrequencyPoint& point);

// The number of the point a typed frequency names, looking at points 1, 2,
// ... while their number is at most the count: the first whose frequency
// equals `mhz` exactly, else the first that lists as what was typed
// (console::typedMatchesShown: a list shows seven digits); 0 when none.
int findFrequency(const DataSet& data, Single mhz);

}  // namespace program
