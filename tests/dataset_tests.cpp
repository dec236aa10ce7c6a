// Device data sets: the text and record file forms, the save-name rule, the
// stability of a point, and the row layouts of the listing and the survey.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "core/polar.h"
#include "dataset/dataset.h"
#include "datafile/failure_words.h"
#include "dataset/tables.h"
#include "example_devices.h"
#include "formats/dat_files.h"
#include "test_support.h"

using core::FailureKind;
using core::RuntimeFailure;
using core::Single;
using program::DataSet;
using program::FrequencyPoint;

namespace {

using testing_support::crlfLines;
using testing_support::failureOf;
using testing_support::kDesignExample;
using testing_support::pointOf;

// The design example at 1000 MHz.
const FrequencyPoint kExample = pointOf(kDesignExample, 1000);

// ------------------------------------------------------------ save names

TEST(SaveFileName, KeepsEightCharactersAndRefusesATypedExtensionOrNoName) {
  struct Case {
    const char* answer;
    std::optional<std::string> name;
  } cases[] = {
      {"AMP.DAT", std::nullopt},           // the fourth character from the end is the point
      {"amp.txt", std::nullopt},
      {"AMPLIFIER1", "AMPLIFIE.DAT"},      // cut to 8 characters
      {"A", "A.DAT"},
      {"amp", "amp.DAT"},                  // the case is kept as typed
      {".AB", std::nullopt},               // shorter than four: its first character is tested
      {"AB.", "AB..DAT"},
      {"X.DA", "X.DA.DAT"},                // four characters: the first is not a point
      {"NAME.D", "NAME.D.DAT"},
      {"", std::nullopt},                  // no name: would be the hidden file ".DAT"
      {" ", std::nullopt},                 // blanks (typed in quotes) are no name either
      {"        X", std::nullopt},         // what is kept of it is blank
      {" A", " A.DAT"},                    // a name with blanks in it is the user's
  };
  for (const auto& c : cases) EXPECT_EQ(program::saveFileName(c.answer), c.name) << c.answer;
}

// ------------------------------------------------------------ text files

DataSet threePoints() {
  DataSet d;
  d.pointCount = 3;
  d.biasVoltage = 10;
  d.biasCurrent = 20;
  d.points[1] = pointOf({0.5f, -45, 0.05f, 40, 4, 90, 0.6f, -30}, 1000);
  d.points[2] = pointOf({0.45f, -60, 0.06f, 38, 3.5f, 80, 0.55f, -35}, 1500);
  d.points[3] = pointOf({0.4f, -75, 0.07f, 35, 3, 70, 0.5f, -40}, 2000);
  return d;
}

TEST(TextDataFile, LaysOutOneValueOrPairPerLine) {
  const auto lines = crlfLines(formats::textDataFileBytes(threePoints()));
  ASSERT_EQ(lines.size(), 16u);  // line 1 and five lines per point
  struct Case {
    std::size_t line;
    const char* text;
  } cases[] = {
      {1, " 3, 10, 20"},        // count, V, Iq: no space before a comma, a space for the sign
      {2, " 1000"},             // 5k - 3: the frequency
      {3, " .5,-45"},           // 5k - 2: S11, no 0 before the point, no space before a minus
      {4, " .05, 40"},          // 5k - 1: S12
      {5, " 4, 89.99999"},      // 5k: S21; 90 degrees there and back is 89.99999
      {6, " .6,-30"},           // 5k + 1: S22
      {7, " 1500"},
      {16, " .5,-40"},
  };
  for (const auto& c : cases) EXPECT_EQ(lines[c.line - 1], c.text) << "line " << c.line;
}

TEST(TextDataFile, WritesAsManyBlocksAsTheCountRoundsTo) {
  struct Case {
    float count;
    std::size_t lines;
    const char* first;
  } cases[] = {
      {2.5f, 11, " 2.5, 10, 20"},  // a half goes to the even number
      {1.5f, 11, " 1.5, 10, 20"},
      {2.4f, 11, " 2.4, 10, 20"},
      {3, 16, " 3, 10, 20"},
  };
  for (const auto& c : cases) {
    DataSet d = threePoints();
    d.pointCount = c.count;
    const auto lines = crlfLines(formats::textDataFileBytes(d));
    EXPECT_EQ(lines.size(), c.lines) << c.count;
    EXPECT_EQ(lines[0], c.first);
  }
}

TEST(TextDataFile, ReadsTheLaidOutFormAndTheOneLineFormAlike) {
  const char* forms[] = {
      " 2, 10, 20\r\n 1000\r\n .5,-45\r\n .05, 40\r\n 4, 90\r\n .6,-30\r\n"
      " 2000\r\n .4,-75\r\n .07, 35\r\n 3, 70\r\n .5,-40\r\n",
      "2,10,20,1000,.5,-45,.05,40,4,90,.6,-30,2000,.4,-75,.07,35,3,70,.5,-40\r\n",
      // Line ends of a file edited on Linux, and spaces as separators.
      "2 10 20\n1000\n0.5 -45\n0.05 40\n4 90\n0.6 -30\n2000\n0.4 -75\n0.07 35\n3 70\n0.5 -40\n",
  };
  for (const char* form : forms) {
    DataSet d;
    formats::readTextDataInto(form, d);
    EXPECT_EQ(d.pointCount, Single(2)) << form;
    EXPECT_EQ(d.biasVoltage, Single(10));
    EXPECT_EQ(d.biasCurrent, Single(20));
    const FrequencyPoint& p1 = d.points[1];
    const FrequencyPoint& p2 = d.points[2];
    EXPECT_EQ(p1.frequency, Single(1000));
    EXPECT_EQ(p1.s11Mag, Single(0.5f));
    EXPECT_EQ(p1.s11Ang, Single(-45) * core::kDegToRad);  // degrees in the file, radians in memory
    EXPECT_EQ(p1.s12Ang, Single(40) * core::kDegToRad);   // file order S11, S12, S21, S22
    EXPECT_EQ(p1.s21Mag, Single(4));
    EXPECT_EQ(p1.s22Ang, Single(-30) * core::kDegToRad);
    EXPECT_EQ(p2.frequency, Single(2000));
    EXPECT_EQ(p2.s22Mag, Single(0.5f));
  }
}

TEST(TextDataFile, CountDecidesHowManyPointsAreRead) {
  const std::string point = " 1000\r\n .5,-45\r\n .05, 40\r\n 4, 90\r\n .6,-30\r\n";
  std::string fourHundredOne = " 401, 10, 20\r\n";
  for (int k = 0; k < 401; ++k) fourHundredOne += point;
  struct Case {
    const char* what;
    std::string bytes;
    std::optional<FailureKind> failure;
    float count;  // when read
    int pointsRead;
  } cases[] = {
      {"fractional count", " 2.5, 10, 20\r\n" + point + point + point, std::nullopt, 2.5f, 2},
      {"count of 0", " 0, 10, 20\r\n" + point, std::nullopt, 0, 0},
      {"text for a count", "none, 10, 20\r\n" + point, std::nullopt, 0, 0},
      {"negative count", "-1, 10, 20\r\n" + point, std::nullopt, -1, 0},
      {"short file", " 3, 10, 20\r\n" + point + point + " 3000\r\n .5,-45\r\n", FailureKind::InputPastEnd, 0, 0},
      {"empty file", "", FailureKind::InputPastEnd, 0, 0},
      {"count above 400", fourHundredOne, FailureKind::SubscriptOutOfRange, 0, 0},
  };
  for (const auto& c : cases) {
    DataSet d;
    const FrequencyPoint untouched = pointOf({0.1f, 1, 0.1f, 1, 1, 1, 0.1f, 1}, 55);
    for (auto& slot : d.points) slot = untouched;
    d.pointCount = 7;
    EXPECT_EQ(failureOf([&] { formats::readTextDataInto(c.bytes, d); }), c.failure) << c.what;
    if (c.failure) {
      // A read that fails leaves the data set as it was.
      EXPECT_EQ(d.pointCount, Single(7)) << c.what;
      EXPECT_EQ(d.points[1].frequency, untouched.frequency) << c.what;
      continue;
    }
    EXPECT_EQ(d.pointCount, Single(c.count)) << c.what;
    for (int k = 1; k <= 3; ++k) {
      const bool read = k <= c.pointsRead;
      EXPECT_EQ(d.points[static_cast<std::size_t>(k)].frequency, read ? Single(1000) : untouched.frequency)
          << c.what << " point " << k;
    }
  }
}

// ---------------------------------------------------------- record files

// One 126-byte record of nine 14-byte fields; the bytes after each value are
// filled with noise that the reader must ignore.
class RecordFile {
 public:
  void header(std::int16_t count, float v, float iq) {
    std::string r(formats::kRecordBytes, '\xA5');
    const auto u = static_cast<std::uint16_t>(count);
    r[0] = static_cast<char>(u & 0xFF);
    r[1] = static_cast<char>(u >> 8);
    putReal(r, 1, v);
    putReal(r, 2, iq);
    bytes += r;
  }
  void point(const std::vector<float>& nine) {
    std::string r(formats::kRecordBytes, '\x5A');
    for (std::size_t f = 0; f < nine.size(); ++f) putReal(r, f, nine[f]);
    bytes += r;
  }
  std::string bytes;

