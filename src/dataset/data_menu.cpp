// The data menu and the creation of a data set by hand.
#include "dataset/dataset.h"
#include "shell/entry.h"
#include "shell/flow.h"

namespace program {

using console::AfterInput;

void createDataSet(Program& p, std::string& choice) {
  auto& con = p.con;
  auto& data = p.data;
  con.cls();
  choice = con.menuChoice("~W=CREATE,NOESC/", AfterInput::StayOnLine);
  con.cls();
  // "r" changes nothing; going on discards the data set in memory at once.
  if (choice == "r") return;
  data.pointCount = 0;
  // A typed data set holds S-parameters and no noise parameters.
  data.noise.clear();
  data.holds = SlotContent::S;
  data.additions.clear();
  p.unstabilised.reset();

  p.screen().newline();
  Single n = 0;
  p.screen().newline();
  do {
    n = con.inputNumber("How many data points ");
  } while (!(n > Single(0) && n <= Single(DataSet::kCapacity)));
  for (;;) {
    const auto v = con.inputNumbers("V, Iq (mA)", 2);
    data.biasVoltage = v[0];
    data.biasCurrent = v[1];
    if (inRange(v[0], 0, 100) && inRange(v[1], 0, 1000)) break;
  }
  // A fractional count enters as many points as whole numbers fit under it.
  for (int k = 1; Single(k) <= n; ++k) {
    FrequencyPoint& point = data.point(k);
    enterSParameters(p, point);
    point.frequency = enterFrequency(p, "Frequency (MHz)");
  }
  data.pointCount = n;
  con.cls();
}

Next dataMenu(Program& p) {
  auto& con = p.con;
  con.cls();
  con.sendWindowCommand("~W=DATTITLE,NOWAIT/");
  std::string choice = con.menuChoice("~W=DATAMENU,NOESC/", AfterInput::StayOnLine);
  con.cls();

  // Every word is compared in turn and each one that matches runs, so the
  // words that creation and editing leave in `choice` meet the comparisons
  // after them.
  if (choice == "c") calledOperation(p, [&] { createDataSet(p, choice); });
  if (choice == "g") calledOperation(p, [&] { readRecordDataFile(p); });
  if (choice == "gg") calledOperation(p, [&] { readTextDataFile(p); });
  if (choice == "k") calledOperation(p, [&] { stabilitySurvey(p); });
  if (choice == "con") calledOperation(p, [&] { commonBaseConversion(p); });
  if (choice == "add") calledOperation(p, [&] { partsMenu(p); });
  if (choice == "stab") calledOperation(p, [&] { stabiliseDataSet(p); });
  if (choice == "e") calledOperation(p, [&] { editDataSet(p, choice); });
  if (choice == "pconvert") calledOperation(p, [&] { conversionsMenu(p); });
  if (choice == "l") calledOperation(p, [&] { listDataSet(p); });
  if (choice == "s") calledOperation(p, [&] { writeTextDataFile(p); });
  if (choice == "ts") calledOperation(p, [&] { readTouchstoneFile(p); });
  if (choice == "tsave") calledOperation(p, [&] { writeTouchstoneFile(p); });
  if (choice == "plot") calledOperation(p, [&] { plotTraces(p); });
  if (choice == "circle") {
    con.cls();
    calledOperation(p, [&] { plotStabilityCircles(p); });
  }
  if (choice == "t") {
    con.cls();
    return Next{mainMenu};
  }
  return Next{dataMenu};
}

}  // namespace program
