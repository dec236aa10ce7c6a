// The steps of the program that its menus lead to, across its folders.
#pragma once

#include "shell/program.h"

namespace program {

// Start-up, main menu, sign-off and device entry.
Next startUp(Program& p);
Next mainMenu(Program& p);
Next signOff(Program& p);
Next deviceEntry(Program& p);

// The data menu.
Next dataMenu(Program& p);

// The design flow.
Next stabilityAnalysis(Program& p);

// Device modification: called operations of the data menu ("pconvert",
// "con", "add"), each returning to it when done.
void conversionsMenu(Program& p);
void commonBaseConversion(Program& p);
void partsMenu(Program& p);

}  // namespace program