 private:
  static void putReal(std::string& r, std::size_t field, float v) {
    std::uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    for (int i = 0; i < 4; ++i) r[field * formats::kRecordFieldBytes + i] = static_cast<char>((bits >> (8 * i)) & 0xFF);
  }
};

TEST(RecordDataFile, ReadsLittleEndianFieldsAtTheirOffsets) {
  RecordFile f;
  f.header(2, 8.5f, 35);
  f.point({1000, 0.5f, -45, 0.05f, 40, 4, 90, 0.6f, -30});
  f.point({2000, 0.4f, -75, 0.07f, 35, 3, 70, 0.5f, -40});
  ASSERT_EQ(f.bytes.size(), 3 * 126u);
  DataSet d;
  formats::readRecordDataInto(f.bytes, d);
  EXPECT_EQ(d.pointCount, Single(2));
  EXPECT_EQ(d.biasVoltage, Single(8.5f));
  EXPECT_EQ(d.biasCurrent, Single(35));
  const FrequencyPoint& p1 = d.points[1];
  EXPECT_EQ(p1.frequency, Single(1000));
  EXPECT_EQ(p1.s11Mag, Single(0.5f));
  EXPECT_EQ(p1.s11Ang, Single(-45) * core::kDegToRad);
  EXPECT_EQ(p1.s12Mag, Single(0.05f));
  EXPECT_EQ(p1.s12Ang, Single(40) * core::kDegToRad);
  EXPECT_EQ(p1.s21Mag, Single(4));
  EXPECT_EQ(p1.s21Ang, Single(90) * core::kDegToRad);
  EXPECT_EQ(p1.s22Mag, Single(0.6f));
  EXPECT_EQ(p1.s22Ang, Single(-30) * core::kDegToRad);
  EXPECT_EQ(d.points[2].frequency, Single(2000));
  EXPECT_EQ(d.points[2].s22Ang, Single(-40) * core::kDegToRad);
}

TEST(RecordDataFile, CountAndLengthDecideWhatIsRead) {
  const std::vector<float> point = {1000, 0.5f, -45, 0.05f, 40, 4, 90, 0.6f, -30};
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* what;
    std::function<void(RecordFile&)> build;
    std::optional<FailureKind> failure;
    float count;
    int pointsRead;
  } cases[] = {
      {"count of 0", [&](RecordFile& f) { f.header(0, 5, 5); f.point(point); }, std::nullopt, 0, 0},
      {"empty file", [](RecordFile&) {}, std::nullopt, 0, 0},
      {"part of record 1", [](RecordFile& f) { f.header(1, 5, 5); f.bytes.resize(100); }, std::nullopt, 0, 0},
      {"negative count", [&](RecordFile& f) { f.header(-2, 5, 5); f.point(point); }, std::nullopt, -2, 0},
      {"count above 32767 reads negative", [&](RecordFile& f) { f.header(-32768, 5, 5); }, std::nullopt, -32768, 0},
      {"short file", [&](RecordFile& f) { f.header(3, 5, 5); f.point(point); f.point(point); },
       FailureKind::InputPastEnd, 0, 0},
      {"last record cut", [&](RecordFile& f) { f.header(1, 5, 5); f.point(point); f.bytes.pop_back(); },
       FailureKind::InputPastEnd, 0, 0},
      {"count above 400", [&](RecordFile& f) { f.header(401, 5, 5); for (int k = 0; k < 401; ++k) f.point(point); },
       FailureKind::SubscriptOutOfRange, 0, 0},
      {"no number", [&](RecordFile& f) { f.header(1, 5, 5); f.point({1000, nan}); }, FailureKind::Overflow, 0, 0},
      {"one of two", [&](RecordFile& f) { f.header(1, 5, 5); f.point(point); f.point(point); }, std::nullopt, 1, 1},
  };
  for (const auto& c : cases) {
    RecordFile f;
    c.build(f);
    DataSet d;
    d.pointCount = 7;
    EXPECT_EQ(failureOf([&] { formats::readRecordDataInto(f.bytes, d); }), c.failure) << c.what;
    if (c.failure) {
      // A read that fails leaves the data set as it was.
      EXPECT_EQ(d.pointCount, Single(7)) << c.what;
      EXPECT_EQ(d.points[1].frequency, Single(0)) << c.what;
      continue;
    }
    EXPECT_EQ(d.pointCount, Single(c.count)) << c.what;
    EXPECT_EQ(d.points[1].frequency, c.pointsRead >= 1 ? Single(1000) : Single(0)) << c.what;
    EXPECT_EQ(d.points[2].frequency, Single(0)) << c.what;
  }
}

