// What the data file forms share: the bound on a file read whole, and
// telling the forms apart.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace formats {

// The largest data file read into memory, of any form: no two-port data file
// comes near it (1601 frequencies take 200 KB), and a larger one is refused
// rather than read whole.
inline constexpr std::uintmax_t kMaxDataFileBytes = 32u << 20;

enum class DataFileKind { Text, Record, Touchstone };

// The form of a file named on the command line. Each form is checked whole:
// the Touchstone reader reads it, or the .DAT form's shape holds from end to
// end (dat_files.h). So a file of one form is never taken for another:
//   - the one form the content is a whole file of is the form;
//   - where it is a whole file of two (a rare Touchstone file of six noise
//     rows can be a text data file as well), the name's extension chooses:
//     .s2p, .ts (or any .sNp) Touchstone, .dat a .DAT form; with another
//     extension, the look of the first lines (below);
//   - where it is a whole file of none, the form it is most likely meant to
//     be, whose refusal the user is shown: the extension's, else by its look:
//     a line opening with "!", "#" or "[" Touchstone; control characters
//     other than tab, line ends, form feed and the DOS end-of-file mark a
//     record data file; a comma on the first line a text data file; five
//     numbers or more on it Touchstone; a text data file otherwise.
struct Recognition {
  DataFileKind kind = DataFileKind::Text;
  bool fits = false;                   // the content is a whole file of that form
  std::vector<DataFileKind> alsoFits;  // further forms it is a whole file of
  bool chosenByName = false;           // among them, its extension chose
};
Recognition recogniseDataFile(std::string_view bytes, std::string_view fileName);
// The same, where the Touchstone reader has read the file already: whether
// it read it.
Recognition recogniseDataFile(std::string_view bytes, std::string_view fileName, bool touchstoneReads);

// "a Touchstone file", "a text data file", "a record data file".
const char* formName(DataFileKind kind);

}  // namespace formats
