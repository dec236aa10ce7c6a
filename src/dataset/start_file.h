// The data file named on the command line: read before the program starts,
// whichever of its three forms it is, so that the program starts with that
// data set loaded.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "shell/state.h"

namespace program {

struct StartFile {
  std::optional<DataSet> data;     // none when the file could not be read
  // For standard error: the form read (or what went wrong), then what became
  // of the file on the way (thinned, repeats dropped, renormalised).
  std::vector<std::string> notes;
};

// Reads the file at `path` (a path of the user's own, not limited to the
// program's folder; its name found whatever the case of its letters, as the
// program's disk finds names): a .DAT text or record data file or a
// Touchstone file, told apart by its whole content and, where that could be
// either, its name (formats/recognise.h). A Touchstone file of more than
// 400 frequencies is thinned evenly to 400, the first and the last kept.
StartFile readStartFile(const std::string& path);

}  // namespace program
