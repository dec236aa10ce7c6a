// Touchstone files: small hand-written files of every dialect, read and
// compared with values worked out by hand; the failures, each with its line;
// the file written from a data set, and read back bit for bit; thinning and
// the recognition of the three data file forms.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <csignal>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "core/polar.h"
#include "datafile/cut_short.h"
#include "datafile/start_file.h"
#include "formats/dat_files.h"
#include "formats/recognise.h"
#include "formats/touchstone.h"
#include "formats/touchstone_lexing.h"
#include "formats/touchstone_take.h"
#include "formats/touchstone_write.h"
#include "pc/disk.h"

using core::Single;
using records::DataSet;
using records::FrequencyPoint;
using records::NoisePoint;
using records::SlotContent;

namespace {

// The program turns degrees into radians with its own factor, 0.0174532.
const double kFactor = static_cast<double>(core::kDegToRad.value());

// Divides by the program's own factor rather than pi / 180, so an angle that was turned to radians
// by multiplying with kDegToRad comes back as the typed degrees, give or take one rounding of the
// single.
double degreesOf(Single rad) { return static_cast<double>(rad.value()) / kFactor; }

// The difference of two angles in degrees, taken round the circle.
double angleApart(double a, double b) {
  // The absolute difference is folded into 0 to 360, and the shorter way round is taken: 179 and
  // -179 give d = 358, so the result is 2 degrees. A reader that gives -180 for an expected 180
  // therefore passes.
  const double d = std::fmod(std::fabs(a - b), 360.0);
  return std::min(d, 360.0 - d);
}

// One frequency as a data sheet states it: MHz, then magnitude and angle
// (degrees) of S11, S12, S21, S22.
struct Expected {
  // The frequency in MHz, which is the unit the reader stores whatever unit the file's option line
  // named.
  double mhz;
  // In sheet order S11, S12, S21, S22, each as magnitude then degrees. A version 1 file lists S21
  // before S12, so the cases below swap those two pairs from the order of the file's columns.
  double s11m, s11d, s12m, s12d, s21m, s21d, s22m, s22d;
};

// Compares one point read from a file with the hand-worked values: the frequency to a relative
// 1e-7, each magnitude to 2e-6 (relative above 1, absolute below), and each angle to 2e-4 degrees
// measured round the circle.
void expectPoint(const FrequencyPoint& p, const Expected& e, const std::string& what) {
  EXPECT_NEAR(p.frequency.value(), e.mhz, e.mhz * 1e-7) << what;
  // Pairs each slot's stored singles with the expected figures, so the four S-parameters are
  // checked by one loop and a failure names its slot.
  const struct {
    const char* name;
    Single mag, ang;
    double m, d;
  } slots[] = {{"S11", p.s11Mag, p.s11Ang, e.s11m, e.s11d},
               {"S12", p.s12Mag, p.s12Ang, e.s12m, e.s12d},
               {"S21", p.s21Mag, p.s21Ang, e.s21m, e.s21d},
               {"S22", p.s22Mag, p.s22Ang, e.s22m, e.s22d}};
  for (const auto& s : slots) {
    // The tolerance grows with magnitudes above 1 because a single's spacing grows with its size.
    // For 19.5 it allows 3.9e-5; for 0.021 it stays an absolute 2e-6.
    EXPECT_NEAR(s.mag.value(), s.m, 2e-6 * std::max(1.0, s.m)) << what << " " << s.name << " magnitude";
    // The angle of a magnitude of nothing is no angle at all.
    if (s.m > 1e-6) {
      // Measured round the circle, so the shunt case's S11 of 180 degrees passes whether the
      // reader gives +pi or -pi.
      EXPECT_LT(angleApart(degreesOf(s.ang), s.d), 2e-4) << what << " " << s.name << " angle";
    }
  }
}

// Two shunt-resistor and series-resistor two-ports solved by hand, at 50 ohms:
//   50 ohms across the line:  S11 = S22 = -Z0 / (2R + Z0) = -1/3,
//                             S21 = S12 = 2R / (2R + Z0) = 2/3;
//   50 ohms in series:        S11 = S22 = R / (R + 2 Z0) = 1/3,
//                             S21 = S12 = 2 Z0 / (R + 2 Z0) = 2/3.
constexpr Expected kShunt50{100, 1.0 / 3, 180, 2.0 / 3, 0, 2.0 / 3, 0, 1.0 / 3, 180};
// Both two-ports are stated at 100 MHz in the Expected order; the shunt's 180-degree S11 and S22
// stand for the negative value -1/3.
constexpr Expected kSeries50{100, 1.0 / 3, 0, 2.0 / 3, 0, 2.0 / 3, 0, 1.0 / 3, 0};
// A through line is the same at every reference.
constexpr Expected kThrough{1000, 0, 0, 1, 0, 1, 0, 0, 0};

// One file's text and what reading it must give: the points in file order, the version text
// recorded in the origin, and whether the reader had to move the data to a 50-ohm reference.
struct ReadCase {
  const char* what;
  const char* file;
  std::vector<Expected> points;
  const char* version;
  // False by default, so only the cases with a reference other than 50 ohms need to set it.
  bool renormalised = false;
};

// --------------------------------------------------------------- dialects

TEST(TouchstoneRead, EveryDialectGivesTheHandWorkedValues) {
  // Each case is a whole file as text. Option lines, units, formats and version 2 keywords vary,
  // and the expected values are those of a data sheet in MHz and degrees.
  const ReadCase cases[] = {
      {"version 1, GHz S MA R 50, N11 N21 N12 N22",
       "! a bipolar\n# GHz S MA R 50\n0.1 0.62 -52 19.5 151 0.021 74 0.86 -17\n2 0.36 -178 2.45 68 0.135 51 0.41 -36\n",
       {{100, 0.62, -52, 0.021, 74, 19.5, 151, 0.86, -17}, {2000, 0.36, -178, 0.135, 51, 2.45, 68, 0.41, -36}},
       "1.0"},
      {"options in any order and case",
       "# ma R 50 s mhz\n1000 0.5 -60 4 100 0.05 40 0.6 -30\n",
       {{1000, 0.5, -60, 0.05, 40, 4, 100, 0.6, -30}},
       "1.0"},
      {"no option line: GHz S MA R 50",
       "1 0.5 -60 4 100 0.05 40 0.6 -30\n",
       {{1000, 0.5, -60, 0.05, 40, 4, 100, 0.6, -30}},
       "1.0"},
      {"an option line of the unit alone, a later one ignored",
       "#MHz\n100 0.5 -60 4 100 0.05 40 0.6 -30\n# GHz Y RI R 1\n200 0.5 -60 4 100 0.05 40 0.6 -30\n",
       {{100, 0.5, -60, 0.05, 40, 4, 100, 0.6, -30}, {200, 0.5, -60, 0.05, 40, 4, 100, 0.6, -30}},
       "1.0"},
      {"Hz", "# Hz\n1E9 0.5 -60 4 100 0.05 40 0.6 -30\n", {{1000, 0.5, -60, 0.05, 40, 4, 100, 0.6, -30}}, "1.0"},
      {"kHz", "# KHZ\n2.5e6 0.5 -60 4 100 0.05 40 0.6 -30\n", {{2500, 0.5, -60, 0.05, 40, 4, 100, 0.6, -30}}, "1.0"},
      // 20 log10 of 0.1, 10, 0.01 and 1.
      {"DB", "# MHz S DB\n100 -20 30 20 90 -40 45 0 -90\n", {{100, 0.1, 30, 0.01, 45, 10, 90, 1, -90}}, "1.0"},
      // 0.3 + j0.4 is 0.5 at atan(4/3) = 53.130102 degrees.
      {"RI", "# MHz S RI\n100 0.3 0.4 -1 0 0 -2 0 0\n", {{100, 0.5, 53.130102, 2, -90, 1, 180, 0, 0}}, "1.0"},
      {"a negative magnitude turns the angle by 180 degrees",
       "# MHz S MA\n100 -0.5 30 1 0 1 0 0.5 0\n",
       {{100, 0.5, -150, 1, 0, 1, 0, 0.5, 0}},
       "1.0"},
      {"comments, blanks, tabs, CR LF, a byte-order mark, numbers over three lines",
       "\xEF\xBB\xBF! made up\r\n\r\n#\tMHz\tS MA R 50 ! options\r\n  100\t0.5 -60 ! S11\r\n\t4 100\r\n"
       "0.05 40 0.6 -30\r\n\r\n",
       {{100, 0.5, -60, 0.05, 40, 4, 100, 0.6, -30}},
       "1.0"},
      {"CR alone ends a line too",
       "# MHz\r100 0.5 -60 4 100 0.05 40 0.6 -30\r200 0.4 -70 3 90 0.06 35 0.5 -40\r",
       {{100, 0.5, -60, 0.05, 40, 4, 100, 0.6, -30}, {200, 0.4, -70, 0.06, 35, 3, 90, 0.5, -40}},
       "1.0"},
      // 75 ohms on port 1, nothing else: S11 = (75 - 50) / (75 + 50) = 0.2.
      {"R 75 renormalised to 50",
       "# MHz S MA R 75\n100 0 0 0 0 0 0 0 0\n",
       {{100, 0.2, 0, 0, 0, 0, 0, 0.2, 0}},
       "1.0",
       true},
      // A through line between 50 and 25 ohms: S11 = (25 - 50) / 75 = -1/3,
      // S22 = 1/3, S21 = S12 = 2 sqrt(50 x 25) / 75 = 0.9428090.
      {"version 1.1: R per port",
       "# MHz S MA R 50 25\n1000 0.3333333333 180 0.9428090416 0 0.9428090416 0 0.3333333333 0\n",
       {kThrough},
       "1.1",
       true},
      {"version 1 Z normalised to R 50", "# MHz Z MA R 50\n100 1 0 1 0 1 0 1 0\n", {kShunt50}, "1.0"},
      {"version 1 Z normalised to R 100 (50 ohms is 0.5)",
       "# MHz Z RI R 100\n100 0.5 0 0.5 0 0.5 0 0.5 0\n",
       {kShunt50},
       "1.0"},
      {"version 1 Y normalised to R 50", "# MHz Y MA R 50\n100 1 0 1 180 1 180 1 0\n", {kSeries50}, "1.0"},
      {"version 1 Y normalised to R 25 (0.02 S is 0.5)",
       "# MHz Y RI R 25\n100 0.5 0 -0.5 0 -0.5 0 0.5 0\n",
       {kSeries50},
       "1.0"},
      {"version 2 Z in ohms, whatever R and [Reference] say",
       "[Version] 2.0\n# MHz Z RI R 75\n[Number of Ports] 2\n[Two-Port Data Order] 12_21\n"
       "[Number of Frequencies] 1\n[Reference] 75 75\n[Network Data]\n100 50 0 50 0 50 0 50 0\n[End]\n",
       {kShunt50},
       "2.0"},
      {"version 2 Y in siemens",
       "[Version] 2.0\n# MHz Y RI\n[Number of Ports] 2\n[Two-Port Data Order] 21_12\n[Number of Frequencies] 1\n"
       "[Network Data]\n100 0.02 0 -0.02 0 -0.02 0 0.02 0\n[End]\n",
       {kSeries50},
       "2.0"},
      {"version 2, 12_21: N11 N12 N21 N22",
       "[Version] 2.0\n# MHz S MA R 50\n[Number of Ports] 2\n[Two-Port Data Order] 12_21\n"
       "[Number of Frequencies] 1\n[Network Data]\n100 0.5 -60 0.05 40 4 100 0.6 -30\n[End]\n",
       {{100, 0.5, -60, 0.05, 40, 4, 100, 0.6, -30}},
       "2.0"},
      {"version 2.1, 21_12: N11 N21 N12 N22, keywords in any case, an information block",
       "! a FET\n[version] 2.1\n# mhz s ma r 50\n[NUMBER OF PORTS] 2\n[Begin Information]\n[Manufacturer] X\n"
       "[End Information]\n[two-port data order] 21_12\n[Number of Frequencies] 1\n[Network Data]\n"
       "100 0.5 -60 4 100 0.05 40 0.6 -30\n[END]\n",
       {{100, 0.5, -60, 0.05, 40, 4, 100, 0.6, -30}},
       "2.1"},
      {"version 2 [Reference] per port, on the lines after the keyword",
       "[Version] 2.0\n# MHz S MA\n[Number of Ports] 2\n[Two-Port Data Order] 12_21\n[Number of Frequencies] 1\n"
       "[Reference]\n50\n25\n[Network Data]\n1000 0.3333333333 180 0.9428090416 0 0.9428090416 0 0.3333333333 0\n"
       "[End]\n",
       {kThrough},
       "2.0",
       true},
      {"version 2 [Matrix Format] Lower: N11 N21 N22",
       "[Version] 2.0\n# MHz S MA\n[Number of Ports] 2\n[Two-Port Data Order] 12_21\n[Number of Frequencies] 1\n"
       "[Matrix Format] Lower\n[Network Data]\n100 0.5 -60 0.9 10 0.6 -30\n[End]\n",
       {{100, 0.5, -60, 0.9, 10, 0.9, 10, 0.6, -30}},
       "2.0"},
      {"version 2 [Matrix Format] Upper: N11 N12 N22",
       "[Version] 2.0\n# MHz S MA\n[Number of Ports] 2\n[Matrix Format] upper\n[Number of Frequencies] 1\n"
       "[Network Data]\n100 0.5 -60 0.9 10 0.6 -30\n",
       {{100, 0.5, -60, 0.9, 10, 0.9, 10, 0.6, -30}},
       "2.0"},
  };
  // SCOPED_TRACE labels every failure inside the loop with the case's description, because the
  // points themselves carry no name.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The result holds either a file or an error; describe turns the error into its message with
    // the line number, and that message is what is shown when the read fails.
    const auto read = formats::readTouchstone(c.file);
    ASSERT_TRUE(read.file) << formats::describe(read.error);
    // An ASSERT here ends the test before the loop below could index past the points that were
    // actually read.
    ASSERT_EQ(read.file->points.size(), c.points.size());
    for (std::size_t i = 0; i < c.points.size(); ++i) expectPoint(read.file->points[i], c.points[i], c.what);
    // A version 1 file with two resistances after R is reported as "1.1" although it has no
    // [Version] line; files with [Version] report the text that followed it.
    EXPECT_EQ(read.file->origin.versionText, c.version);
    // True exactly where a reference other than 50 ohms, given either per file or per port, made
    // the reader convert the data.
    EXPECT_EQ(read.file->origin.renormalised, c.renormalised);
  }
}

