// The two file forms of a data set, apart from the dialogue around them.
//
// Text data file (.DAT), written by saving and read by "gg"; lines end in
// CR LF and every number is written by the number-to-text rule (free format
// without the trailing space):
//     count, V, Iq(mA)
//     then per point: frequency(MHz) / S11 mag,deg / S12 mag,deg / S21 mag,deg / S22 mag,deg
// On reading, commas and line ends both separate fields, so all numbers on
// one line read the same as the laid-out form.
//
// Record data file (read only): records of 126 bytes, each nine 14-byte
// fields holding one little-endian value at their start. Record 1: the count
// as a 16-bit integer at byte 0, V at 14 and Iq at 28 as singles. Record k+1:
// point k, frequency at 0, then S11 mag/deg at 14/28, S12 at 42/56, S21 at
// 70/84, S22 at 98/112.
//
// Both readers fill a data set given by the caller field by field, in file
// order, and throw RuntimeFailure where the classic reader stopped: an index
// beyond 400 ("Subscript out of range"), a file that ends early ("Input past
// end of file"). A read that fails leaves the data set as it was.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "shell/state.h"

namespace program {

inline constexpr std::size_t kRecordBytes = 126;
inline constexpr std::size_t kRecordFieldBytes = 14;

// The name a save answer gives: the first 8 characters and ".DAT". No name
// (nullopt) when the answer ends in a three-letter extension, which the user
// is asked to leave off (an answer shorter than four characters is tested on
// its first character), or when those 8 characters are empty or blank.
std::optional<std::string> saveFileName(std::string_view answer);

// The whole text data file: line 1 and the five lines of each point, for
// points 1 to the count rounded to a whole number.
std::string textDataFileBytes(const DataSet& data);

// Reads the count and the bias point; when the count is not 0, reads points
// 1, 2, ... while their number is at most the count, converting angles to
// radians.
void readTextDataInto(std::string_view bytes, DataSet& data);

// The same for a record data file. A file too short to hold record 1 reads
// as a count of 0, as reading past the end of a record file gave zeros; a
// point record the file does not hold is "Input past end of file"; a value
// that is not a finite number is "Overflow".
void readRecordDataInto(std::string_view bytes, DataSet& data);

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

}  // namespace program
