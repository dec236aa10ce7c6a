// Touchstone files: the two-port data that vendors' data sheets, network
// analysers and circuit simulators write. This header is the file as read
// and the reader: bytes in, points and noise parameters out, or an error
// that names the line and what is wrong there. Writing a data set as a
// Touchstone file: touchstone_write.h; taking a file read into a data set:
// touchstone_take.h.
//
// The reader's files: touchstone_lexing.* (lines, tokens and numbers, which
// the writer shares), touchstone_read.cpp (the keywords, the option line and
// the data); the algebra of the conversions to S at 50 ohms is
// twoport/renormalise.h's, worked in double precision.
//
// What is read (versions 1.0/1.1 and 2.0/2.1, two-port only):
//   - comments after "!" anywhere, blank lines, tabs, CR LF, LF or CR line
//     ends, a UTF-8 byte-order mark; keywords and options in any case;
//   - the option line "# <unit> <parameter> <format> R <ohms>", its fields
//     in any order, each missing one at its default (GHz S MA R 50), the
//     whole line optional; later option lines are ignored. "R r1 r2" gives
//     each port its own reference (version 1.1);
//   - units Hz, kHz, MHz, GHz; formats MA (magnitude, degrees), DB (20 log10
//     of the magnitude, degrees), RI (real, imaginary); S, Y and Z
//     parameters, all turned into S-parameters at 50 ohms, which the whole
//     design assumes;
//   - version 1: each frequency's nine numbers N11 N21 N12 N22 start a line
//     and may run on over the following lines; the first frequency that is
//     lower than the one before it (or equal to the last, on a row of five
//     numbers) starts the noise parameters;
//   - version 2: [Version] 2.0 or 2.1 first, then [Number of Ports] 2,
//     [Two-Port Data Order] 12_21 or 21_12, [Number of Frequencies],
//     [Number of Noise Frequencies], [Reference] (one resistance a port, on
//     one line or more), [Matrix Format] Full, Lower or Upper, an
//     information block, [Network Data], [Noise Data] and [End].
//
// The references of the two versions differ, and the conversions follow
// them:
//   version 1: S-parameters are referred to the option line's R; Y and Z
//     values are normalised to it (the file holds Z / R and Y R); the noise
//     resistance is normalised to it (the file holds Rn / R);
//   version 2: S-parameters are referred to [Reference], else to R; Y and Z
//     values are in siemens and ohms, whatever R says; the noise resistance
//     is in ohms.
// Noise parameters are always magnitude and degrees; the optimum source
// reflection is referred to port 1's reference.
//
// Angles: the data set holds radians made from degrees with the program's
// own factor (0.0174532), as every typed or .DAT angle is, so a file's
// angles show in the listing, the editor and the design as the file gives
// them. Values the file gives as magnitude and angle at 50 ohms are taken
// over as they stand, an angle of up to seven significant digits exactly as
// the .DAT reader takes it; every other value is worked out in double
// precision and rounded once to single.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/file_fault.h"
#include "records/records.h"
#include "twoport/parameters.h"