// At a reference of 50 ohms in MA form no conversion is needed, so the test compares with
// EXPECT_EQ rather than with a tolerance.
TEST(TouchstoneRead, MagnitudesAndAnglesAt50OhmsAreTakenAsWritten) {
  // A frequency of 1000.5 MHz checks that the fraction survives the reading.
  const auto read = formats::readTouchstone("# MHz S MA R 50\n1000.5 0.62 -52.5 19.5 151 0.021 74 0.86 -17\n");
  ASSERT_TRUE(read.file);
  const FrequencyPoint& p = read.file->points[0];
  // The singles of the decimals, and the angles as a typed angle becomes
  // radians: the single times 0.0174532, rounded once.
  EXPECT_EQ(p.frequency, Single(1000.5f));
  EXPECT_EQ(p.s11Mag, Single(0.62f));
  // The expected angle is the single -52.5 multiplied by the program's factor, which is the same
  // product the program makes when an angle is typed in. A reader that multiplied in double would
  // differ from this in some cases.
  EXPECT_EQ(p.s11Ang, Single(-52.5f) * core::kDegToRad);
  EXPECT_EQ(p.s21Mag, Single(19.5f));
  EXPECT_EQ(p.s21Ang, Single(151) * core::kDegToRad);
  EXPECT_EQ(p.s12Mag, Single(0.021f));
  EXPECT_EQ(p.s22Ang, Single(-17) * core::kDegToRad);
  // The origin keeps the option line's choices as they were read, so later code can report what
  // the file held.
  const auto& o = read.file->origin;
  EXPECT_EQ(o.frequencyUnit, "MHz");
  EXPECT_EQ(o.parameter, formats::NetworkParameter::S);
  EXPECT_EQ(o.format, formats::PairFormat::MagnitudeAngle);
}

// Two forms of the same two frequencies must give identical bits in every field, so that a device
// behaves the same whichever form it was loaded from.
TEST(TouchstoneRead, ADeviceReadsTheSameFromATouchstoneAndATextDataFile) {
  const auto read = formats::readTouchstone(
      "# MHz S MA R 50\n200 0.547 -87.7 14.7 130.3 0.0369 67.1 0.726 -22.6\n"
      "300 0.504 -108.7 11.9 118.2 0.0463 63.1 0.648 -25.9\n");
  // The text data file is read into a whole DataSet, whose points are numbered from 1.
  DataSet dat;
  // First line: count 2, then 8 and 10. Each point is a frequency followed by four magnitude and
  // angle pairs in the order S11, S12, S21, S22, so .0369 comes before 14.7. The Touchstone lines
  // put S21 before S12.
  formats::readTextDataInto(
      " 2 , 8 , 10\r\n 200\r\n .547,-87.7\r\n .0369, 67.1\r\n 14.7, 130.3\r\n .726,-22.6\r\n"
      " 300\r\n .504,-108.7\r\n .0463, 63.1\r\n 11.9, 118.2\r\n .648,-25.9\r\n",
      dat);
  // The assertion is placed after both reads so that the text data file is read even when the
  // Touchstone read fails.
  ASSERT_TRUE(read.file);
  for (std::size_t i = 0; i < 2; ++i) {
    // Touchstone points are numbered from 0 and the data set's from 1, hence the offset i + 1.
    const FrequencyPoint &a = read.file->points[i], &b = dat.points[i + 1];
    // Member pointers let one loop compare the frequency and all eight magnitude and angle fields
    // by their bits.
    for (auto f : {&FrequencyPoint::frequency, &FrequencyPoint::s11Mag, &FrequencyPoint::s11Ang,
                   &FrequencyPoint::s12Mag, &FrequencyPoint::s12Ang, &FrequencyPoint::s21Mag, &FrequencyPoint::s21Ang,
                   &FrequencyPoint::s22Mag, &FrequencyPoint::s22Ang})
      EXPECT_EQ((a.*f).bits(), (b.*f).bits()) << i;
  }
  // An angle of eight digits or more is taken at its full precision: the
  // single nearest to -87.7 x 0.0174532 lies one unit away from the product
  // of the single -87.7 with it.
  const auto longer = formats::readTouchstone("# MHz\n100 0.5 -87.700000 1 0 1 0 0.5 0\n");
  ASSERT_TRUE(longer.file);
  // The double product rounded once to a single, which is the value the reader must give when the
  // angle's text carries eight or more digits.
  const Single exact(static_cast<float>(-87.7 * static_cast<double>(core::kDegToRad.value())));
  EXPECT_EQ(longer.file->points[0].s11Ang.bits(), exact.bits());
  // This confirms the case really separates the two roundings; without it the check above could
  // pass by coincidence.
  EXPECT_NE(exact.bits(), (Single(-87.7f) * core::kDegToRad).bits());
}

// ------------------------------------------------------------------ noise

TEST(TouchstoneRead, NoiseParametersInTheirUnits) {
  // One noise file, with the noise rows expected from it.
  struct Case {
    const char* what;
    const char* file;
    // Each row holds frequency, Fmin in dB, |Gopt|, the angle of Gopt and Rn in ohms. The reader
    // stores the angle in radians, so only the expected rows carry degrees.
    std::vector<NoisePoint> noise;  // angle in degrees here
  } cases[] = {
      // Rn normalised to R: 0.38 x 50 = 19 ohms; the first noise row goes
      // back in frequency.
      {"version 1, Rn / 50",
       "# GHz\n2 .95 -26 3.57 157 .04 76 .66 -14\n22 .60 -144 1.30 40 .14 40 .56 -85\n"
       "4 .7 .64 69 .38\n18 2.7 .46 -33 .40\n",
       {{4000, 0.7f, 0.64f, 69, 19}, {18000, 2.7f, 0.46f, -33, 20}}},
      {"version 1, a noise row at the last frequency",
       "# MHz\n100 .5 0 2 0 .1 0 .5 0\n200 .5 0 2 0 .1 0 .5 0\n"
       "200 1.5 .3 45 .2\n",
       {{200, 1.5f, 0.3f, 45, 10}}},
      // R 75: Rn = 0.4 x 75 = 30 ohms, and Gopt = 0 at 75 ohms is
      // (75 - 50) / (75 + 50) = 0.2 at 50.
      {"version 1, R 75", "# MHz S MA R 75\n100 0 0 0 0 0 0 0 0\n50 1 0 0 .4\n", {{50, 1, 0.2f, 0, 30}}},
      {"version 2, Rn in ohms",
       "[Version] 2.0\n#\n[Number of Ports] 2\n[Two-Port Data Order] 21_12\n[Number of Frequencies] 2\n"
       "[Number of Noise Frequencies] 2\n[Reference] 50 25.0\n[Network Data]\n"
       "2 .95 -26 3.57 157 .04 76 .66 -14\n22 .60 -144 1.30 40 .14 40 .56 -85\n[Noise Data]\n"
       "4 .7 .64 69 19\n18 2.7 .46 -33 20\n[End]\n",
       {{4000, 0.7f, 0.64f, 69, 19}, {18000, 2.7f, 0.46f, -33, 20}}},
  };
  // Noise rows are read after the network data. In version 1 a row is recognised by its frequency
  // going back; in version 2 it follows [Noise Data].
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto read = formats::readTouchstone(c.file);
    ASSERT_TRUE(read.file) << formats::describe(read.error);
    const auto& noise = read.file->noise;
    ASSERT_EQ(noise.size(), c.noise.size());
    for (std::size_t i = 0; i < noise.size(); ++i) {
      // The cases given in GHz are multiplied by 1000, so the frequency gets an absolute tolerance
      // of a thousandth of a MHz.
      EXPECT_NEAR(noise[i].frequency.value(), c.noise[i].frequency.value(), 1e-3);
      // Fmin is compared exactly: decibels are taken as written, with no conversion.
      EXPECT_EQ(noise[i].fminDb, c.noise[i].fminDb);
      EXPECT_NEAR(noise[i].gammaOptMag.value(), c.noise[i].gammaOptMag.value(), 1e-6);
      // The angle is compared only where |Gopt| is above 0, because a zero magnitude has no angle
      // to check.
      if (c.noise[i].gammaOptMag.value() > 0) {
        EXPECT_LT(angleApart(degreesOf(noise[i].gammaOptAng), c.noise[i].gammaOptAng.value()), 1e-4);
      }
      // Rn is compared in ohms. Version 1 files give it normalised to R, so the reader multiplies,
      // for example 0.4 x 75 = 30.
      EXPECT_NEAR(noise[i].rnOhms.value(), c.noise[i].rnOhms.value(), 1e-5);
    }
  }
}

// ------------------------------------------------ as real writers write

TEST(TouchstoneRead, ARepeatedFrequencyKeepsItsFirstPointAndIsCounted) {
  // A network analyser's segmented sweep gives the frequency where two
  // segments meet twice; the second is dropped, whatever it holds.
  struct Case {
    // One file and the frequencies that must remain after repeats are dropped.
    const char* what;
    const char* file;
    std::vector<double> mhz;
    // repeats counts network rows that were dropped; noiseRepeats counts noise rows dropped for
    // the same reason.
    int repeats, noiseRepeats;
  } cases[] = {
      {"version 1, segments meeting at 1.5 GHz",
       "# GHz S MA R 50\n1 .5 0 2 0 .1 0 .5 0\n1.5 .4 0 2 0 .1 0 .5 0\n1.5 .9 0 9 0 .9 0 .9 0\n"
       "2 .3 0 2 0 .1 0 .5 0\n",
       {1000, 1500, 2000},
       1,
       0},
      {"version 1, a repeat of a repeat and a repeated noise row",
       "# MHz\n100 .5 0 2 0 .1 0 .5 0\n100 .5 0 2 0 .1 0 .5 0\n100 .5 0 2 0 .1 0 .5 0\n200 .5 0 2 0 .1 0 .5 0\n"
       "50 1 .3 0 .2\n150 1 .3 0 .2\n150 2 .4 0 .3\n",
       {100, 200},
       2,
       1},
      {"version 2: [Number of Frequencies] counts the repeat",
       "[Version] 2.0\n# MHz\n[Number of Ports] 2\n[Two-Port Data Order] 12_21\n[Number of Frequencies] 3\n"
       "[Network Data]\n100 .5 0 .1 0 2 0 .5 0\n100 .5 0 .1 0 2 0 .5 0\n200 .5 0 .1 0 2 0 .5 0\n[End]\n",
       {100, 200},
       1,
       0},
  };
  // Each case checks both the frequencies that were kept and the two counts that let the program
  // report what it dropped.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto read = formats::readTouchstone(c.file);
    ASSERT_TRUE(read.file) << formats::describe(read.error);
    ASSERT_EQ(read.file->points.size(), c.mhz.size());
    for (std::size_t i = 0; i < c.mhz.size(); ++i)
      EXPECT_EQ(read.file->points[i].frequency.value(), static_cast<float>(c.mhz[i]));
    // In the second case, 100 MHz appears three times and gives a count of 2, one for each dropped
    // row.
    EXPECT_EQ(read.file->origin.repeatedFrequencies, c.repeats);
    EXPECT_EQ(read.file->origin.repeatedNoiseFrequencies, c.noiseRepeats);
  }
  // The first of the two is kept.
  const auto first = formats::readTouchstone(cases[0].file);
  // The first 1.5 GHz row has S11 0.4 and S21 2; the dropped row had 0.9 and 9.
  EXPECT_EQ(first.file->points[1].s11Mag, Single(0.4f));
  EXPECT_EQ(first.file->points[1].s21Mag, Single(2));
}

