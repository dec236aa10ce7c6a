// What the data file forms share: the bound on a file read whole, and
// telling the forms apart by their content.
#pragma once

#include <cstdint>
#include <string_view>

namespace formats {

// The largest data file read into memory, of any form: no two-port data file
// comes near it (1601 frequencies take 200 KB), and a larger one is refused
// rather than read whole.
inline constexpr std::uintmax_t kMaxDataFileBytes = 32u << 20;

// Which of the program's three data file forms a file is, by its content
// alone, whatever its name:
//   - control characters other than tab, line ends, form feed and the DOS
//     end-of-file mark: a record data file (binary counts and singles);
//   - a line opening with "!", "#" or "[" (a comment, the option line, a
//     keyword): Touchstone;
//   - a comma on the first line that holds anything: a text data file;
//   - five numbers or more on that line: Touchstone (a frequency and its
//     pairs); fewer: a text data file (its count, bias and points may stand
//     one to a line).
enum class DataFileKind { Text, Record, Touchstone };
DataFileKind recogniseDataFile(std::string_view bytes);

}  // namespace formats