// -------------------------------------------------------- point stability

TEST(FindFrequency, ThePointAsTheListShowsItOrExactly) {
  DataSet d;
  d.pointCount = 3;
  d.points[1].frequency = 100;
  d.points[2].frequency = Single(static_cast<float>(1234567891.0 / 1e6));  // listed as 1234.568
  d.points[3].frequency = 1234.568f;  // the text's own single: typed, it is this one
  EXPECT_EQ(program::findFrequency(d, 100), 1);
  EXPECT_EQ(program::findFrequency(d, 1234.568f), 3);
  EXPECT_EQ(program::findFrequency(d, d.points[2].frequency), 2);
  d.pointCount = 2;
  EXPECT_EQ(program::findFrequency(d, 1234.568f), 2);
  EXPECT_EQ(program::findFrequency(d, 1234.57f), 0);
}

TEST(PointStability, TheExampleDevice) {
  const auto s = program::stabilityOf(kExample);
  EXPECT_NEAR(s.deltaMag.value(), 0.455f, 0.0005f);
  EXPECT_NEAR(s.k.value(), 1.49f, 0.005f);
  EXPECT_NEAR(s.b1.value(), 0.683f, 0.0005f);
  EXPECT_NEAR(s.b2.value(), 0.903f, 0.0005f);
  // The digits the stability analysis prints for the same device.
  EXPECT_EQ(console::freeFormat(s.k), " 1.492841");
  EXPECT_EQ(console::freeFormat(s.deltaMag), " .4551225");
  EXPECT_EQ(console::freeFormat(s.b1), " .6828635");
}