// Version 2 requires [Two-Port Data Order]. Without it the reader still accepts data whose S12 and
// S21 agree at every frequency, because swapping them changes nothing there.
TEST(TouchstoneRead, AMissingDataOrderIsReadWhereItCannotMatter) {
  const std::string head = "[Version] 2.0\n# MHz S RI\n[Number of Ports] 2\n[Number of Frequencies] 2\n[Network Data]\n";
  // A passive reciprocal network: S12 = S21, here with the last-digit
  // difference of a simulator's printing, far below a single's precision.
  const auto read = formats::readTouchstone(head +
                                            "100 0.3 0.4 0.6 -0.1000000001 0.6 -0.1 0.2 0\n"
                                            "200 0.3 0.4 0.5 -0.2 0.5000000002 -0.2 0.2 0\n[End]\n");
  // The two columns differ only by digits beyond a single's precision, and that is enough for the
  // reader to accept them as equal.
  ASSERT_TRUE(read.file) << formats::describe(read.error);
  // The origin still records that the order was absent, so the program can say so to the user.
  EXPECT_TRUE(read.file->origin.orderMissing);
  EXPECT_EQ(read.file->points.size(), 2u);
  // S21 at 200 MHz is 0.5 - j0.2, whose magnitude is about 0.5385. Either column gives the same
  // single.
  EXPECT_NEAR(read.file->points[1].s21Mag.value(), std::hypot(0.5, 0.2), 1e-7);
  // A given order is no news.
  const auto given = formats::readTouchstone(
      "[Version] 2.0\n# MHz\n[Number of Ports] 2\n[Two-Port Data Order] 21_12\n[Number of Frequencies] 1\n"
      "[Network Data]\n100 .5 0 2 0 .1 0 .5 0\n");
  ASSERT_TRUE(given.file);
  EXPECT_FALSE(given.file->origin.orderMissing);
  // An amplifier's S12 and S21 differ: the order is needed, and refused as
  // before, at [Network Data].
  const auto amplifier = formats::readTouchstone(head +
                                                 "100 0.3 0.4 0.6 -0.1 0.6 -0.1 0.2 0\n"
                                                 "200 0.3 0.4 0.05 0.01 3 -1 0.2 0\n");
  // A single frequency where S12 and S21 clearly differ is enough for the missing order to be
  // refused.
  ASSERT_FALSE(amplifier.file);
  EXPECT_EQ(amplifier.error.line, 5);
  // The reason is the same one given when the order is simply missing before [Network Data].
  EXPECT_EQ(amplifier.error.reason, "[Two-Port Data Order] (12_21 or 21_12) must come before [Network Data]");
}

// When a file says its data is not renormalised and lists port impedances in a comment after each
// frequency, the reader refers that frequency to those impedances and converts it to 50 ohms.
TEST(TouchstoneRead, PortImpedancesInCommentsAreTheReference) {
  // Data that is not renormalised, referred to each frequency's port
  // impedances given in comments, the option line without R. Two 25-ohm
  // loads (S = 0 at 25 ohms) at 50 ohms: S11 = S22 = (25 - 50) / (25 + 50)
  // = -1/3; at 50 ohms nothing changes.
  const char* file =
      "! Touchstone file exported from HFSS 2021.1.0\n!Data is not renormalized\n# GHZ S MA\n"
      "1 0 0 0 0 0 0 0 0\n! Gamma ! 0 1 0 1\n! Port Impedance 25 0 25 0\n"
      "2 0 0 0 0 0 0 0 0\n! Gamma ! 0 2 0 2\n! Port Impedance50 0 50 0\n";
  // The file has no R option, so the comments alone supply the reference.
  const auto read = formats::readTouchstone(file);
  ASSERT_TRUE(read.file) << formats::describe(read.error);
  expectPoint(read.file->points[0], {1000, 1.0 / 3, 180, 0, 0, 0, 0, 1.0 / 3, 180}, "25 ohms");
  expectPoint(read.file->points[1], {2000, 0, 0, 0, 0, 0, 0, 0, 0}, "50 ohms");
  const auto& o = read.file->origin;
  EXPECT_EQ(o.commentImpedances, formats::CommentImpedances::Renormalised);
  EXPECT_TRUE(o.renormalised);
  // The lowest and highest comment impedances over all frequencies are kept, here 25 and 50, for
  // the program to report.
  EXPECT_EQ(o.commentOhmsLowest, 25);
  EXPECT_EQ(o.commentOhmsHighest, 50);

  // A complex port impedance, which the program does not renormalise from:
  // the data is taken as it stands, and the file says so.
  const auto complexZ = formats::readTouchstone(
      "!Data is not renormalized\n# GHZ S MA\n1 .2 10 .9 -20 .9 -20 .1 30\n! Port Impedance 49.8 -0.35 50.2 -0.36\n");
  ASSERT_TRUE(complexZ.file) << formats::describe(complexZ.error);
  expectPoint(complexZ.file->points[0], {1000, .2, 10, .9, -20, .9, -20, .1, 30}, "as it stands");
  EXPECT_EQ(complexZ.file->origin.commentImpedances, formats::CommentImpedances::TakenAsTheyStand);
  EXPECT_FALSE(complexZ.file->origin.renormalised);

  // A file renormalised by its writer: the comments only inform.
  const auto renormalisedByWriter = formats::readTouchstone(
      "!Data is renormalized to 50 ohms\n# GHZ S MA R 50\n1 0 0 0 0 0 0 0 0\n! Port Impedance 25 0 25 0\n");
  ASSERT_TRUE(renormalisedByWriter.file);
  EXPECT_EQ(renormalisedByWriter.file->origin.commentImpedances, formats::CommentImpedances::None);
  EXPECT_EQ(renormalisedByWriter.file->points[0].s11Mag, Single(0));

  // A remark that only mentions port impedances is a remark.
  const auto remark = formats::readTouchstone("# GHZ S MA\n! Port impedance: see the notes\n1 0 0 0 0 0 0 0 0\n");
  ASSERT_TRUE(remark.file) << formats::describe(remark.error);
  EXPECT_EQ(remark.file->origin.commentImpedances, formats::CommentImpedances::None);

  // A frequency without its impedances, and a comment that gives too few.
  const std::pair<const char*, const char*> bad[] = {
      {"# GHZ S MA\n1 0 0 0 0 0 0 0 0\n! Port Impedance 25 0 25 0\n2 0 0 0 0 0 0 0 0\n",
       "line 4: the frequency has no \"! Port Impedance\" comment"},
      {"# GHZ S MA\n1 0 0 0 0 0 0 0 0\n! Port Impedance 25 0 25\n", "line 3: a port impedance comment"},
  };
  // rfind with position 0 matches only at the start, so the described error must begin with the
  // expected line and reason.
  for (const auto& [text, why] : bad) {
    const auto r = formats::readTouchstone(text);
    ASSERT_FALSE(r.file) << text;
    EXPECT_EQ(formats::describe(r.error).rfind(why, 0), 0u) << formats::describe(r.error);
  }
}

// scikit-rf's reading of a file, renormalised to 50 ohms: per frequency the
// MHz and S11, S12, S21, S22 as real and imaginary parts.
std::vector<std::vector<double>> scikitRfAt50(const std::string& path) {
  // Runs the helper script from the source tree with the system's Python and discards its standard
  // error. The script's figures come back on lines beginning "S ".
  const std::string command =
      "/usr/bin/python3 " DESIGNER_SOURCE_DIR "/tests/scikit_rf_read.py '" + path + "' 2>/dev/null";
  std::vector<std::vector<double>> rows;
  // If the pipe cannot be opened, an empty result is returned, and the caller's size assertion
  // then reports that scikit-rf gave nothing.
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return rows;
  char line[1024];
  while (std::fgets(line, sizeof line, pipe)) {
    if (std::strncmp(line, "S ", 2) != 0) continue;  // scikit-rf's own remarks
    std::vector<double> row;
    // Skips the "S " marker; the rest of the line is a list of numbers separated by blanks.
    char* at = line + 2;
    // strtod skips leading blanks, including the line's newline. When nothing more converts, it
    // leaves end equal to at, and that ends the row.
    for (char* end = nullptr;; at = end) {
      const double v = std::strtod(at, &end);
      if (end == at) break;
      row.push_back(v);
    }
    // One row per frequency: MHz first, then the real and imaginary parts of S11, S12, S21 and
    // S22.
    rows.push_back(row);
  }
  ::pclose(pipe);
  return rows;
}

