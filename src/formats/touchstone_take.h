// A Touchstone file read, taken into the data set: all of its points or a
// choice of them (a data set holds 400 at most), and its noise parameters.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "formats/touchstone.h"
#include "records/records.h"

namespace formats {

using records::DataSet;

// Thinning: the indexes (from 0) of `keep` of `count` points spread evenly,
// the first and the last included:
//     i_k = floor(k (count - 1) / (keep - 1) + 1/2),  k = 0 .. keep - 1
// All of them when count <= keep. Since the step (count - 1) / (keep - 1)
// is at least 1, no index repeats.
std::vector<std::size_t> evenlySpaced(std::size_t count, std::size_t keep);

// The indexes of the points whose frequency lies in lo..hi MHz (inclusive),
// an end typed as a list shows a frequency taking that frequency in
// (console::typedMatchesShown).
std::vector<std::size_t> inBand(const std::vector<Single>& frequencies, Single lo, Single hi);
// The noise parameters of the frequencies in lo..hi MHz, by the same rule.
std::vector<NoisePoint> noiseInBand(const std::vector<NoisePoint>& noise, Single lo, Single hi);

// The data set a read file gives: the points taken from it (rising, at
// most 400) in slots 1.., bias 0 V and 0 mA (Touchstone does not carry the
// bias), S-parameters, and the given noise table. Slots above the new count
// keep what they held, as after every read.
void takeTouchstone(const std::vector<FrequencyPoint>& points, std::vector<NoisePoint> noise, std::string fileName,
                    DataSet& data);

}  // namespace formats
