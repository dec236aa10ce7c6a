// A data file named on the command line, read whichever of its three forms
// it is: the one the program starts with, and each file of the survey of
// many. Below the program: nothing of it draws or asks.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "records/records.h"

namespace datafile {

using records::DataSet;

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
// The file the program starts with: a refusal's note (the path, what is
// wrong and where) goes on to say that the program starts without a data
// set.
StartFile readStartFile(const std::string& path);

// The same file for a survey: a refusal's note names the path and what is
// wrong (and on which line, where a line is at fault), and no more.
StartFile readDataFile(const std::string& path);

}  // namespace datafile