// A field solver's export whose data is not renormalised, and whose per-frequency port impedances
// are in comments, must agree with scikit-rf's renormalisation to 50 ohms.
TEST(TouchstoneRead, AFieldSolversExportAgreesWithScikitRf) {
  const std::string path = DESIGNER_SOURCE_DIR "/tests/files/hfss_not_renormalized.s2p";
  const auto peer = scikitRfAt50(path);
  // The file holds five frequencies. A different count most likely means the Python peer did not
  // run.
  ASSERT_EQ(peer.size(), 5u) << "scikit-rf (python3-scikit-rf) did not read " << path;
  // Opened in binary mode so the reader sees the file's own line ends.
  std::ifstream in(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto read = formats::readTouchstone(bytes);
  ASSERT_TRUE(read.file) << formats::describe(read.error);
  EXPECT_EQ(read.file->origin.commentImpedances, formats::CommentImpedances::Renormalised);
  ASSERT_EQ(read.file->points.size(), peer.size());
  for (std::size_t i = 0; i < peer.size(); ++i) {
    const auto& row = peer[i];
    const FrequencyPoint& p = read.file->points[i];
    // The frequency must be exactly the single nearest to scikit-rf's double in MHz.
    EXPECT_EQ(p.frequency.value(), static_cast<float>(row[0]));
    const std::pair<Single, Single> slots[] = {
        {p.s11Mag, p.s11Ang}, {p.s12Mag, p.s12Ang}, {p.s21Mag, p.s21Ang}, {p.s22Mag, p.s22Ang}};
    for (std::size_t k = 0; k < 4; ++k) {
      // Slot k's parts sit at columns 1 + 2k and 2 + 2k of the row. Their hypotenuse and their
      // atan2 in degrees give the magnitude and angle to compare with.
      const double re = row[1 + 2 * k], im = row[2 + 2 * k];
      EXPECT_NEAR(slots[k].first.value(), std::hypot(re, im), 1e-6) << "frequency " << i << " slot " << k;
      EXPECT_LT(angleApart(degreesOf(slots[k].second), std::atan2(im, re) * 180 / M_PI), 2e-4)
          << "frequency " << i << " slot " << k;
    }
  }
}

// --------------------------------------------------------------- failures

TEST(TouchstoneRead, BadFilesNameTheLineAndWhatIsWrong) {
  // A file that must be refused, the line the refusal names, and part of its reason.
  struct Case {
    // A std::string rather than a C string, so that a case can hold NUL bytes.
    std::string file;
    // 0 where the fault belongs to the whole file rather than to one line, such as a file with no
    // frequency.
    int line;
    const char* reason;  // a part of the message
  } cases[] = {
      {"# MHz\n100 0.5x -60 4 100 0.05 40 0.6 -30\n", 2, "\"0.5x\" is not a number"},
      {"# MHz\n100 0.5 -60 4 100 0.05 40 0.6 -30\n200 0.5 -60 4 100 0.05 40\n", 3, "only 7 of its 9 numbers"},
      {"# MHz\n200 0.5 -60 4 100 0.05 40 0.6 -30\n100 0.5 -60 4 100 0.05 40 0.6 -30\n", 3,
       "goes back below the one before: frequencies must rise"},
      {"! one-port\n# MHz\n100 0.5 -30\n200 0.4 -40\n300 0.3 -50\n", 3, "one-port data"},
      {"# MHz\n100 0.5 -30\n", 2, "one-port data"},
      // Version 1 files of more ports: told by the shape of a frequency's
      // numbers, whatever the first number of its second line.
      {"! four-port\n# GHz\n1 1 0 2 0 3 0 4 0\n  5 0 6 0 7 0 8 0\n  9 0 1 0 2 0 3 0\n  4 0 5 0 6 0 7 0\n", 3,
       "4-port data: the program needs a two-port's S-parameters"},
      {"# GHz\n1 .5 0 .1 0 .1 0 .1 0\n  .1 0 .5 0 .1 0 .1 0\n  .1 0 .1 0 .5 0 .1 0\n  .1 0 .1 0 .1 0 .5 0\n"
       "2 .5 0 .1 0 .1 0 .1 0\n  .1 0 .5 0 .1 0 .1 0\n  .1 0 .1 0 .5 0 .1 0\n  .1 0 .1 0 .1 0 .5 0\n",
       2, "4-port data: the program needs a two-port's S-parameters"},
      {"# GHz\n1 1 0 2 0 3 0\n  4 0 5 0 6 0\n  7 0 8 0 9 0\n", 2, "3-port data"},
      {"# MHz H MA R 50\n100 1 0 1 0 1 0 1 0\n", 1, "H-parameters"},
      {"# MHz G RI\n100 1 0 1 0 1 0 1 0\n", 1, "G-parameters"},
      {"# MHz\n100 1e39 0 1 0 1 0 1 0\n", 2, "\"1e39\" is beyond single precision"},
      {"# MHz S DB\n100 800 0 1 0 1 0 1 0\n", 2, "a magnitude beyond single precision"},
      {"# MHz\n-100 0.5 -60 4 100 0.05 40 0.6 -30\n", 2, "a negative frequency"},
      {"# MHz S MA R 50 XY\n", 1, "\"XY\" is no option"},
      {"# MHz S MA R 0\n", 1, "above 0 ohms"},
      {"# MHz S MA R\n", 1, "R needs the reference resistance"},
      {"# MHz S MA R 50 50 50\n", 1, "R gives 3 resistances"},
      {"# MHz GHz\n", 1, "two frequency units"},
      {"100 0.5 -60 4 100 0.05 40 0.6 -30\n# MHz\n", 2, "the option line must come before the data"},
      {"! only comments\n# MHz\n", 0, "no frequency in the file"},
      {"", 0, "no frequency in the file"},
      {std::string("\x01\x00\x00\x00", 4), 1, "\"????\" is not a number"},
      {"# MHz\n[Number of Ports] 2\n", 2, "belongs to version 2 files"},
      {"# MHz\n[Version] 2.0\n", 2, "[Version] must open the file"},
      {"[Version] 3.0\n", 1, "the versions with [Version] are 2.0 and 2.1"},
      {"[Version] 2.0\n# MHz\n[Number of Ports] 4\n", 3, "4-port data"},
      {"[Version] 2.0\n# MHz\n[Number of Ports] 1\n", 3, "one-port data"},
      {"[Version] 2.0\n# MHz\n[Number of Ports] 2\n[Two-Port Order] 12_21\n", 4, "unknown keyword"},
      {"[Version] 2.0\n# MHz\n[Number of Ports] 2\n[Two-Port Data Order] 11_22\n", 4, "12_21 or 21_12"},
      {"[Version] 2.0\n# MHz\n[Number of Ports] 2\n[Number of Frequencies] 1\n[Network Data]\n"
       "100 0.5 -60 4 100 0.05 40 0.6 -30\n",
       5, "[Two-Port Data Order]"},
      {"[Version] 2.0\n# MHz\n[Number of Ports] 2\n[Two-Port Data Order] 12_21\n[Number of Frequencies] 2\n"
       "[Network Data]\n100 0.5 -60 4 100 0.05 40 0.6 -30\n[End]\n",
       5, "[Number of Frequencies] says 2, [Network Data] holds 1"},
      {"[Version] 2.0\n# MHz\n[Number of Ports] 2\n[Two-Port Data Order] 12_21\n[Number of Frequencies] 2\n"
       "[Network Data]\n200 0.5 -60 4 100 0.05 40 0.6 -30\n100 0.5 -60 4 100 0.05 40 0.6 -30\n",
       8, "below the one before"},
      {"[Version] 2.0\n# MHz\n[Number of Ports] 2\n[Mixed-Mode Order] D1,2 C1,2\n", 4, "mixed-mode"},
      {"[Version] 2.0\n# MHz\n[Number of Ports] 2\n[Matrix Format] diagonal\n", 4,
       "[Matrix Format] is Full, Lower or Upper, not \"diagonal\""},
      {"[Version] 2.0\n[End Information]\n", 2, "[End Information] without [Begin Information]"},
      {"[Version] 2.0\n# MHz\n[Number of Ports] 2\n[Two-Port Data Order] 12_21\n[Number of Frequencies] 1\n"
       "[Network Data]\n100 0.5 -60 4 100 0.05 40 0.6 -30\n[Number of Ports] 2\n",
       8, "[Number of Ports] must come before [Network Data]"},
      {"[Version] 2.0\n# MHz\n[Number of Ports] 2\n[Two-Port Data Order] 12_21\n[Number of Frequencies] 1\n"
       "[Network Data]\n100 0.5 -60 4 100 0.05 40 0.6 -30\n[Frequencies]\n",
       8, "[Frequencies] must come before [Network Data]"},
      {"[Version] 2.0\n# MHz\n[Number of Ports] 2\n[Reference] 50\n[Network Data]\n", 4, "[Reference] needs two"},
      {"[Version] 2.0\n# MHz\n[Number of Ports] 2\n[Two-Port Data Order] 12_21\n[Number of Frequencies] 1\n"
       "[Network Data]\n100 0.5 -60 4 100\n[Noise Data]\n",
       7, "only 5 of its 9 numbers before a keyword follows"},
      {"[Version] 2.0\n# MHz Z RI\n[Number of Ports] 2\n[Two-Port Data Order] 12_21\n[Number of Frequencies] 1\n"
       "[Network Data]\n100 -50 0 0 0 0 0 -50 0\n",
       7, "Z + 50 ohms is singular"},
      {"# MHz\n100 0.5 -60 4 100 0.05 40 0.6 -30\n50 -1 0.3 0 0.2\n", 3, "below 0 dB"},
      {"# MHz\n100 0.5 -60 4 100 0.05 40 0.6 -30\n50 1 1.5 0 0.2\n", 3, "from 0 to 1"},
      {"# MHz\n100 0.5 -60 4 100 0.05 40 0.6 -30\n50 1 0.5 0 -0.2\n", 3, "negative noise resistance"},
      {"# MHz\n100 0.5 -60 4 100 0.05 40 0.6 -30\n50 1 0.5 0 0.2\n40 1 0.5 0 0.2\n", 4,
       "does not rise above the one before"},
      {"# MHz\n100 0.5 -60 4 100 0.05 40 0.6 -30\n50 1 0.5 0 0.2 7\n", 3, "holds 5 numbers"},
  };
  // Every case must fail. Only the line and a part of the message are checked, so the surrounding
  // wording can change.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const auto read = formats::readTouchstone(c.file);
    ASSERT_FALSE(read.file);
    EXPECT_EQ(read.error.line, c.line) << read.error.reason;
    EXPECT_NE(read.error.reason.find(c.reason), std::string::npos) << read.error.reason;
  }
}

// ----------------------------------------------------------------- writing

FrequencyPoint pointDeg(float mhz, float s11m, float s11d, float s12m, float s12d, float s21m, float s21d, float s22m,
                        float s22d) {
  // Builds a point from degrees the way a typed angle is stored: the single times the program's
  // factor. The arguments are in S11, S12, S21, S22 order.
  FrequencyPoint p;
  p.frequency = mhz;
  // The comma operator lets each slot's magnitude and angle be assigned on one line.
  p.s11Mag = s11m, p.s11Ang = Single(s11d) * core::kDegToRad;
  p.s12Mag = s12m, p.s12Ang = Single(s12d) * core::kDegToRad;
  p.s21Mag = s21m, p.s21Ang = Single(s21d) * core::kDegToRad;
  p.s22Mag = s22m, p.s22Ang = Single(s22d) * core::kDegToRad;
  return p;
}

// Fields right-aligned in 11 columns, one space between: the file's layout.
std::string columns(std::initializer_list<const char*> fields) {
  // Right-aligns each field in 11 characters with one space between fields, which is the writer's
  // layout. A field longer than 11 is not cut, because min keeps the padding at zero rather than
  // letting the size underflow.
  std::string out;
  for (const char* f : fields) {
    if (!out.empty()) out += ' ';
    // For example, "100" gets eight spaces in front of it.
    out += std::string(11 - std::min<std::size_t>(11, std::strlen(f)), ' ') + f;
  }
  // Every written line ends in CR LF, the line end of the program's files.
  return out + "\r\n";
}

TEST(TouchstoneWrite, VersionOneOneInMegahertzWithItsHeader) {
  // The data set holds two points and one noise row. The file must list them as 50-ohm MA data in
  // MHz.
  DataSet d;
  d.pointCount = 2;
  d.biasVoltage = 8;
  d.biasCurrent = 10;
  // The name appears on the header's "! Source:" line.
  d.fileName = "NPN.DAT";
  // Out of frequency order, as adding a point leaves it: written in order.
  d.points[1] = pointDeg(200.5f, 0.25f, -90.5f, 0.06f, 35, 3, 90, 0.5f, -40);
  // Point 2 lies below point 1 in frequency, so the writer must sort the points, and 100 MHz comes
  // first in the file.
  d.points[2] = pointDeg(100, 0.5f, -60, 0.05f, 40, 4, 100, 0.6f, -30);
  // Rn of 20 ohms; the version 1 noise row stores it as 0.4, normalised to 50 ohms.
  d.noise = {{100, 1.5f, 0.3f, Single(45) * core::kDegToRad, 20}};
  const std::string expected =
      "! Touchstone file written by designer on 02-03-1992 at 14:05:09\r\n"
      "! Bias point: V = 8 volts, Iq = 10 mA\r\n"
      "! Source: NPN.DAT\r\n"
      "! 2 frequencies; S-parameters at 50 ohms, magnitude and angle in degrees\r\n"
      "# MHz S MA R 50\r\n"
      "!       MHz       |S11|        <S11       |S21|        <S21       |S12|        <S12       |S22|        "
      "<S22\r\n" +
      columns({"100", "0.5", "-60", "4", "100", "0.05", "40", "0.6", "-30"}) +
      columns({"200.5", "0.25", "-90.5", "3", "90", "0.06", "35", "0.5", "-40"}) +
      "! Noise parameters: MHz, Fmin (dB), |Gopt|, <Gopt (degrees), Rn / 50 ohms\r\n" +
      // 20 ohms is 0.4 of 50.
      columns({"100", "1.5", "0.3", "45", "0.4"});
  // The time stamp's two strings are passed in, so the whole byte string can be compared exactly.
  EXPECT_EQ(formats::touchstoneFileBytes(d, "02-03-1992", "14:05:09"), expected);
}

// A file name holding CR LF and an option line must not end the "! Source:" comment. If it did,
// the reader would take the embedded Y-parameter option line as the file's own.
TEST(TouchstoneWrite, NoNameCanOpenALineOfItsOwn) {
  DataSet d;
  d.pointCount = 1;
  d.points[1] = pointDeg(100, 0.5f, -60, 0.05f, 40, 4, 100, 0.6f, -30);
  d.fileName = "x\r\n# GHz Y RI R 1\n.s2p";
  // Empty time stamp strings still give a file that can be read.
  const auto read = formats::readTouchstone(formats::touchstoneFileBytes(d, "", ""));
  ASSERT_TRUE(read.file);
  // The parameter is still S and the frequency still 100 MHz, so the embedded option line had no
  // effect.
  EXPECT_EQ(read.file->origin.parameter, formats::NetworkParameter::S);
  EXPECT_EQ(read.file->points[0].frequency, Single(100));
}

TEST(TouchstoneWrite, RefusedForOtherThanSParametersAndForARepeatedFrequency) {
  DataSet d;
  d.pointCount = 2;
  d.points[1] = pointDeg(100, 0.5f, -60, 0.05f, 40, 4, 100, 0.6f, -30);
  d.points[2] = pointDeg(200, 0.5f, -60, 0.05f, 40, 4, 100, 0.6f, -30);
  // Plain S-parameters with rising frequencies are not refused: the result is an empty optional.
  EXPECT_FALSE(formats::touchstoneWriteRefusal(d));
  // Each kind of content other than S must be refused with a message containing the given word.
  const std::pair<SlotContent, const char*> forms[] = {{SlotContent::Y, "YtoS"},
                                                       {SlotContent::Z, "ZtoS"},
                                                       {SlotContent::Abcd, "ABCDtoS"},
                                                       {SlotContent::Unknown, "no longer S-parameters"}};
  // Each content kind is tried on the same points; only the holds field changes.
  for (const auto& [holds, word] : forms) {
    d.holds = holds;
    const auto why = formats::touchstoneWriteRefusal(d);
    ASSERT_TRUE(why);
    EXPECT_NE(why->find(word), std::string::npos) << *why;
  }
  // Back to S before the next check, so that only the repeated frequency can cause the refusal.
  d.holds = SlotContent::S;
  // Both points are now at 100 MHz. The writer refuses this because a reader would drop the second
  // row.
  d.points[2].frequency = 100;
  const auto why = formats::touchstoneWriteRefusal(d);
  ASSERT_TRUE(why);
  EXPECT_NE(why->find("100 MHz comes twice"), std::string::npos) << *why;
}