TEST(PointStability, OutputStabilityCircleOfTheExample) {
  const auto c = program::outputStabilityCircle(kExample);
  EXPECT_NEAR(c.centreMag.value(), 2.57f, 0.01f);
  EXPECT_NEAR((c.centreAng * core::kRadToDeg).value(), 41.2f, 0.1f);
  EXPECT_NEAR(c.radius.value(), 1.31f, 0.01f);
}

TEST(PointStability, CircleCentreKeepsTheSignOfD) {
  // |S22| well below |Delta|: d = |S22|^2 - |Delta|^2 < 0, and the centre
  // lies opposite conj(C2); the radius stays positive.
  const FrequencyPoint p = pointOf({0.9f, -150, 0.3f, 20, 3, 60, 0.1f, -20}, 1000);
  const auto s = program::stabilityOf(p);
  ASSERT_LT(p.s22Mag.value(), s.deltaMag.value());
  const auto c = program::outputStabilityCircle(p);
  EXPECT_LT(c.centreMag.value(), 0.0f);
  EXPECT_GT(c.radius.value(), 0.0f);
}

// --------------------------------------------------------------- tables

// Collects printed lines as the printer would, without a printer.
class LinesOut final : public console::LineOutput {
 public:
  int position() const override { return static_cast<int>(current_.size()) + 1; }
  void newline() override {
    lines.push_back(current_);
    current_.clear();
  }
  std::vector<std::string> lines;

 protected:
  void emit(std::uint8_t ch) override {
    if (static_cast<int>(current_.size()) >= kWidth) newline();
    current_ += static_cast<char>(ch);
  }

 private:
  std::string current_;
};

