// The properties both data file readers keep, whatever the file holds:
//
// - a read that fails fails with one of the classic reader's errors and
//   leaves the data set in memory as it was, to the bit;
// - a read that succeeds replaces the count, the bias point and points 1 to
//   the count; every other slot, the file name and the noise parameters are
//   as they were;
// - a data set that was read is saved (the text data file) and read back as
//   the same data set, to the seven digits the text file keeps.
#pragma once

#include <algorithm>
#include <cstring>
#include <string_view>

#include "core/failure.h"
#include "formats/dat_files.h"
#include "fuzz_support.h"

namespace fuzz {

using records::DataSet;
using records::FrequencyPoint;
using core::Single;

// A data set in memory before the read, every value distinct.
inline const DataSet& inMemory() {
  static const DataSet before = [] {
    DataSet d;
    d.pointCount = 5;
    d.biasVoltage = 9;
    d.biasCurrent = 99;
    d.fileName = "BEFORE.DAT";
    d.noise.push_back({1000, 1.5f, 0.5f, 1, 20});
    d.holds = records::SlotContent::Y;
    for (int k = 0; k <= DataSet::kCapacity; ++k) {
      const float f = static_cast<float>(k);
      d.points[static_cast<std::size_t>(k)] = {Single(10000 + f),  Single(0.5f), Single(0.001f * f),
                                               Single(0.05f),      Single(-f),   Single(4),
                                               Single(0.002f * f), Single(0.6f), Single(-0.003f * f)};
    }
    return d;
  }();
  return before;
}

inline bool sameBits(const FrequencyPoint& a, const FrequencyPoint& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

inline bool sameBits(Single a, Single b) { return std::memcmp(&a, &b, sizeof a) == 0; }

inline bool sameBits(const DataSet& a, const DataSet& b) {
  if (!sameBits(a.pointCount, b.pointCount) || !sameBits(a.biasVoltage, b.biasVoltage) ||
      !sameBits(a.biasCurrent, b.biasCurrent) || a.fileName != b.fileName || a.holds != b.holds ||
      a.noise.size() != b.noise.size())
    return false;
  for (std::size_t k = 0; k < a.points.size(); ++k)
    if (!sameBits(a.points[k], b.points[k])) return false;
  return true;
}

// Points 1 to the count, as the readers and the listing walk them.
inline int pointsUsed(const DataSet& d) {
  int n = 0;
  while (n < DataSet::kCapacity && Single(n + 1) <= d.pointCount) ++n;
  return n;
}

inline void checkFailedRead(const core::RuntimeFailure& failure, const DataSet& before, const DataSet& after) {
  using core::FailureKind;
  FUZZ_CHECK(failure.kind() == FailureKind::InputPastEnd || failure.kind() == FailureKind::SubscriptOutOfRange ||
             failure.kind() == FailureKind::Overflow);
  FUZZ_CHECK(sameBits(before, after));
}

inline void checkReadKeepsTheRest(const DataSet& before, const DataSet& after) {
  FUZZ_CHECK(after.fileName == before.fileName && after.holds == before.holds &&
             after.noise.size() == before.noise.size());
  FUZZ_CHECK(sameBits(after.points[0], before.points[0]));
  const int used = after.pointCount == Single(0) ? 0 : pointsUsed(after);
  for (int k = used + 1; k <= DataSet::kCapacity; ++k)
    FUZZ_CHECK(sameBits(after.points[static_cast<std::size_t>(k)], before.points[static_cast<std::size_t>(k)]));
}

inline bool sameToSevenDigits(const FrequencyPoint& a, const FrequencyPoint& b) {
  return sameToSevenDigits(a.frequency, b.frequency) && sameToSevenDigits(a.s11Mag, b.s11Mag) &&
         sameToSevenDigits(a.s11Ang, b.s11Ang) && sameToSevenDigits(a.s12Mag, b.s12Mag) &&
         sameToSevenDigits(a.s12Ang, b.s12Ang) && sameToSevenDigits(a.s21Mag, b.s21Mag) &&
         sameToSevenDigits(a.s21Ang, b.s21Ang) && sameToSevenDigits(a.s22Mag, b.s22Mag) &&
         sameToSevenDigits(a.s22Ang, b.s22Ang);
}

// Saving ("s") refuses a data set with a count of 0 or less; any other is
// written and must read back as itself.
inline void checkSavedAndReadBack(const DataSet& read) {
  if (!read.loaded()) return;
  const std::string saved = formats::textDataFileBytes(read);
  DataSet again = inMemory();
  formats::readTextDataInto(saved, again);
  FUZZ_CHECK(sameToSevenDigits(again.pointCount, read.pointCount));
  FUZZ_CHECK(sameToSevenDigits(again.biasVoltage, read.biasVoltage));
  FUZZ_CHECK(sameToSevenDigits(again.biasCurrent, read.biasCurrent));
  // A count just below a whole number (2.9999998) is written as that number
  // (3), as seven digits hold it; the points both read agree.
  const int both = std::min(pointsUsed(again), pointsUsed(read));
  for (int k = 1; k <= both; ++k)
    FUZZ_CHECK(sameToSevenDigits(again.points[static_cast<std::size_t>(k)], read.points[static_cast<std::size_t>(k)]));
}

// One input through a reader: a failed read keeps everything, a read that
// succeeds keeps the rest and is saved and read back as itself.
inline void checkReader(void (*reader)(std::string_view, DataSet&), std::string_view bytes) {
  const DataSet& before = inMemory();
  DataSet read = before;
  try {
    reader(bytes, read);
  } catch (const core::RuntimeFailure& failure) {
    checkFailedRead(failure, before, read);
    return;
  }
  checkReadKeepsTheRest(before, read);
  checkSavedAndReadBack(read);
}

}  // namespace fuzz
