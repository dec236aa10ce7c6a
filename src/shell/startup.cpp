// Start-up, the main menu and sign-off.
#include "core/polar.h"
#include "shell/flow.h"
#include "twoport/parameters.h"

namespace program {

using core::RuntimeFailure;

Next startUp(Program& p) {
  auto& con = p.con;
  con.sendWindowCommand("~E=ALL/");
  con.setMode(0);
  con.cls();

  // The graphics check: the chart needs at least the EGA's 640x350 mode and
  // uses the VGA's 640x480 mode when the display has it.
  try {
    con.setMode(9);
  } catch (const RuntimeFailure&) {
    con.setMode(0);
    con.cls();
    p.screen().line("YOU DO NOT HAVE EGA OR VGA VIDEO.  YOU NEED AT LEAST EGA TO RUN.");
    p.exitStatus = 1;
    return kEnd;
  }
  try {
    con.setMode(12);
    p.chart.centreY = 240;
    p.chart.screenMode = 12;
    con.setMode(0);
  } catch (const RuntimeFailure&) {
    con.setMode(0);
    con.cls();
    p.chart.centreY = 175;
    p.chart.screenMode = 9;
  }

  if (p.options.startData) p.data = *p.options.startData;

  p.chart.scaleDivisor = 0.55f;
  p.referenceImpedance = twoport::kReferenceOhms<Single>;
  p.chart.xStretch = 1;
  p.chart.centreX = 319;

  con.sendWindowCommand("~C=ALL/");
  con.sendWindowCommand("~L=KESTRELW/");
  con.sendWindowCommand("~W=TITLE,NOWAIT/");
  // The title stays up for a moment: the classic program counted to 30000.
  if (p.machine.host()) p.machine.host()->pause(p.options.titlePauseMs);
  con.sendWindowCommand("~W=INTRORF,NOWAIT/");
  return Next{mainMenu};
}

Next mainMenu(Program& p) {
  auto& con = p.con;
  const std::string word = con.menuChoice("~W=RFMAINW,HELP,NOESC/", console::AfterInput::NextLine);
  if (word == "m") return Next{lNetworkMatching};
  if (word == "r") return Next{deviceEntry};
  if (word == "d") return Next{dataMenu};
  if (word == "q") return Next{signOff};
  // Low-noise design is asked for before every other word falls through to
  // the classic design.
  if (word == "noise") return Next{lowNoiseDesign};
  return Next{deviceEntry};
}

Next signOff(Program& p) {
  // A printout abandoned half-way by a failure is still a print job: it
  // ends here, and a print command that failed is told before sign-off.
  calledOperation(p, [&] { p.printer().endJob(); });
  p.con.cls();
  p.con.sendWindowCommand("~W=SIGNOFF,PERM/");
  p.con.sendWindowCommand("~D=ALL/");
  p.exitStatus = 0;
  return kEnd;
}

}  // namespace program
