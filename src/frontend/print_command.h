// Printouts to the user's own print command ("--printer '|lpr'"): each print
// job starts the command, which reads the printout on its standard input and
// is waited for when the printout ends; a command that fails (a status other
// than 0) makes the job a "Device fault" (pc/printer.h).
#pragma once

#include <memory>
#include <string>

#include "pc/printer.h"

namespace frontend {

// Where the command line's --printer sends printouts: "|command" to the
// command (run by the shell), anything else to that file, appended to.
std::shared_ptr<const pc::PrinterSink> printerSink(const std::string& target);

}  // namespace frontend
