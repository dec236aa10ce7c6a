// The pauses of the text screen: the pause at the foot of a screen of
// results, and the classic paging of long tables (the data set's listing
// and survey, which the amplifier's response table keeps too).
#pragma once

#include <algorithm>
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
// A table whose heading takes more lines than the listing's starts with
// that many rows counted, so that its first page fits the screen too.
//
// The classic tables page on Enter alone. A newer table may be left at a
// pause: Esc, or q typed first, ends the pause at once, and afterRow then
// answers false (the rows left are not shown).
enum class PagerLeave { Never, EscOrQ };
class ScreenPager {
 public:
  explicit ScreenPager(int extraHeadingLines = 0, PagerLeave leave = PagerLeave::Never)
      : counter_(1 + std::clamp(extraHeadingLines, 0, 17)), leave_(leave) {}
  // False when the user left the table at the pause after this row.
  bool afterRow(Program& p);

 private:
  Single counter_;
  PagerLeave leave_;
};

// The end of a table on the screen: an empty line, "Press RETURN to continue
// ..." and a cleared screen (Esc or q ends that pause too, where the
// table may be left).
void finishScreenTable(Program& p, PagerLeave leave = PagerLeave::Never);

}  // namespace program
