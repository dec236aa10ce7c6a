// The figures of the survey of many devices, the CSV cells they are written
// in, and the names CSV files are given: hand-solvable two-ports and tables
// of cases.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "datafile/device_survey.h"
#include "formats/csv.h"
#include "formats/file_name.h"

namespace {

using core::Single;
using records::DataSet;
using records::FrequencyPoint;

// A point from polar values in degrees, in the order S11, S12, S21, S22.
FrequencyPoint point(float mhz, float s11, float s11Deg, float s12, float s12Deg, float s21, float s21Deg, float s22,
                     float s22Deg) {
  const auto rad = [](float deg) { return Single(static_cast<float>(deg * std::numbers::pi / 180)); };
  return {mhz, s11, rad(s11Deg), s12, rad(s12Deg), s21, rad(s21Deg), s22, rad(s22Deg)};
}

DataSet dataSetOf(std::initializer_list<FrequencyPoint> points) {
  DataSet d;
  d.pointCount = static_cast<int>(points.size());
  int k = 1;
  for (const auto& p : points) d.points[static_cast<std::size_t>(k++)] = p;
  return d;
}

TEST(Csv, TextCellsAreDisarmedAndQuoted) {
  const std::pair<const char*, const char*> cases[] = {
      {"NPN.s2p", "NPN.s2p"},
      {"", ""},
      {"x=1.s2p", "x=1.s2p"},  // a formula only at the start
      // The characters that start a formula, and tab and carriage return.
      {"=HYPERLINK(1)", "'=HYPERLINK(1)"},
      {"+cmd.s2p", "'+cmd.s2p"},
      {"-2+3", "'-2+3"},
      {"@SUM(A1)", "'@SUM(A1)"},
      {"\t=1", "'\t=1"},
      {"\r=1", "\"'\r=1\""},
      // RFC 4180: a comma, a quote or a line end quoted, quotes doubled.
      {"a,b.s2p", "\"a,b.s2p\""},
      {"say \"hi\"", "\"say \"\"hi\"\"\""},
      {"two\nlines", "\"two\nlines\""},
      {"=a,\"b\"", "\"'=a,\"\"b\"\"\""},
  };
  for (const auto& [text, cell] : cases) EXPECT_EQ(formats::csvText(text), cell) << text;
  EXPECT_EQ(formats::csvRow({"a", "", "1.5"}, "\r\n"), "a,,1.5\r\n");
}

TEST(Csv, FileNames) {
  const std::pair<const char*, const char*> taken[] = {{"LIST", "LIST.csv"}, {"table.CSV", "table.CSV"},
                                                       {"my table", "my table.csv"}};
  for (const auto& [typed, name] : taken) {
    const auto n = formats::csvFileName(typed);
    EXPECT_EQ(n.name, name) << typed;
    EXPECT_TRUE(n.refusal.empty()) << typed;
  }
  const std::pair<const char*, const char*> refused[] = {
      {"LIST.txt", "written as a .csv file"}, {"../LIST", "may not hold a folder"}, {".csv", "begins with a dot"},
      {"A\x1b", "control character"},         {" LIST", "begin or end with a blank"},
  };
  for (const auto& [typed, why] : refused) {
    const auto n = formats::csvFileName(typed);
    EXPECT_TRUE(n.name.empty()) << typed;
    EXPECT_NE(n.refusal.find(why), std::string::npos) << typed << ": " << n.refusal;
  }
}

TEST(Csv, ListingAndSurveyTables) {
  const DataSet d = dataSetOf({point(100, 0.5f, -60, 0.05f, 40, 4, 100, 0.6f, -30),
                               point(1000, 0.25f, 0, 0.5f, 0, 10, 0, 0.75f, 0)});
  EXPECT_EQ(formats::listingCsvBytes(d).substr(0, formats::kListingCsvHeader.size() + 2),
            std::string(formats::kListingCsvHeader) + "\r\n");
  // Zero angles come through exactly; magnitudes with every digit.
  EXPECT_NE(formats::listingCsvBytes(d).find("\r\n1000,0.25,0,0.5,0,10,0,0.75,0\r\n"), std::string::npos);
  // |S21| = 10 is 20 dB; K of the classic survey, (|Delta|^2 - |S11|^2 -
  // |S22|^2 + 1) / (2 |S12| |S21|) with Delta = 0.25 * 0.75 - 5 = -4.8125:
  // (23.16015625 - 0.0625 - 0.5625 + 1) / 10 = 2.353515625; B1 = 0.0625 -
  // 0.5625 - 23.16015625 + 1 = -22.66015625. All exact in singles.
  const std::string survey = formats::surveyCsvBytes(d);
  EXPECT_EQ(survey.substr(0, formats::kSurveyCsvHeader.size()), formats::kSurveyCsvHeader);
  EXPECT_NE(survey.find("\r\n1000,20,2.3535156,4.8125,-22.660156\r\n"), std::string::npos) << survey;
}

// Hand-solvable two-ports: a through line (K = 1, mu = 1: the edge), a
// matched 6 dB attenuator (K = 2.125, mu = 4, MAG = |S21|^2 = 0.25), and a
// matched amplifier with much feedback (K = 1.25 but |Delta| = 2: mu = 0.5,
// unstable, MSG = |S21/S12| = 8).
TEST(DeviceSurvey, HandSolvedTwoPorts) {
  const DataSet d = dataSetOf({point(100, 0, 0, 1, 0, 1, 0, 0, 0), point(200, 0, 0, 0.5f, 0, 0.5f, 0, 0, 0),
                               point(300, 0, 0, 0.5f, 0, 4, 0, 0, 0)});
  const auto band = datafile::bandFigures(d);
  EXPECT_EQ(band.points, 3);
  EXPECT_EQ(band.fminMhz, Single(100));
  EXPECT_EQ(band.fmaxMhz, Single(300));
  EXPECT_EQ(band.kmin, Single(1));
  EXPECT_EQ(band.kminMhz, Single(100));
  EXPECT_FLOAT_EQ(band.mumin.value(), 0.5f);
  EXPECT_EQ(band.muminMhz, Single(300));
  EXPECT_FALSE(band.stable);

  const auto attenuator = datafile::figuresAt(d, 200);
  ASSERT_TRUE(attenuator);
  EXPECT_FALSE(attenuator->interpolated);
  EXPECT_FLOAT_EQ(attenuator->k.value(), 2.125f);
  EXPECT_FLOAT_EQ(attenuator->mu.value(), 4);
  EXPECT_TRUE(attenuator->mag);
  EXPECT_NEAR(attenuator->gmaxDb.value(), 10 * std::log10(0.25), 1e-5);
  EXPECT_NEAR(attenuator->s21Db.value(), 20 * std::log10(0.5), 1e-5);

  const auto amplifier = datafile::figuresAt(d, 300);
  ASSERT_TRUE(amplifier);
  EXPECT_FLOAT_EQ(amplifier->k.value(), 1.25f);
  EXPECT_FALSE(amplifier->mag);
  EXPECT_NEAR(amplifier->gmaxDb.value(), 10 * std::log10(8.0), 1e-5);

  // The attenuator alone is stable at every frequency.
  EXPECT_TRUE(datafile::bandFigures(dataSetOf({point(200, 0, 0, 0.5f, 0, 0.5f, 0, 0, 0)})).stable);
}

// Between two points: magnitudes and angles in a straight line, the angle
// the shorter way round: 170 and -170 degrees meet at 180, not at 0.
TEST(DeviceSurvey, InterpolatedTheShorterWayRound) {
  // Given out of order: the neighbours are found by frequency.
  const DataSet d = dataSetOf({point(200, 0.5f, -170, 0.1f, 10, 4, -170, 0.5f, 0),
                               point(100, 0.3f, 170, 0.1f, 30, 2, 170, 0.5f, 0)});
  const auto at = datafile::pointAt(d, 150);
  ASSERT_TRUE(at);
  EXPECT_TRUE(at->interpolated);
  EXPECT_EQ(at->lowerMhz, Single(100));
  EXPECT_EQ(at->upperMhz, Single(200));
  EXPECT_FLOAT_EQ(at->point.s21Mag.value(), 3);
  EXPECT_NEAR(std::fabs(at->point.s21Ang.value()), std::numbers::pi, 1e-6);
  EXPECT_FLOAT_EQ(at->point.s11Mag.value(), 0.4f);
  EXPECT_NEAR(at->point.s12Ang.value(), 20 * std::numbers::pi / 180, 1e-6);
  // A quarter of the way: 170 + 5 degrees.
  EXPECT_NEAR(datafile::pointAt(d, 125)->point.s21Ang.value(), 175 * std::numbers::pi / 180, 1e-6);
  // A point of the file is that point; outside the band there is none.
  EXPECT_FALSE(datafile::pointAt(d, 200)->interpolated);
  EXPECT_FALSE(datafile::pointAt(d, 99.9f));
  EXPECT_FALSE(datafile::pointAt(d, 200.1f));
  EXPECT_FALSE(datafile::figuresAt(d, 1000));
}

TEST(DeviceSurvey, NoTransmissionFaultsAsTheSurveyDoes) {
  EXPECT_THROW(datafile::bandFigures(dataSetOf({point(100, 0.5f, 0, 0, 0, 4, 0, 0.5f, 0)})), core::RuntimeFailure);
  EXPECT_THROW(datafile::bandFigures(DataSet{}), core::RuntimeFailure);
}

}  // namespace
