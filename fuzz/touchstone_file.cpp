// The Touchstone reader, fed any bytes as the file. Whatever it is given:
//
// - it reads the file or refuses it with a reason (and the line, where a
//   line is to blame), never both and never neither;
// - what it reads is usable: frequencies rising, every number finite, the
//   noise frequencies rising too;
// - taken into a data set, the file's points fill slots 1 to the count (at
//   most 400 of them, the first and the last among them) and every other
//   slot keeps what it held;
// - that data set, written as a Touchstone file, reads back to the same
//   values, bit for bit, and with the same noise parameters where they fit;
// - every line read the general way gives the same file, or the same
//   refusal, as the quick walk of a sweep's lines;
// - read as a sweep (the values left in the file until taken), it is
//   refused where the whole read is, for the same reason at the same line,
//   and the points taken are the whole read's, bit for bit;
// - the folder's listing gives the whole read's count, first and last
//   frequency, and refuses nothing the whole read reads.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "data_set_checks.h"
#include "formats/touchstone.h"
#include "formats/touchstone_lexing.h"
#include "formats/touchstone_take.h"
#include "formats/touchstone_write.h"

namespace {

using records::NoisePoint;

bool finite(core::Single s) { return std::isfinite(s.value()); }


bool finitePoint(const fuzz::FrequencyPoint& p) {
  return finite(p.frequency) && finite(p.s11Mag) && finite(p.s11Ang) && finite(p.s12Mag) && finite(p.s12Ang) &&
         finite(p.s21Mag) && finite(p.s21Ang) && finite(p.s22Mag) && finite(p.s22Ang);
}

bool finiteNoise(const NoisePoint& n) {
  return finite(n.frequency) && finite(n.fminDb) && finite(n.gammaOptMag) && finite(n.gammaOptAng) &&
         finite(n.rnOhms);
}

bool sameNoise(const NoisePoint& a, const NoisePoint& b) {
  return fuzz::sameBits(a.frequency, b.frequency) && fuzz::sameBits(a.fminDb, b.fminDb) &&
         fuzz::sameBits(a.gammaOptMag, b.gammaOptMag) && fuzz::sameBits(a.gammaOptAng, b.gammaOptAng) &&
         fuzz::sameBits(a.rnOhms, b.rnOhms);
}

bool sameNoise(const std::vector<NoisePoint>& a, const std::vector<NoisePoint>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (!sameNoise(a[i], b[i])) return false;
  }
  return true;
}

bool sameOrigin(const formats::TouchstoneOrigin& a, const formats::TouchstoneOrigin& b) {
  return a.version == b.version && a.versionText == b.versionText && a.frequencyUnit == b.frequencyUnit &&
         a.parameter == b.parameter && a.format == b.format && a.referenceOhms[0] == b.referenceOhms[0] &&
         a.referenceOhms[1] == b.referenceOhms[1] && a.renormalised == b.renormalised &&
         a.commentImpedances == b.commentImpedances && a.commentOhmsLowest == b.commentOhmsLowest &&
         a.commentOhmsHighest == b.commentOhmsHighest && a.repeatedFrequencies == b.repeatedFrequencies &&
         a.repeatedNoiseFrequencies == b.repeatedNoiseFrequencies && a.orderMissing == b.orderMissing;
}

// The same refusal, or the same file.
void sameRead(const formats::TouchstoneRead& a, const formats::TouchstoneRead& b) {
  FUZZ_CHECK(a.file.has_value() == b.file.has_value());
  if (!a.file) {
    FUZZ_CHECK(a.error.line == b.error.line && a.error.reason == b.error.reason);
    return;
  }
  FUZZ_CHECK(a.file->points.size() == b.file->points.size());
  for (std::size_t i = 0; i < a.file->points.size(); ++i) FUZZ_CHECK(fuzz::sameBits(a.file->points[i], b.file->points[i]));
  FUZZ_CHECK(sameNoise(a.file->noise, b.file->noise));
  FUZZ_CHECK(sameOrigin(a.file->origin, b.file->origin));
}

