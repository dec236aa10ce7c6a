// A file read, taken into the data set: the choice of points and the
// records written; the rules are with the declarations.
#include "formats/touchstone_take.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "console/format.h"

namespace formats {

// For count 10 and keep 4 the step is 3 and (18k + 3) / 6 gives indexes 0, 3, 6 and 9.
std::vector<std::size_t> evenlySpaced(std::size_t count, std::size_t keep) {
  std::vector<std::size_t> out;
  // Returns 0 .. min(count, keep) - 1 here, so keep 0 gives none, keep 1 gives index 0 only, and
  // count 3 with keep 5 gives 0, 1, 2. This branch also keeps keep - 1 in the divisor below from
  // being zero.
  if (count <= keep || keep < 2) {
    for (std::size_t i = 0; i < std::min(count, keep); ++i) out.push_back(i);
    return out;
  }
  // floor(k (count - 1) / (keep - 1) + 1/2) in whole numbers.
  for (std::size_t k = 0; k < keep; ++k) out.push_back((2 * k * (count - 1) + (keep - 1)) / (2 * (keep - 1)));
  return out;
}

namespace {

// Each end is inclusive. A frequency just outside an end still counts when
// console::typedMatchesShown holds for that end and the frequency.
bool withinBand(Single f, Single lo, Single hi) {
  return (f >= lo || console::typedMatchesShown(lo, f)) && (f <= hi || console::typedMatchesShown(hi, f));
}

}  // namespace

std::vector<std::size_t> inBand(const std::vector<Single>& frequencies, Single lo, Single hi) {
  std::vector<std::size_t> out;
  for (std::size_t i = 0; i < frequencies.size(); ++i) {
    if (withinBand(frequencies[i], lo, hi)) out.push_back(i);
  }
  return out;
}

std::vector<NoisePoint> noiseInBand(const std::vector<NoisePoint>& noise, Single lo, Single hi) {
  std::vector<NoisePoint> out;
  std::copy_if(noise.begin(), noise.end(), std::back_inserter(out),
               [&](const NoisePoint& n) { return withinBand(n.frequency, lo, hi); });
  return out;
}

void takeTouchstone(const std::vector<FrequencyPoint>& points, std::vector<NoisePoint> noise, std::string fileName,
                    DataSet& data) {
  // Points past DataSet::kCapacity are dropped. The taken points fill slots 1 .. n and slot 0 is
  // not written.
  const std::size_t n = std::min<std::size_t>(points.size(), DataSet::kCapacity);
  for (std::size_t k = 0; k < n; ++k) data.points[k + 1] = points[k];
  data.pointCount = Single(static_cast<int>(n));
  data.biasVoltage = 0;
  data.biasCurrent = 0;
  data.fileName = std::move(fileName);
  data.noise = std::move(noise);
  // additions is cleared because the values are now the read file's alone.
  data.holds = records::SlotContent::S;
  data.additions.clear();
}

}  // namespace formats