// Comparing bits rather than values separates +0 from -0, which == would treat as equal.
std::uint32_t bitsOf(Single v) { return v.bits(); }

// Asserts that every field of two points is bit for bit the same. The failure names the point and
// the field index: 0 is the frequency, then magnitude and angle pairs for S11, S12, S21 and S22.
void expectSameBits(const FrequencyPoint& a, const FrequencyPoint& b, std::size_t i) {
  const Single FrequencyPoint::*fields[] = {
      &FrequencyPoint::frequency, &FrequencyPoint::s11Mag, &FrequencyPoint::s11Ang,
      &FrequencyPoint::s12Mag,    &FrequencyPoint::s12Ang, &FrequencyPoint::s21Mag,
      &FrequencyPoint::s21Ang,    &FrequencyPoint::s22Mag, &FrequencyPoint::s22Ang};
  // ASSERT returns from this helper at the first difference; the test that called it continues.
  for (std::size_t f = 0; f < std::size(fields); ++f)
    ASSERT_EQ(bitsOf(a.*fields[f]), bitsOf(b.*fields[f]))
        << "point " << i << " field " << f << ": " << (a.*fields[f]).value() << " " << (b.*fields[f]).value();
}

TEST(TouchstoneWrite, WrittenAndReadBackBitForBit) {
  // A fixed seed, so every run writes and reads the same data.
  std::mt19937 random(20240613);
  // Magnitudes from 0 to 50, angles over plus or minus pi, frequency steps from 0.001 to 500 MHz,
  // and unit values from 0 to 1 for the noise figures.
  std::uniform_real_distribution<float> magnitude(0, 50), angle(-core::kPi.value(), core::kPi.value()),
      step(0.001f, 500), unit(0, 1);
  for (int round = 0; round < 20; ++round) {
    DataSet d;
    // Every slot is filled, so the written file holds the largest number of points a data set can
    // hold.
    d.pointCount = DataSet::kCapacity;
    float f = step(random);
    // Data set slots run from 1 to kCapacity.
    for (int k = 1; k <= DataSet::kCapacity; ++k) {
      FrequencyPoint& p = d.points[static_cast<std::size_t>(k)];
      p.frequency = f;
      // nextafter forces a strict rise even where the step is lost to rounding. At a frequency
      // near 200000 a single's spacing is about 0.016, which swallows a step of 0.001, and an
      // equal frequency would be refused as a repeat.
      f = std::nextafter(f + step(random), 1e30f);
      // Every S-parameter gets a random magnitude and angle, drawn through its pair of member
      // pointers.
      for (auto [m, a] : {std::pair{&FrequencyPoint::s11Mag, &FrequencyPoint::s11Ang},
                          {&FrequencyPoint::s12Mag, &FrequencyPoint::s12Ang},
                          {&FrequencyPoint::s21Mag, &FrequencyPoint::s21Ang},
                          {&FrequencyPoint::s22Mag, &FrequencyPoint::s22Ang}}) {
        p.*m = magnitude(random);
        p.*a = angle(random);
      }
    }
    // Ten noise rows rising from the first frequency by random steps.
    float nf = d.points[1].frequency.value();
    for (int k = 0; k < 10; ++k) {
      // Fmin from 0 to 5 dB, |Gopt| from 0 to 1, any angle, and Rn from 0 to 200 ohms.
      d.noise.push_back({nf, unit(random) * 5, unit(random), angle(random), unit(random) * 200});
      nf += step(random);
    }
    // The corners of the form: nothing, a negative nothing, the edges of the
    // circle, magnitudes far from 1.
    if (round == 0) {
      d.points[1].s11Mag = 0;
      // A negative zero angle must come back negative; only the bit comparison can show that.
      d.points[1].s11Ang = -0.0f;
      // Angles of exactly +pi and -pi at the edges of the range.
      d.points[2].s11Ang = core::kPi;
      d.points[2].s12Ang = -core::kPi;
      d.points[3].s21Mag = 1e-30f;
      d.points[3].s12Mag = 3e30f;
      // The smallest subnormal single, whose decimal text must still read back to the same bits.
      d.points[4].s22Mag = std::numeric_limits<float>::denorm_min();
      // An Rn of 0, which is written normalised as 0.
      d.noise[0].rnOhms = 0;
    }
    // Writes the data set, then reads it straight back.
    const auto read = formats::readTouchstone(formats::touchstoneFileBytes(d, "06-13-2024", "12:00:00"));
    ASSERT_TRUE(read.file) << formats::describe(read.error);
    ASSERT_EQ(read.file->points.size(), static_cast<std::size_t>(DataSet::kCapacity));
    // Read point i corresponds to data set slot i + 1.
    for (std::size_t i = 0; i < read.file->points.size(); ++i) expectSameBits(read.file->points[i], d.points[i + 1], i);
    ASSERT_EQ(read.file->noise.size(), d.noise.size());
    for (std::size_t i = 0; i < d.noise.size(); ++i) {
      const NoisePoint &a = read.file->noise[i], &b = d.noise[i];
      // Every noise field, including the frequency, must also come back bit for bit.
      ASSERT_EQ(bitsOf(a.frequency), bitsOf(b.frequency)) << i;
      ASSERT_EQ(bitsOf(a.fminDb), bitsOf(b.fminDb)) << i;
      ASSERT_EQ(bitsOf(a.gammaOptMag), bitsOf(b.gammaOptMag)) << i;
      ASSERT_EQ(bitsOf(a.gammaOptAng), bitsOf(b.gammaOptAng)) << i;
      ASSERT_EQ(bitsOf(a.rnOhms), bitsOf(b.rnOhms)) << i;
    }
  }
}

TEST(TouchstoneWrite, NamesTheFileListsShowAndNoOthers) {
  // The typed name and the name the file gets. A name without an extension gets .s2p; .s2p and .ts
  // are kept in any case; "AMP." gets .s2p added after its dot.
  const std::pair<const char*, const char*> taken[] = {
      {"AMP", "AMP.s2p"}, {"amp.S2P", "amp.S2P"}, {"BFP640 VCE2V.ts", "BFP640 VCE2V.ts"}, {"AMP.", "AMP..s2p"}};
  for (const auto& [typed, name] : taken) {
    const auto n = formats::touchstoneFileName(typed);
    EXPECT_EQ(n.name, name) << typed;
    EXPECT_TRUE(n.refusal.empty()) << typed;
  }
  // Typed names and part of each refusal. "v1.2" is refused because its last part after the dot is
  // neither s2p nor ts.
  const std::pair<const char*, const char*> refused[] = {
      {".", "begins with a dot"},     {"..", "begins with a dot"},    {".s2p", "begins with a dot"},
      {" ", "begin or end with a blank"}, {"AMP ", "begin or end with a blank"}, {" AMP", "begin or end with a blank"},
      {"AMP.txt", ".s2p and .ts files only"}, {"../AMP", "may not hold a folder"}, {"a\\b", "may not hold a folder"},
      {"A\x1b", "control character"}, {"v1.2", ".s2p and .ts files only"},
  };
  // A refused name comes back empty, with the reason in refusal.
  for (const auto& [typed, why] : refused) {
    const auto n = formats::touchstoneFileName(typed);
    EXPECT_TRUE(n.name.empty()) << typed;
    EXPECT_NE(n.refusal.find(why), std::string::npos) << typed << ": " << n.refusal;
  }
}

TEST(TouchstoneWrite, NoiseAboveTheLastFrequencyIsLeftOut) {
  DataSet d;
  d.pointCount = 1;
  d.points[1] = pointDeg(100, 0.5f, -60, 0.05f, 40, 4, 100, 0.6f, -30);
  // The only point is at 100 MHz; the noise row is at 500 MHz, beyond it.
  d.noise = {{500, 1, 0.5f, 0, 20}};
  // touchstoneNoiseFits lets the program warn before writing that noise will be lost.
  EXPECT_FALSE(formats::touchstoneNoiseFits(d));
  // The file is still written, without the noise row.
  const auto read = formats::readTouchstone(formats::touchstoneFileBytes(d, "", ""));
  ASSERT_TRUE(read.file);
  EXPECT_TRUE(read.file->noise.empty());
  // A noise row at exactly the last frequency counts as fitting.
  d.noise[0].frequency = 100;
  EXPECT_TRUE(formats::touchstoneNoiseFits(d));
}

// ---------------------------------------------------------------- thinning

TEST(Thinning, EvenlySpacedFirstAndLastKept) {
  // 1601 points to 400: the step is 1600 / 399 = 4.0100; k = 100 falls at
  // 401.00, k = 200 at 802.01, k = 399 at 1600.
  const auto big = formats::evenlySpaced(1601, 400);
  // Exactly the number asked for, with the first index 0 and the last index 1600.
  ASSERT_EQ(big.size(), 400u);
  EXPECT_EQ(big[0], 0u);
  // The step of 4.0100 puts k = 1 at 4.01, which rounds to 4.
  EXPECT_EQ(big[1], 4u);
  EXPECT_EQ(big[100], 401u);
  EXPECT_EQ(big[200], 802u);
  EXPECT_EQ(big[399], 1600u);
  // 401 to 400: the step 400 / 399 = 1.0025 skips one point, at k = 200
  // (200.50 rounds up to 201).
  const auto one = formats::evenlySpaced(401, 400);
  ASSERT_EQ(one.size(), 400u);
  EXPECT_EQ(one[199], 199u);
  EXPECT_EQ(one[200], 201u);
  EXPECT_EQ(one[399], 400u);
  // No index may appear twice, even when the step is barely above 1.
  for (const auto* v : {&big, &one}) EXPECT_TRUE(std::adjacent_find(v->begin(), v->end()) == v->end());
  // Fewer points than the limit are all kept, in order.
  EXPECT_EQ(formats::evenlySpaced(3, 400), (std::vector<std::size_t>{0, 1, 2}));
}

TEST(Thinning, ABandKeepsItsFrequenciesInclusive) {
  // Frequencies of 100, 200, 300, 400 and 500.
  std::vector<Single> frequencies(5);
  for (std::size_t i = 0; i < frequencies.size(); ++i) frequencies[i] = Single(static_cast<int>(100 * (i + 1)));
  // Both ends of the band are included: 200 and 400 are kept.
  EXPECT_EQ(formats::inBand(frequencies, 200, 400), (std::vector<std::size_t>{1, 2, 3}));
  // A band below every frequency keeps nothing.
  EXPECT_TRUE(formats::inBand(frequencies, 10, 99).empty());
  // Ends typed as a list showed them: 1234.5679 MHz is listed as 1234.568,
  // below the single of that text.
  frequencies[1] = Single(static_cast<float>(1234567891.0 / 1e6));
  frequencies[2] = 1300;
  // 1456.789123 MHz, whose single lies above the single of 1456.789.
  frequencies[3] = Single(static_cast<float>(1456789123.0 / 1e6));  // 1456.789, above its text's single
  // Indices 1 and 3 must still be kept, so the band test cannot be a plain comparison of singles.
  // Index 1 lies below the low end's single and index 3 above the high end's.
  EXPECT_EQ(formats::inBand(frequencies, 1234.568f, 1456.789f), (std::vector<std::size_t>{1, 2, 3}));
  // The noise parameters of those frequencies go with them, by the same rule.
  std::vector<formats::NoisePoint> noise(3);
  noise[0].frequency = 100;
  noise[1].frequency = frequencies[1];
  noise[2].frequency = frequencies[3];
  // The noise band is applied with the same ends as the network data band.
  const auto kept = formats::noiseInBand(noise, 1234.568f, 1456.789f);
  ASSERT_EQ(kept.size(), 2u);
  EXPECT_EQ(kept[0].frequency, frequencies[1]);
  EXPECT_EQ(kept[1].frequency, frequencies[3]);
}

TEST(Thinning, TakenIntoTheDataSetWithoutBias) {
  // sweepTouchstone reads the file as a sweep; its points function then builds FrequencyPoints for
  // the indices asked for.
  const auto read = formats::sweepTouchstone(
      "# MHz\n100 .5 0 2 0 .1 0 .5 0\n200 .4 0 2 0 .1 0 .5 0\n"
      "300 .3 0 2 0 .1 0 .5 0\n");
  ASSERT_TRUE(read.sweep);
  DataSet d;
  d.biasVoltage = 8;
  d.pointCount = 3;
  // A slot above the new count is left untouched, not cleared.
  d.points[3].frequency = 999;  // above the new count: stays
  d.holds = SlotContent::Y;
  // Indices 0 and 2 give 100 and 300 MHz, with no noise rows and a file name.
  formats::takeTouchstone(read.sweep->points({0, 2}), {}, "A.s2p", d);
  // The count becomes the number of points taken.
  EXPECT_EQ(d.pointCount, Single(2));
  EXPECT_EQ(d.points[1].frequency, Single(100));
  EXPECT_EQ(d.points[2].frequency, Single(300));
  EXPECT_EQ(d.points[3].frequency, Single(999));
  // A Touchstone file carries no bias point, so the bias is reset to 0 rather than left from the
  // previous data.
  EXPECT_EQ(d.biasVoltage, Single(0));
  EXPECT_EQ(d.fileName, "A.s2p");
  // The new data is S-parameters, whatever the data set held before.
  EXPECT_EQ(d.holds, SlotContent::S);
}