namespace formats {

using core::Single;
using records::FrequencyPoint;
using records::NoisePoint;

enum class NetworkParameter { S, Y, Z };
enum class PairFormat { MagnitudeAngle, DecibelAngle, RealImaginary };

// Port impedances that a file gives only in comments ("! Port Impedance"
// after each frequency, as a field solver writes data it has not
// renormalised): none, real ones the data was renormalised from, or
// complex ones the program does not renormalise from, the data taken as it
// stands.
enum class CommentImpedances { None, Renormalised, TakenAsTheyStand };

// How a file gave its data, for the summary after a read.
struct TouchstoneOrigin {
  int version = 1;            // 1 (1.0 or 1.1) or 2
  std::string versionText;    // "1.0", "1.1" (per-port R), "2.0", "2.1"
  std::string frequencyUnit;  // "Hz", "kHz", "MHz", "GHz"
  NetworkParameter parameter = NetworkParameter::S;
  PairFormat format = PairFormat::MagnitudeAngle;
  double referenceOhms[2] = {twoport::kReferenceOhms<double>, twoport::kReferenceOhms<double>};  // ports 1, 2
  // The file's S-parameters (or noise reflection) were referred to other
  // than 50 ohms and have been renormalised.
  bool renormalised = false;
  CommentImpedances commentImpedances = CommentImpedances::None;
  // The real parts of the comments' impedances, lowest and highest.
  double commentOhmsLowest = 0, commentOhmsHighest = 0;
  // Frequencies given again (or equal to the one before in single
  // precision), dropped: the first of each is kept.
  int repeatedFrequencies = 0;
  int repeatedNoiseFrequencies = 0;
  // A version 2 file without [Two-Port Data Order], read since N12 equals
  // N21 at every frequency.
  bool orderMissing = false;
};

// A file as read: every frequency (MHz, rising), S-parameters at 50 ohms in
// the data set's form, and the noise parameters by rising frequency.
struct TouchstoneFile {
  std::vector<FrequencyPoint> points;
  std::vector<NoisePoint> noise;
  TouchstoneOrigin origin;
};

using TouchstoneError = FileFault;

struct TouchstoneRead {
  std::optional<TouchstoneFile> file;
  TouchstoneError error;  // when there is no file
};

TouchstoneRead readTouchstone(std::string_view bytes);

// A file read for a person to choose from, as the data menu reads a
// network analyser's sweep of thousands of frequencies to keep 400: read
// in the same one pass as readTouchstone, every frequency and the noise
// parameters kept, but the values of a frequency worked out only when it
// is taken (points). The pass checks everything that could refuse the
// file, so a file readTouchstone refuses is refused here at the same line
// for the same reason, and the points taken are the bits readTouchstone
// gives. Where the values need more than a magnitude and an angle at 50
// ohms (Y or Z parameters, other references, a missing data order) they
// are all worked out in the pass and kept, as readTouchstone keeps them.
//
// The values are read again from the file's bytes when taken: those must
// stay as they are, where they are, while the sweep is used.
struct TouchstoneSweepRead;
class TouchstoneSweep {
 public:
  std::size_t size() const { return frequencies_.size(); }
  // Every frequency (MHz, rising).
  const std::vector<Single>& frequencies() const { return frequencies_; }
  const std::vector<NoisePoint>& noise() const { return noise_; }
  const TouchstoneOrigin& origin() const { return origin_; }
  // The points of those indexes (into frequencies(), each below size()).
  std::vector<FrequencyPoint> points(const std::vector<std::size_t>& chosen) const;

  // Where a frequency's numbers begin in the bytes read (after a
  // byte-order mark), and the count of the lines before it.
  struct Place {
    std::uint32_t offset;
    std::int32_t linesBefore;
  };
  // How a frequency's values are read, where they are read when taken.
  struct Layout {
    PairFormat format = PairFormat::MagnitudeAngle;
    std::size_t numbers = 9;                // a frequency and its pairs
    std::array<int, 4> pairOfSlot{};        // slots 11, 12, 21, 22
  };

 private:
  friend TouchstoneSweepRead sweepTouchstone(std::string_view bytes);
  std::vector<Single> frequencies_;
  std::vector<NoisePoint> noise_;
  TouchstoneOrigin origin_;
  // Either the points themselves, or where each stands in `bytes_`.
  std::vector<FrequencyPoint> held_;
  std::vector<Place> places_;
  Layout layout_;
  std::string_view bytes_;
};

struct TouchstoneSweepRead {
  std::optional<TouchstoneSweep> sweep;
  TouchstoneError error;  // when there is no sweep
};
TouchstoneSweepRead sweepTouchstone(std::string_view bytes);

// What the folder's listing shows of a file: its count of frequencies, the
// first and the last (MHz). The file is read in the same one pass as
// readTouchstone reads it, its keywords, options, layout, frequencies and
// the syntax of every number checked, but the frequencies are counted, not
// kept, and the values of the pairs and noise parameters are not worked
// out: a file refused only for such a value (beyond single precision, a
// negative noise resistance, a network with no S-parameters at 50 ohms) is
// refused when it is read.
struct TouchstoneSummary {
  std::size_t points = 0;
  Single first, last;
};
struct TouchstoneSummaryRead {
  std::optional<TouchstoneSummary> summary;
  TouchstoneError error;  // when there is no summary
};
TouchstoneSummaryRead summariseTouchstone(std::string_view bytes);

}  // namespace formats
