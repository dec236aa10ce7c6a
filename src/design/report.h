// The design report on the printer.
#pragma once

#include "shell/program.h"

namespace program {

// The device, its stability figures and Gmag, and either the conjugate-match
// impedances (a design stopped at Gmag) or the circles and the input match of
// the chosen design; 31 or 40 lines ending in a form feed. Run as a called
// operation: a printer or arithmetic fault abandons the rest of it.
void printDesignReport(Program& p);

}  // namespace program