TEST(ListingTable, HeaderAndRows) {
  LinesOut out;
  program::printListingHeader(out);
  program::printListingRow(out, pointOf({0.5f, -45, 0.05f, 40, 4, 90, 0.6f, -30}, 1000));
  program::printListingRow(out, pointOf({0.99f, 180, 0.0001f, -180, 50, -0.04f, 0.01f, 0}, 10));
  // A frequency with six digits overflows its field; the row no longer fits
  // and its last field goes to a line of its own.
  program::printListingRow(out, pointOf({0.5f, -45, 0.05f, 40, 4, 90, 0.6f, -30}, 100000));
  const std::vector<std::string> expected = {
      "  Freq      S11M    S11A      S12M    S12A      S21M    S21A      S22M    S22A",
      " 1000.0    5.0E-01  -45.0    5.0E-02   40.0    4.0E+00   90.0    6.0E-01  -30.0",
      "   10.0    9.9E-01  180.0    1.0E-04 -180.0    5.0E+01   -0.0    1.0E-02    0.0",
      "%100000.0    5.0E-01  -45.0    5.0E-02   40.0    4.0E+00   90.0    6.0E-01",
      "  -30.0",
  };
  EXPECT_EQ(out.lines, expected);
  EXPECT_EQ(expected[1].size(), 79u);
}

TEST(SurveyTable, HeaderAndRows) {
  LinesOut out;
  program::printSurveyHeader(out);
  // K, |Delta| and B1 of the last two rows agree with a double-precision
  // evaluation of the same formulas to the digits shown.
  const auto row = [&out](const FrequencyPoint& p) { program::printSurveyRow(out, p, program::stabilityOf(p)); };
  row(kExample);
  row(pointOf({0.5f, -60, 0.05f, 40, 1, 100, 0.6f, -30}, 1500));   // |S21| = 1: 0 dB
  row(pointOf({0.5f, -60, 0.05f, 40, 10, 100, 0.6f, -30}, 2000));  // |S21| = 10: 20 dB
  const std::vector<std::string> expected = {
      "Frequency     S21 dB        K > 1      Detla < 1     B1 > 0",
      "   1000.00     12.04         1.49          0.46        0.68",
      "   1500.00      0.00         5.02          0.33        0.78",
      "   2000.00     20.00         0.92          0.73        0.36",
  };
  EXPECT_EQ(out.lines, expected);
}

// Each report's words for every failure kind: the disk's for the Touchstone
// dialogues, a data file's for the start file's note.
TEST(FailureWords, EachReportKeepsItsOwnWords) {
  using core::FailureKind;
  const struct {
    FailureKind kind;
    const char* disk;
    const char* dataFile;
  } cases[] = {
      {FailureKind::FileNotFound, "there is no such file", "File not found"},
      {FailureKind::BadFileName, "it leads outside this folder, or is no file name here", "Bad file name"},
      {FailureKind::DiskFull, "the disk is full", "Disk full"},
      {FailureKind::DeviceFault, "the disk could not read or write it", "Device fault"},
      {FailureKind::PermissionDenied, "permission denied", "Permission denied"},
      {FailureKind::SubscriptOutOfRange, "the disk could not read or write it", "its count is above 400 points"},
      {FailureKind::InputPastEnd, "the disk could not read or write it", "it ends before its last point"},
      {FailureKind::Overflow, "the disk could not read or write it", "a number is beyond single precision"},
      {FailureKind::DivisionByZero, "the disk could not read or write it", "Division by zero"},
      {FailureKind::IllegalFunctionCall, "the disk could not read or write it", "Illegal function call"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(core::failureName(c.kind));
    EXPECT_EQ(datafile::diskFailureWords(c.kind), c.disk);
    EXPECT_EQ(datafile::dataFileFailureWords(c.kind), c.dataFile);
  }
  // Where the system gave a reason, the disk's report gives it.
  EXPECT_EQ(datafile::diskFailureWords(RuntimeFailure(FailureKind::DeviceFault, "X.s2p", ENAMETOOLONG)),
            "file name too long");
  EXPECT_EQ(datafile::diskFailureWords(RuntimeFailure(FailureKind::PermissionDenied, "X.s2p", EROFS)),
            "read-only file system");
  EXPECT_EQ(datafile::diskFailureWords(RuntimeFailure(FailureKind::FileNotFound, "X.s2p")), "there is no such file");
}

}  // namespace
