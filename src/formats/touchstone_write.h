// A data set written as a Touchstone file, which every simulator and
// network analyser reads, and what stops it being written.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "formats/file_name.h"
#include "records/records.h"

namespace formats {

using records::DataSet;

// Why the data set cannot be written as a Touchstone file, if it cannot:
// its slots hold Y, Z or ABCD values (or a conversion left them mixed), or
// two of its points have the same frequency. Points out of frequency order
// are written in order.
std::optional<std::string> touchstoneWriteRefusal(const DataSet& data);

// The data set as a Touchstone 1.1 file in "# MHz S MA R 50": a comment
// header (the program, the date and time given, the bias point, the source
// file, what has been added around the device), one line per frequency by rising frequency in the order
// f S11 S21 S12 S22, then the noise parameters. Every number has the fewest
// digits that read back to the same single, bit for bit. Lines end in CR LF.
std::string touchstoneFileBytes(const DataSet& data, std::string_view date, std::string_view time);

// The name a typed answer gives the file (formats/file_name.h): .s2p
// added where it has no extension; .s2p and .ts taken, the extensions the
// list of Touchstone files shows.
using TouchstoneFileName = TypedFileName;
TouchstoneFileName touchstoneFileName(std::string_view typed);

// Whether the noise parameters go into that file: version 1 tells their
// rows from the network data only by the frequency going back (or staying
// at the last one), so the first of them may not lie above the data set's
// highest frequency. False for a data set without noise parameters.
bool touchstoneNoiseFits(const DataSet& data);

}  // namespace formats
