// The readable source of a screen library, and the library printed back as
// that source.
//
// One window per block, one statement per line; "#" starts a comment.
//
//   window RFMAINW menu            a name of up to 8 capitals, digits or "_";
//                                  "menu" for a menu, else a plain window
//     at 8 42                      screen row and column of the top-left corner
//     size 37 9                    width with both borders; height from the
//                                  top border to the last inner row (the
//                                  bottom border lies on the row below)
//     colour white on blue         colour names or numbers 0-15
//     border 2                     0-9
//     bar 1                        0 text, 1 inner width, 2 text and a column each side
//     current 3                    line record under the bar at first (default:
//                                  the first item of a menu)
//     return 0                     return setting 0-9 (0: each item's own keys)
//     esc "{ESC}"                  keystroke handed back on Esc (default: none)
//     flags noesc nohelp           noesc perm nomove nohelp noclose nowait
//     kind 7                       a raw kind byte (dumps of other libraries)
//     text 1 centre "Main menu"    row, column or "centre", text
//     rule 2                       a single-line rule across the inner width
//     item 3 3 "RF amplifier design" keys "r{ENTER}" help HLPDESGN
//     item 4 3 "Not yet" keys "x{ENTER}" disabled
//   end
//
// Row and column inside a window count from its border (row 1 is the first
// inner row). Texts are UTF-8 and hold code page 437 characters ("─", "═",
// "°"); "\"", "\\" and "\xNN" escape. Keys are typed characters plus key
// names in braces ({ENTER}, {ESC}, {UP}, {LBRACE}, {x1C0D} for a raw word).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "winrt/library.h"

namespace winrt {

struct SourceError {
  int line = 0;
  std::string message;
};

struct CompiledSource {
  std::vector<WindowRecord> windows;
  std::vector<SourceError> errors;
};

// Compiles and checks the source: every window inside the 80x24 area above
// the bottom row, every line inside its window and in row order, every help
// window present, the whole library within the file size limit.
CompiledSource compileSource(std::string_view source);

// The windows as source text that compiles back to the same records.
std::string dumpSource(const std::vector<WindowRecord>& windows);

}  // namespace winrt
