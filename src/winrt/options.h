// The window options of a W command ("~W=RFMAINW,HELP,NOESC/").
//
// Each option follows a ","; the runtime knows it by its first three letters
// and skips the letters after them (NOE, NOESC and NOESCAPE are one option).
// Options with a value take one or two digits right after the three letters
// (ROW5, RET2). The options change the window record itself, so a window keeps
// them for later showings until other options are sent or the library is
// loaded again.
#pragma once

#include <cstddef>
#include <string_view>

#include "winrt/library.h"

namespace winrt {

enum class OptionError {
  None,
  Syntax,      // "Syntax Error In Command ->"
  OutOfRange,  // "Value Out Of Range In Command ->"
};

struct OptionsResult {
  bool setOnly = false;  // SET: apply the options, do not show the window
  OptionError error = OptionError::None;
  std::size_t errorAt = 0;  // where the faulty option starts in the options text
};

// Applies the options (the argument after the window name's ",", already
// normalised) to the window in order. A faulty option ends the list; the
// options before it stay applied.
OptionsResult applyOptions(WindowRecord& window, std::string_view options);

// Line-record index (0-based) of the n-th item (1-based, counting only lines
// with keys); -1 when there is none.
int lineOfItem(const WindowRecord& window, int n);

}  // namespace winrt