// The sweep and the listing beside the whole read.
void sweepAndListingAgree(std::string_view bytes, const formats::TouchstoneRead& read) {
  const formats::TouchstoneSweepRead sweep = formats::sweepTouchstone(bytes);
  FUZZ_CHECK(sweep.sweep.has_value() == read.file.has_value());
  const formats::TouchstoneSummaryRead listed = formats::summariseTouchstone(bytes);
  if (!read.file) {
    FUZZ_CHECK(sweep.error.line == read.error.line && sweep.error.reason == read.error.reason);
    return;
  }
  const auto& file = *read.file;
  const formats::TouchstoneSweep& s = *sweep.sweep;
  FUZZ_CHECK(s.size() == file.points.size());
  std::vector<std::size_t> all(s.size());
  for (std::size_t i = 0; i < all.size(); ++i) all[i] = i;
  const auto points = s.points(all);
  for (std::size_t i = 0; i < all.size(); ++i) {
    FUZZ_CHECK(fuzz::sameBits(points[i], file.points[i]));
    FUZZ_CHECK(fuzz::sameBits(s.frequencies()[i], file.points[i].frequency));
  }
  FUZZ_CHECK(sameNoise(s.noise(), file.noise));
  FUZZ_CHECK(sameOrigin(s.origin(), file.origin));
  FUZZ_CHECK(listed.summary.has_value());
  FUZZ_CHECK(listed.summary->points == file.points.size());
  FUZZ_CHECK(fuzz::sameBits(listed.summary->first, file.points.front().frequency));
  FUZZ_CHECK(fuzz::sameBits(listed.summary->last, file.points.back().frequency));
}

std::size_t lineCount(std::string_view bytes) {
  return static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n') +
                                  std::count(bytes.begin(), bytes.end(), '\r')) + 1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes = fuzz::bytesOf(data, size);
  const formats::TouchstoneRead read = formats::readTouchstone(bytes);
  sameRead(read, formats::lexing::readTouchstoneLineByLine(bytes));
  sweepAndListingAgree(bytes, read);
  if (!read.file) {
    FUZZ_CHECK(!read.error.reason.empty());
    FUZZ_CHECK(read.error.line >= 0 && static_cast<std::size_t>(read.error.line) <= lineCount(bytes));
    FUZZ_CHECK(!formats::describe(read.error).empty());
    return 0;
  }
  const formats::TouchstoneFile& file = *read.file;
  FUZZ_CHECK(!file.points.empty());
  for (std::size_t i = 0; i < file.points.size(); ++i) {
    FUZZ_CHECK(finitePoint(file.points[i]));
    if (i > 0) FUZZ_CHECK(file.points[i - 1].frequency < file.points[i].frequency);
  }
  for (std::size_t i = 0; i < file.noise.size(); ++i) {
    FUZZ_CHECK(finiteNoise(file.noise[i]));
    if (i > 0) FUZZ_CHECK(file.noise[i - 1].frequency < file.noise[i].frequency);
  }

  // Into a data set that held something else.
  const fuzz::DataSet& before = fuzz::inMemory();
  fuzz::DataSet taken = before;
  const auto chosen = formats::evenlySpaced(file.points.size(), fuzz::DataSet::kCapacity);
  FUZZ_CHECK(!chosen.empty() && chosen.front() == 0 && chosen.back() == file.points.size() - 1);
  std::vector<fuzz::FrequencyPoint> points;
  for (const std::size_t i : chosen) points.push_back(file.points[i]);
  formats::takeTouchstone(points, file.noise, "FUZZ.s2p", taken);
  const int count = fuzz::pointsUsed(taken);
  FUZZ_CHECK(static_cast<std::size_t>(count) == chosen.size());
  FUZZ_CHECK(taken.holds == records::SlotContent::S);
  FUZZ_CHECK(fuzz::sameBits(taken.points[0], before.points[0]));
  for (int k = 1; k <= count; ++k)
    FUZZ_CHECK(fuzz::sameBits(taken.points[static_cast<std::size_t>(k)], file.points[chosen[static_cast<std::size_t>(k - 1)]]));
  for (std::size_t k = static_cast<std::size_t>(count) + 1; k < taken.points.size(); ++k)
    FUZZ_CHECK(fuzz::sameBits(taken.points[k], before.points[k]));

  // Written and read back.
  if (formats::touchstoneWriteRefusal(taken)) return 0;
  const formats::TouchstoneRead again = formats::readTouchstone(formats::touchstoneFileBytes(taken, "", ""));
  FUZZ_CHECK(again.file.has_value());
  FUZZ_CHECK(again.file->points.size() == static_cast<std::size_t>(count));
  for (int k = 1; k <= count; ++k)
    FUZZ_CHECK(fuzz::sameBits(again.file->points[static_cast<std::size_t>(k - 1)], taken.points[static_cast<std::size_t>(k)]));
  if (formats::touchstoneNoiseFits(taken)) {
    FUZZ_CHECK(again.file->noise.size() == taken.noise.size());
    for (std::size_t i = 0; i < taken.noise.size(); ++i) FUZZ_CHECK(sameNoise(again.file->noise[i], taken.noise[i]));
  } else {
    FUZZ_CHECK(again.file->noise.empty());
  }
  return 0;
}
