// The pauses of the text screen: the pause at the foot of a screen of
// results, and the classic paging of long tables (the data set's listing
// and survey, which the amplifier's response table keeps too).
#pragma once

#include <string_view>

#include "shell/program.h"

namespace program {

// The words of a pause; Enter ends it (the line typed before it is read and
// not used).
inline constexpr std::string_view kPressReturn = "Press RETURN to continue...";

// The pause at the foot of a screen of results: kPressReturn on row 23,
// below the last line such a screen fills.
void pauseAtFoot(Program& p);

// Screen paging of a long table: after the 18th row under the headings, and
// after every 23rd row from then on, kPressReturn where the row ends. The
// counter runs from 1 and restarts at -4, as the classic program counted.
class ScreenPager {
 public:
  void afterRow(Program& p);

 private:
  Single counter_ = 1;
};

// The end of a table on the screen: an empty line, "Press RETURN to continue
// ..." and a cleared screen.
void finishScreenTable(Program& p);

}  // namespace program