// ------------------------------------------------------------- recognition

// A record data file: the count at byte 0, V 5 at byte 14, Iq 2 at byte 28;
// then `points` points from 100 MHz up.
std::string recordFile(int points) {
  // points + 1 records of 126 zero bytes each; record 0 is the header.
  std::string records(static_cast<std::size_t>(points + 1) * 126, '\0');
  // Copies the float's four bytes in the machine's own order.
  auto put = [&](std::size_t at, float v) { std::memcpy(&records[at], &v, 4); };
  records[0] = static_cast<char>(points);
  // V at byte 14 and Iq at byte 28 of the header.
  put(14, 5), put(28, 2);
  // Record k begins with its frequency, 100k MHz.
  for (int k = 1; k <= points; ++k) put(126 * static_cast<std::size_t>(k), 100.0f * static_cast<float>(k));
  // A value at byte 14 of the first point's record. The NaN case later overwrites these bytes and
  // expects the fault to name record 2, counting the header as record 1.
  put(126 + 14, 0.5f);
  return records;
}

// A version 1 file of one frequency (4 GHz) and six noise rows is 39
// numbers, which a text data file of 4 points is as well (3 + 9 x 4), its
// count the 4 of the frequency.
const std::string kBothForms =
    "4 .5 0 2 0 .1 0 .5 0\n1 1 .3 0 .2\n1.5 1 .3 0 .2\n2 1 .3 0 .2\n2.5 1 .3 0 .2\n3 1 .3 0 .2\n3.5 1 .3 0 .2\n";

TEST(DataFileKind, ToldApartByTheWholeFileAndTheNameWhereBothFit) {
  using formats::DataFileKind;
  // A text data file of one point: count, bias and a frequency, then four pairs, each on its own
  // line.
  const std::string laidOut = " 1 , 8 , 10\r\n 100\r\n .5,-60\r\n .05, 40\r\n 4, 100\r\n .6,-30\r\n";
  // A frequency whose numbers run on to a second line, and no option line:
  // a Touchstone file; its first line is no text data file's first line.
  const std::string wrapped = "1 .5 -60\n4 100 .05 40 .6 -30\n2 .45 -80 3.5 90 .06 35 .55 -40\n";
  // The bytes, the file name, the form chosen, whether the bytes read as that form, and the other
  // forms they also read as.
  const struct Case {
    std::string bytes;
    const char* name;
    DataFileKind kind;
    bool fits;
    std::vector<DataFileKind> alsoFits;
  } cases[] = {
      {laidOut, "NPN.DAT", DataFileKind::Text, true, {}},
      {laidOut, "npn.s2p", DataFileKind::Text, true, {}},  // the content says it, whatever the name
      {" 1,8,10,100,.5,-60,.05,40,4,100,.6,-30\n", "ONE", DataFileKind::Text, true, {}},
      {wrapped, "WRAP.s2p", DataFileKind::Touchstone, true, {}},
      {wrapped, "WRAP", DataFileKind::Touchstone, true, {}},
      {wrapped, "WRAP.DAT", DataFileKind::Touchstone, true, {}},
      // Control characters in comments are the comments' business.
      {std::string("! made by X\x1b[0m\x00\n# MHz\n100 .5 0 2 0 .1 0 .5 0\n", 46), "A.s2p", DataFileKind::Touchstone,
       true, {}},
      {recordFile(1), "REC.DAT", DataFileKind::Record, true, {}},
      {recordFile(3), "rec", DataFileKind::Record, true, {}},
      {kBothForms, "BOTH.s2p", DataFileKind::Touchstone, true, {DataFileKind::Text}},
      {kBothForms, "BOTH.DAT", DataFileKind::Text, true, {DataFileKind::Touchstone}},
      // Neither: the form whose refusal the user is shown.
      {"2\n8\n10\n100\n.5\n-60\n", "SHORT.DAT", DataFileKind::Text, false, {}},
      {"", "EMPTY.s2p", DataFileKind::Touchstone, false, {}},
      {"", "EMPTY.DAT", DataFileKind::Text, false, {}},
      {recordFile(2).substr(0, 300), "CUT.DAT", DataFileKind::Record, false, {}},
      {recordFile(2).substr(0, 300), "CUT.s2p", DataFileKind::Touchstone, false, {}},
      {"# MHz\n100 .5x 0 2 0 .1 0 .5 0\n", "BAD", DataFileKind::Touchstone, false, {}},
  };
  // The name decides only where the content fits more than one form, as the kBothForms cases show.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto r = formats::recogniseDataFile(c.bytes, c.name);
    EXPECT_EQ(r.kind, c.kind);
    EXPECT_EQ(r.fits, c.fits);
    EXPECT_EQ(r.alsoFits, c.alsoFits);
  }
}

// The exact messages that explain why a file is not a text data file or a record data file.
TEST(DataFileKind, TheDatFormsAreCheckedWhole) {
  // What is wrong with a file that is not one, with its line.
  const std::pair<std::string, std::string> text[] = {
      {"", "the file is empty"},
      {" 1 , 8 , 10\r\n 100\r\n .5,-60\r\n", "it ends before its last point"},
      {" 1 , 8 , 10\r\n 100\r\n .5,-60\r\n .05, 40\r\n 4, 100\r\n .6,-30\r\n 7\r\n",
       "line 7: numbers go on after its last point (a count of 1 takes 12 numbers)"},
      {" 1 , 8 , 10\r\n 100\r\n .5,-6O\r\n", "line 3: \"-6O\" is not a number"},
      {" 1 , 8 ,, 10\r\n", "line 1: an empty field"},
      {" 0 , 8 , 10\r\n", "its count is 0, negative or not a number"},
      {" 401 , 8 , 10\r\n", "its count is above 400 points"},
      {" 1.5 , 8 , 10\r\n", "its count, 1.5, is not a whole number"},
      {" 1 , 1E39 , 10\r\n", "line 1: \"1E39\" is beyond single precision"},
  };
  // describe must give exactly the expected text, including the line number where one is shown.
  for (const auto& [bytes, why] : text) {
    SCOPED_TRACE(bytes);
    const auto fault = formats::textDataFileFault(bytes);
    ASSERT_TRUE(fault);
    EXPECT_EQ(formats::describe(*fault), why);
  }
  // A complete file followed by the byte 0x1A is accepted: that byte ends the text.
  EXPECT_FALSE(formats::textDataFileFault(" 1 , 8 , 10\r\n 100\r\n .5,-60\r\n .05, 40\r\n 4, 100\r\n .6,-30\r\n\x1a"));

  // Four bytes of all ones form a float NaN at the first point's value at byte 14.
  std::string nan = recordFile(1);
  std::memset(&nan[126 + 14], 0xff, 4);
  // A count byte of 0.
  std::string zero = recordFile(1);
  zero[0] = 0;
  // 300 is not a multiple of 126. 252 bytes are two records, while a count of 2 needs three
  // records including the header.
  const std::pair<std::string, std::string> records[] = {
      {recordFile(2).substr(0, 300), "its length, 300 bytes, is not a whole number of 126-byte records"},
      {recordFile(2).substr(0, 252), "it ends before its last point (a count of 2 takes 3 records, it holds 2)"},
      {nan, "record 2 holds a value that is no number"},
      {zero, "its count is 0, negative or not a number"},
  };
  for (const auto& [bytes, why] : records) {
    const auto fault = formats::recordDataFileFault(bytes);
    ASSERT_TRUE(fault) << why;
    EXPECT_EQ(formats::describe(*fault), why);
  }
  // A complete two-point record file has no fault.
  EXPECT_FALSE(formats::recordDataFileFault(recordFile(2)));
}

// ------------------------------------------------------- the start file

