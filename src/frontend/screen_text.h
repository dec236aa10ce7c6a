// The screen as lines of text, each code page 437 character as its Unicode
// equivalent: the text screen's rows, or the graphics screen's character grid.
#pragma once

#include <string>
#include <vector>

#include "pc/display.h"

namespace frontend {

// One UTF-8 line per screen row, trailing blanks removed.
std::vector<std::string> screenLines(const pc::Display& display);

}  // namespace frontend
