// What is wrong with a data file that a reader refused, and where: the
// line (1-based, as an editor counts them) or the file as a whole.
#pragma once

#include <string>

namespace formats {

struct FileFault {
  int line = 0;  // 0 for the file as a whole
  std::string reason;
};

// "line 7: ..." or the reason alone for the file as a whole.
inline std::string describe(const FileFault& fault) {
  if (fault.line == 0) return fault.reason;
  return "line " + std::to_string(fault.line) + ": " + fault.reason;
}

}  // namespace formats