TEST(StartFile, AnyOfTheThreeFormsOrWhyNot) {
  // The process id in the folder name keeps test runs that happen at the same time apart.
  const auto dir = std::filesystem::temp_directory_path() / ("designer-start-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  // Writes the bytes in binary mode and returns the full path, which is also the prefix of every
  // note.
  auto file = [&](const std::string& name, const std::string& bytes) {
    std::ofstream(dir / name, std::ios::binary) << bytes;
    return (dir / name).string();
  };
  // 1601 frequencies from 1 to 1601 MHz, more than a data set holds, so reading them must thin
  // them.
  std::string big = "# MHz\n";
  for (int k = 1; k <= 1601; ++k) big += std::to_string(k) + " .5 0 2 0 .1 0 .5 0\n";

  // A path, the expected point count and first frequency, and the expected notes.
  struct Case {
    std::string path;
    int points;  // 0: no data set
    float firstMhz;
    std::vector<std::string> notes;  // the start of each line standard error is told, after the path
  } cases[] = {
      {file("AMP.DAT", " 1 , 8 , 10\r\n 100\r\n .5,-60\r\n .05,40\r\n 4,100\r\n .6,-30\r\n"), 1, 100,
       {"read as a text data file"}},
      {file("REC.DAT", recordFile(1)), 1, 100, {"read as a record data file"}},
      {file("dev.s2p", "# MHz\n100 .5 0 2 0 .1 0 .5 0\n"), 1, 100, {"read as a Touchstone file (version 1.0)"}},
      {file("WRAP.s2p", "1 .5 -60\n4 100 .05 40 .6 -30\n2 .45 -80 3.5 90 .06 35 .55 -40\n"), 2, 1000,
       {"read as a Touchstone file (version 1.0)"}},
      {file("BOTH.s2p", kBothForms), 1, 4000,
       {"read as a Touchstone file (version 1.0), as its name says: its content reads as a text data file too"}},
      {file("sweep.s2p", big), 400, 1,
       {"read as a Touchstone file (version 1.0)",
        "1601 frequencies, thinned evenly to 400 (the first and the last kept)"}},
      {file("seg.s2p", "# MHz\n100 .5 0 2 0 .1 0 .5 0\n100 .5 0 2 0 .1 0 .5 0\n200 .5 0 2 0 .1 0 .5 0\n"), 2, 100,
       {"read as a Touchstone file (version 1.0)", "1 frequency given again, dropped: the first kept"}},
      {file("bad.s2p", "# MHz\n100 .5x 0 2 0 .1 0 .5 0\n"), 0, 0,
       {"Touchstone file: line 2: \".5x\" is not a number; starting without a data set"}},
      {file("empty.s2p", ""), 0, 0, {"the file is empty; starting without a data set"}},
      {file("SHORT.DAT", " 2 , 8 , 10\r\n 100\r\n .5,-60\r\n"), 0, 0,
       {"text data file: it ends before its last point; starting without a data set"}},
      {file("ZERO.DAT", " 0 , 8 , 10\r\n"), 0, 0, {"text data file: its count is 0, negative or not a number"}},
      {(dir / "none.s2p").string(), 0, 0, {"no such file; starting without a data set"}},
      {dir.string(), 0, 0, {"not a file; starting without a data set"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    // readStartFile never throws here. It gives an optional data set and the notes meant for
    // standard error.
    const auto start = datafile::readStartFile(c.path);
    if (c.points == 0) {
      EXPECT_FALSE(start.data);
    } else {
      ASSERT_TRUE(start.data);
      EXPECT_EQ(start.data->pointCount, Single(c.points));
      EXPECT_EQ(start.data->points[1].frequency, Single(c.firstMhz));
      // The data set is named after the last part of the path.
      EXPECT_EQ(start.data->fileName, std::filesystem::path(c.path).filename().string());
    }
    ASSERT_EQ(start.notes.size(), c.notes.size());
    for (std::size_t i = 0; i < c.notes.size(); ++i)
      EXPECT_EQ(start.notes[i].rfind(c.path + ": " + c.notes[i], 0), 0u) << start.notes[i];
  }
  // Thinned evenly: the first and the last frequency are there.
  const auto sweep = datafile::readStartFile((dir / "sweep.s2p").string());
  // Slot 400, the last one, holds 1601 MHz, because thinning keeps the last frequency.
  EXPECT_EQ(sweep.data->points[400].frequency, Single(1601));
  // The temporary folder is removed so that later runs start from nothing.
  std::filesystem::remove_all(dir);
}

TEST(StartFile, AFileCutShortWhileItIsReadEndsTheProgramSayingSo) {
  // The start file is mapped: another program cutting it short while it is
  // read raises SIGBUS where the reader comes to what is gone. Before
  // anything is in memory, the program ends with a word of why.
  const auto dir = std::filesystem::temp_directory_path() / ("designer-cut-" + std::to_string(::getpid()));
  // The folder is named by process id, like the other file tests.
  std::filesystem::create_directories(dir);
  const auto path = dir / "sweep.s2p";
  // A header followed by three 4096-byte pages of digits, so byte 8192 lies in the third page.
  std::ofstream(path, std::ios::binary) << "# Hz\n" << std::string(3 * 4096, '1');
  // EXPECT_EXIT runs the block in a child process. Truncating the file to 0 after mapping it makes
  // the read of byte 8192 touch a page that no longer exists. The guard must then print the
  // message and exit with 1. _Exit(0) is reached only if no signal came, and that exit code fails
  // the test.
  EXPECT_EXIT(
      {
        const auto map = pc::mapFileBytes(path, 1 << 20);
        const datafile::CutShortGuard guard(path.string());
        std::filesystem::resize_file(path, 0);
        const volatile char gone = map->view()[8192];
        (void)gone;
        std::_Exit(0);
      },
      ::testing::ExitedWithCode(1), "sweep.s2p: cut short while it was read; not started");
  // Once the guard goes, SIGBUS does what it did before.
  struct sigaction before {}, after {};
  ::sigaction(SIGBUS, nullptr, &before);
  { const datafile::CutShortGuard guard(path.string()); }
  ::sigaction(SIGBUS, nullptr, &after);
  // Installing and dropping a guard must leave the SIGBUS handler as it was, so the guard puts
  // back the one it found.
  EXPECT_EQ(reinterpret_cast<void*>(after.sa_sigaction), reinterpret_cast<void*>(before.sa_sigaction));
  std::filesystem::remove_all(dir);
}

TEST(StartFile, FoundWhateverTheCaseOfItsLetters) {
  // As the program's disk finds NPN.DAT for "npn.dat", so does the command
  // line, in the folder the path names.
  const auto dir = std::filesystem::temp_directory_path() / ("designer-case-" + std::to_string(::getpid()));
  // The folder on disk is "Data" with a capital letter.
  std::filesystem::create_directories(dir / "Data");
  std::ofstream(dir / "Data" / "NPN.DAT", std::ios::binary)
      << " 1 , 8 , 10\r\n 100\r\n .5,-60\r\n .05,40\r\n 4,100\r\n .6,-30\r\n";
  // The name is typed in lower case, and the file is found anyway.
  const auto start = datafile::readStartFile((dir / "Data" / "npn.dat").string());
  ASSERT_TRUE(start.data);
  // The data set takes the name as it is on disk, not as it was typed.
  EXPECT_EQ(start.data->fileName, "NPN.DAT");
  // Only the file name's case is matched loosely; a folder typed in another case is not found.
  EXPECT_FALSE(datafile::readStartFile((dir / "data" / "npn.dat").string()).data);  // the folder as written
  std::filesystem::remove_all(dir);
}

}  // namespace

// ------------------------------------------------------------------ lexing
//
// The reader takes lines, tokens and numbers in place, one pass each; these
// tables pin down that it takes exactly what the rules describe.

namespace lexing_cases {

using formats::lexing::Line;
using formats::lexing::LineCursor;

// Lists the number and text of each line that LineCursor yields. Blank lines and comment-only
// lines are not yielded, so the numbers can skip.
std::vector<std::pair<int, std::string>> linesOf(std::string_view bytes) {
  std::vector<std::pair<int, std::string>> out;
  LineCursor lines(bytes);
  // One Line is reused; next fills it in and returns false after the last line.
  for (Line l; lines.next(l);) out.emplace_back(l.number, std::string(l.text));
  return out;
}

// The rule a number of the file follows, as written before the reader
// took its numbers in one pass: the syntax first, then std::from_chars.
std::optional<double> numberByTheRule(std::string_view t) {
  // The syntax check comes first, so from_chars sees only tokens the rule allows.
  if (!formats::lexing::numberSyntax(t)) return std::nullopt;
  // from_chars does not accept a leading '+', so it is removed before parsing.
  if (t[0] == '+') t.remove_prefix(1);
  double v = 0;
  const auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  // from_chars reports too large and too small with the same error. strtod gives infinity only for
  // too large, which tells the two apart.
  if (ec == std::errc::result_out_of_range) {
    // Too large for a double is refused, too small is nothing.
    const double near = std::strtod(std::string(t).c_str(), nullptr);
    if (std::isinf(near)) return std::nullopt;
    // Too small keeps its sign: "-1e-400" gives -0.0.
    return t[0] == '-' ? -0.0 : 0.0;
  }
  // 0x1.ffffffp+127 lies halfway between the largest single and 2^128. A double at or above it
  // rounds to infinity as a single, so "3.4028236e38" is refused and "3.4028235e38" is taken.
  if (ec != std::errc() || std::fabs(v) >= 0x1.ffffffp+127) return std::nullopt;
  return v;
}

std::optional<double> numberTaken(std::string_view t) {
  try {
    return formats::lexing::parseNumber(t, 1).value;
  } catch (const formats::lexing::Failure&) {
    return std::nullopt;
  }
}

}  // namespace lexing_cases

TEST(TouchstoneLexing, LinesAndTheirNumbersWhateverTheirEnds) {
  using lexing_cases::linesOf;
  using L = std::vector<std::pair<int, std::string>>;
  // Byte strings and the numbered lines they must give.
  const struct {
    std::string bytes;
    L lines;
  } cases[] = {
      {"a\nb\n", {{1, "a"}, {2, "b"}}},
      {"a\r\nb\r\n", {{1, "a"}, {2, "b"}}},
      {"a\rb\r", {{1, "a"}, {2, "b"}}},
      {"a\n\rb", {{1, "a"}, {3, "b"}}},          // LF then CR: two ends
      {"a\r\r\nb", {{1, "a"}, {3, "b"}}},        // CR, then CR LF
      {"a\nb", {{1, "a"}, {2, "b"}}},            // the last line without its end
      {"\t a \t\n  \n\t\n!x\nb ! c\n", {{1, "a"}, {5, "b"}}},  // blanks, comments
      {"\xEF\xBB\xBF" "a\nb\x1a" "c\nd\n", {{1, "a"}, {2, "b"}}},  // a mark, DOS's end
      {"", {}},
      {"!\n!!\n", {}},
  };
  // Each case checks both the texts and the numbers, so a line end counted wrongly shows up as a
  // numbering error.
  for (const auto& c : cases) EXPECT_EQ(linesOf(c.bytes), c.lines) << c.bytes;
}

TEST(TouchstoneLexing, ANumberIsTakenInOnePassExactlyAsTheRuleSays) {
  using lexing_cases::numberByTheRule;
  using lexing_cases::numberTaken;
  // Tokens and whether each is a number. The values are not checked here; the random run below
  // checks them.
  const struct {
    const char* token;
    bool number;
  } cases[] = {
      {"1", true},        {"1.", true},        {".5", true},        {"+1e3", true},   {"1E+03", true},
      {"-.5e-2", true},   {"00012", true},     {"1.e5", true},      {"-0", true},     {"1e-400", true},   {".4e-569", true},  {"0.004e-400", true},
      {"1d3", false},     {"+-1", false},      {"--1", false},      {"-+1", false},   {"++1", false},
      {".", false},       {"e5", false},       {"1e", false},       {"1e+", false},   {".e1", false},
      {"inf", false},     {"-nan", false},     {"+infinity", false}, {"0x10", false}, {"1.5.3", false},
      {"1e5.3", false},   {"1,5", false},      {"+", false},        {"-", false},     {"1e400", false},
      {"3.4028236e38", false},  // rounds beyond the largest single
      {"3.4028235e38", true},
  };
  // The parser and the reference rule must both agree with the table.
  for (const auto& c : cases) {
    EXPECT_EQ(numberTaken(c.token).has_value(), c.number) << c.token;
    EXPECT_EQ(numberByTheRule(c.token).has_value(), c.number) << c.token;
  }
  // Random tokens of the characters that matter agree with the rule, value
  // and all.
  std::mt19937 random(23);
  // Digits, the signs, the exponent letters and letters of words like inf and nan.
  const std::string_view alphabet = "0123456789..++--eEdxin ";
  for (int i = 0; i < 100000; ++i) {
    // Lengths from 1 to 8 characters.
    std::string t(1 + random() % 8, ' ');
    // The modulus leaves out the alphabet's last character, the blank, so tokens never contain
    // one.
    for (char& ch : t) ch = alphabet[random() % (alphabet.size() - 1)];
    const auto a = numberTaken(t), b = numberByTheRule(t);
    ASSERT_EQ(a.has_value(), b.has_value()) << t;
    if (a) {
      // Bit equality also separates -0 from 0, such as "-0" against "0".
      ASSERT_EQ(std::bit_cast<std::uint64_t>(*a), std::bit_cast<std::uint64_t>(*b)) << t;
    }
  }
}

TEST(TouchstoneLexing, TheSingleOfANumberIsItsOwnNearestEvenHalfwayBetweenTwo) {
  // The reader rounds the double it read on to a single where that cannot
  // differ from the decimal's own nearest single: everywhere but exactly
  // halfway between two singles. Decimals at, just below and just above
  // those points, and plain ones, against std::from_chars's single.
  auto own = [](const std::string& text) {
    // std::from_chars into a float gives the correctly rounded single of the whole decimal, which
    // is the reference.
    float f = 0;
    std::from_chars(text.data(), text.data() + text.size(), f);
    return f;
  };
  // The value as the reader takes it: parsed to a double, then made a single by exactSingle.
  auto taken = [](const std::string& text) {
    return formats::lexing::exactSingle(formats::lexing::parseNumber(text, 1)).value();
  };
  std::mt19937 random(16001);
  // Mantissas from 1 to 2, with exponents from -130 to 127, covering subnormal singles and values
  // just below the top of the range.
  std::uniform_real_distribution<float> mantissa(1, 2);
  std::uniform_int_distribution<int> exponent(-130, 127);
  char buf[1200];
  for (int i = 0; i < 10000; ++i) {
    const float f = std::ldexp(mantissa(random), exponent(random));
    // The point halfway between f and the next single up. It is exact in a double, because a
    // single's 24 bits plus one fit in 53.
    const double halfway = (static_cast<double>(f) + static_cast<double>(std::nextafter(f, HUGE_VALF))) / 2;
    // When f is the largest single, the next one up is infinity, and there is no finite halfway
    // point.
    if (!std::isfinite(halfway)) continue;
    // A double is a finite binary fraction, so 1000 digits are enough to print its exact decimal
    // value.
    std::snprintf(buf, sizeof buf, "%.1000e", halfway);  // its exact decimal
    std::string exact = buf;
    const auto e = exact.find('e');
    std::string mant = exact.substr(0, e), exp = exact.substr(e);
    while (mant.back() == '0') mant.pop_back();
    // For a mantissa such as "1.25" the three texts are 1.25, 1.250...01 and 1.24999..., with the
    // exponent kept. The fourth is to_string's six-decimal text of f.
    const std::string texts[] = {
        mant + exp,                                                        // halfway
        mant + "000000000000000000000000000000001" + exp,                  // just above
        mant.substr(0, mant.size() - 1) + std::to_string(mant.back() - '1') + "9999999999999999999" + exp,  // below
        std::to_string(f),
    };
    for (const auto& t : texts) {
      if (!lexing_cases::numberByTheRule(t)) continue;  // beyond the singles
      // Reading to a double first must not change the rounding, even at exact halfway points,
      // where two roundings could differ.
      ASSERT_EQ(std::bit_cast<std::uint32_t>(taken(t)), std::bit_cast<std::uint32_t>(own(t))) << t;
    }
  }
}

TEST(TouchstoneLexing, AFrequencyReadsTheSameHoweverItsNumbersAreLaidOut) {
  // The reference layout: one frequency per line, LF line ends.
  const std::string plain =
      "# MHz S MA R 50\n"
      "100 0.5 -60 4 100 0.05 40 0.6 -30\n"
      "200 0.45 -70 3.5 95 0.055 38 0.58 -34\n";
  // The same two frequencies with CR LF and no last line end, with tabs and trailing blanks, split
  // over lines between comments, with CR line ends and a byte-order mark followed by 0x1A, and in
  // other number forms and letter cases.
  const std::string layouts[] = {
      "# MHz S MA R 50\r\n100 0.5 -60 4 100 0.05 40 0.6 -30\r\n200 0.45 -70 3.5 95 0.055 38 0.58 -34",
      "# MHz S MA R 50\n100\t0.5 \t-60\t\t4 100 0.05 40 0.6 -30   \n\t200 0.45 -70 3.5 95 0.055 38 0.58 -34\t\n",
      // continuation rows, each pair on a line of its own, comments between
      "# MHz S MA R 50 ! the options\n100 0.5 -60 ! S11\n 4 100\n\n! a remark\n 0.05 40\r 0.6 -30\n"
      "200 0.45 -70 3.5 95\n0.055 38 0.58 -34",
      "\xEF\xBB\xBF# MHz S MA R 50\r100 0.5 -60 4 100 0.05 40 0.6 -30\r200 0.45 -70 3.5 95 0.055 38 0.58 -34\r\x1a",
      "# mhz s ma r 50\n+100 .5 -6e1 4. 1E2 5e-2 40 0.60 -30.0\n2e2 0.45 -70 3.5 95 0.055 38 0.58 -34\n",
  };
  const auto want = formats::readTouchstone(plain);
  ASSERT_TRUE(want.file);
  for (const auto& bytes : layouts) {
    const auto got = formats::readTouchstone(bytes);
    ASSERT_TRUE(got.file) << bytes << ": " << formats::describe(got.error);
    ASSERT_EQ(got.file->points.size(), want.file->points.size()) << bytes;
    // Every layout must give the same bits as the plain file.
    for (std::size_t i = 0; i < got.file->points.size(); ++i) expectSameBits(got.file->points[i], want.file->points[i], i);
  }
}

TEST(TouchstoneLexing, AnEndlessLineIsRefusedAtItsCountAndTheListingCountsExactly) {
  // "1 " a hundred thousand times on one line: refused for what it holds,
  // having been read once.
  std::string hostile = "# Hz S MA R 50\n";
  for (int i = 0; i < 100000; ++i) hostile += "1 ";
  const auto read = formats::readTouchstone(hostile);
  ASSERT_FALSE(read.file);
  EXPECT_EQ(read.error.line, 2);
  // The message counts every number on the line, so the line was read to its end.
  EXPECT_NE(formats::describe(read.error).find("100000 numbers where a frequency's line begins"), std::string::npos)
      << formats::describe(read.error);
  // The listing refuses the file at the same line as the full read.
  const auto listed = formats::summariseTouchstone(hostile);
  ASSERT_FALSE(listed.summary);
  EXPECT_EQ(listed.error.line, 2);

  // The listing's count, first and last, without the frequencies kept: as
  // the whole read gives them, repeated frequencies and noise rows aside.
  const std::string file =
      "# GHz\n1 .5 0 .1 0 2 0 .5 0\n1 .5 0 .1 0 2 0 .5 0\n2 .5 0 .1 0 2 0 .5 0\n3 .5 0 .1 0 2 0 .5 0\n"
      "2 1 .5 30 .2\n";
  // A repeated 1 GHz and a noise row at 2 GHz, whose frequency goes back.
  const auto whole = formats::readTouchstone(file);
  const auto summary = formats::summariseTouchstone(file);
  ASSERT_TRUE(whole.file && summary.summary);
  // The listing counts 3 points: the repeat is not counted and the noise row is not a point.
  EXPECT_EQ(summary.summary->points, 3u);
  EXPECT_EQ(summary.summary->points, whole.file->points.size());
  // The listing's first and last frequencies must match the full read's bits.
  EXPECT_EQ(bitsOf(summary.summary->first), bitsOf(whole.file->points.front().frequency));
  EXPECT_EQ(bitsOf(summary.summary->last), bitsOf(whole.file->points.back().frequency));
}

TEST(TouchstoneLexing, AWalkedNumberIsWhatTheRuleAndFromCharsSay) {
  // A sweep's numbers are walked once (their extent, a bound on their size)
  // and the frequency's value worked out from its digits where one rounding
  // is exact: random tokens, short and of many digits, against the rule and
  // std::from_chars, each followed by a line end as the walk needs.
  std::mt19937 random(4242);
  // Extra 0s, 9s and dots make long runs of digits and misplaced points more frequent.
  const std::string_view alphabet = "0123456789000999..+-eE";
  for (int i = 0; i < 200000; ++i) {
    // Every tenth token is up to 40 characters long; the others are up to 12.
    std::string t(1 + random() % (i % 10 == 0 ? 40 : 12), ' ');
    for (char& ch : t) ch = alphabet[random() % alphabet.size()];
    // Every third token is replaced by a decimal with many digits and a negative exponent up to
    // e-39.
    if (i % 3 == 0) t = std::to_string(random() % 100000) + "." + std::to_string(random()) + "e-" + std::to_string(random() % 40);
    // The walks need a character after the token, so a line end is added.
    const std::string line = t + "\n";
    const auto rule = lexing_cases::numberByTheRule(t);
    // walkNumber gives where the number ends and a bound on its size; walkedValue later works out
    // its value.
    const formats::lexing::WalkedNumber w = formats::lexing::walkNumber(line.data());
    int place = 0;
    // A second walk that gives the end and the power of ten bounding the magnitude through place.
    const char* end = formats::lexing::walkNumberText(line.data(), place);
    // Where the rule reads the whole token, both walks end just after it;
    // where it does not, neither reaches the line end with a number.
    const bool walked = w.end == line.data() + t.size();
    // The two walks must end at the same place.
    ASSERT_EQ(walked, end == line.data() + t.size()) << t;
    if (!walked) {
      ASSERT_FALSE(rule.has_value()) << t;
      continue;
    }
    double v = 0;
    // walkedValue gives false where it does not work the value out itself, and leaves that case to
    // the slower reading.
    const bool valued = formats::lexing::walkedValue(w, t, v);
    // Refused by walkedValue only beyond single precision or below a
    // double's range (the rule's 0), where the slow road words it.
    if (!valued) {
      ASSERT_TRUE(!rule || *rule == 0) << t;
    } else {
      ASSERT_TRUE(rule.has_value()) << t;
      ASSERT_EQ(std::bit_cast<std::uint64_t>(v), std::bit_cast<std::uint64_t>(*rule)) << t;
      // The bound holds: the magnitude lies below 10^placeAbove.
      if (v != 0) {
        // For example, 123.4 has place 3: log10 of 123.4 is about 2.09, which is below 3.
        ASSERT_LT(std::log10(std::fabs(v)), place + 1e-9) << t;
        ASSERT_LT(std::log10(std::fabs(v)), w.placeAbove() + 1e-9) << t;
      }
    }
  }
}

TEST(TouchstoneLexing, QuickLinesReadAsEveryLineIsReadTheGeneralWay) {
  // A sweep's lines walked quickly against every line read the general
  // way: the same points to the bit, or the same refusal at the same line;
  // and read as a sweep (the values taken later) and listed, the same.
  const std::string head = "! sweep\n# Hz S MA R 50\n";
  const std::string row = "1000000 0.95 -2.8e+01 5.2 169.7 8.3e-05 137.3 0.62 -14.7\n";
  // The frequency in Hz for row k: 1 MHz plus 1 kHz times k, so the frequencies rise with k.
  auto rowAt = [](int k, const std::string& tail) {
    return std::to_string(1000000 + 1000 * k) + " " + tail;
  };
  // Eight numbers in MA form, with exponents of both signs.
  const std::string tail = "0.95 -2.8e+01 5.2 169.7 8.3e-05 137.3 0.62 -14.7";
  // n rows, each ended by the given line end.
  auto rows = [&](int n, const std::string& end = "\n") {
    std::string out;
    for (int k = 0; k < n; ++k) out += rowAt(k, tail) + end;
    return out;
  };
  // Clean files, then one change each: no last line end, 0x1A, other number forms, a remark,
  // numbers split over lines, an option line inside a frequency, ten or seven numbers, malformed
  // numbers, a number beyond the single range, one below the double range, a negative magnitude, a
  // repeat, a frequency going back, a noise row, a negative frequency, dB values whose magnitudes
  // go past the largest single, RI, R 75, Y, and version 2 with and without an order.
  const std::vector<std::string> files = {
      head + rows(5),
      head + rows(5, "\r\n"),
      head + rows(5, "\r"),
      head + rows(4) + rowAt(4, tail),                              // no end to the last line
      head + rows(3) + "\x1a" + rows(2),                            // DOS's end of file
      head + rows(3) + rowAt(3, "0.95\t-28 +5.2 169.7 .83e-4 137.3 6.2E-1 -14.7 ") + "\n",
      head + rows(3) + rowAt(3, tail + " ! a remark") + "\n",
      head + rows(3) + rowAt(3, "0.95 -2.8e+01 5.2 169.7") + "\n 8.3e-05 137.3 0.62 -14.7\n",
      head + rows(3) + rowAt(3, "0.95 -2.8e+01 5.2 169.7") + "\n# MHz\n 8.3e-05 137.3 0.62 -14.7\n" + rows(0),
      head + rows(3) + rowAt(3, tail + " 1") + "\n",                // ten numbers
      head + rows(3) + rowAt(3, "0.95 -2.8e+01 5.2 169.7 8.3e-05 137.3 0.62") + "\n",
      head + rows(3) + rowAt(3, "0.95 -2.8e+01 5.2 1.6.9 8.3e-05 137.3 0.62 -14.7") + "\n",
      head + rows(3) + rowAt(3, "0.95 -2.8e+01 5.2 169.7 8.3e- 137.3 0.62 -14.7") + "\n",
      head + rows(3) + rowAt(3, "0.95 -2.8e+01 5.2 169.7 8.3e-05 137.3 0.62 1e39") + "\n",
      head + rows(3) + rowAt(3, "0.95 -2.8e+01 5.2 169.7 8.3e-05 137.3 0.62 1e37") + "\n",
      head + rows(3) + rowAt(3, "1e-400 -2.8e+01 5.2 169.7 8.3e-05 137.3 0.62 -14.7") + "\n",
      head + rows(3) + rowAt(3, "-0.95 -2.8e+01 5.2 169.7 8.3e-05 137.3 0.62 -14.7") + "\n",
      head + rows(3) + rowAt(2, tail) + "\n",                       // a frequency given again
      head + rows(3) + rowAt(1, tail) + "\n",                       // one going back
      head + rows(3) + "1001000 1.2 0.5 30 0.4\n",                  // noise parameters
      head + rows(3) + "-5 " + tail + "\n",
      "# GHz S DB R 50\n" + rows(2) + "3000000 -3 10 790 20 -40 30 -1 40\n",
      "# GHz S DB R 50\n" + rows(2) + "3000000 -3 10 771 20 -40 30 -1 40\n",
      "# GHz S DB R 50\n" + rows(2) + "3000000 -3 10 120 20 -40 30 -1 40\n",
      "# Hz S RI R 50\n" + rows(4),
      "# Hz S RI R 50\n" + rows(2) + "3000000 2e38 2e38 0 0 0 0 0 0\n",
      "# Hz S MA R 75\n" + rows(3),
      "# Hz Y RI R 50\n" + rows(3),
      "[Version] 2.0\n# Hz S MA R 50\n[Number of Ports] 2\n[Two-Port Data Order] 12_21\n"
      "[Number of Frequencies] 3\n[Network Data]\n" + rows(3) + "[End]\n",
      "[Version] 2.0\n# Hz S MA R 50\n[Number of Ports] 2\n[Number of Frequencies] 3\n[Network Data]\n" + rows(3),
      "[Version] 2.0\n# Hz S MA R 50\n[Number of Ports] 2\n[Two-Port Data Order] 12_21\n[Matrix Format] Lower\n"
      "[Number of Frequencies] 2\n[Network Data]\n1000000 0.9 10 0.1 20 0.8 30\n2000000 0.9 10 0.1 20 0.8 30\n",
  };
  // The line-by-line reader is the reference. The quick reader and the sweep reader must both
  // succeed or fail together with it.
  for (const std::string& file : files) {
    const auto quick = formats::readTouchstone(file);
    const auto general = formats::lexing::readTouchstoneLineByLine(file);
    ASSERT_EQ(quick.file.has_value(), general.file.has_value()) << file;
    const auto sweep = formats::sweepTouchstone(file);
    ASSERT_EQ(sweep.sweep.has_value(), general.file.has_value()) << file;
    if (!general.file) {
      // On failure, all three readers must give the same message, including the line number.
      EXPECT_EQ(formats::describe(quick.error), formats::describe(general.error)) << file;
      EXPECT_EQ(formats::describe(sweep.error), formats::describe(general.error)) << file;
      continue;
    }
    const auto& want = general.file->points;
    ASSERT_EQ(quick.file->points.size(), want.size()) << file;
    ASSERT_EQ(sweep.sweep->size(), want.size()) << file;
    // Every index, so that points builds the whole sweep for comparison.
    std::vector<std::size_t> all(want.size());
    for (std::size_t i = 0; i < all.size(); ++i) all[i] = i;
    const auto taken = sweep.sweep->points(all);
    for (std::size_t i = 0; i < want.size(); ++i) {
      // The quick read and the values the sweep builds later must both match the reference to the
      // bit.
      expectSameBits(quick.file->points[i], want[i], i);
      expectSameBits(taken[i], want[i], i);
    }
    const auto listed = formats::summariseTouchstone(file);
    ASSERT_TRUE(listed.summary) << file;
    // The listing's count must equal the number of points the full read kept.
    EXPECT_EQ(listed.summary->points, want.size());
    EXPECT_EQ(bitsOf(listed.summary->last), bitsOf(want.back().frequency));
  }
}
