// The two .DAT forms of a data set, apart from the dialogue around them.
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
#include <string>
#include <string_view>

#include "records/records.h"

namespace formats {

using core::Single;
using records::DataSet;

inline constexpr std::size_t kRecordBytes = 126;
inline constexpr std::size_t kRecordFieldBytes = 14;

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

}  // namespace formats
