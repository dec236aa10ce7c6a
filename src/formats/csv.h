// Tables as CSV (RFC 4180) for a spreadsheet or a script: one header row of
// names with their units, one row per line, numbers with every digit of the
// single they hold (the shortest text that reads back as that single).
//
// A text cell (a file name) is what a user or a file gave and may start as a
// spreadsheet formula ("=HYPERLINK(...)", "+cmd|...", "-2+3", "@SUM(...)"):
// such a cell is opened with an apostrophe, which a spreadsheet takes as
// "text follows" and shows no more, so that it is never run. A cell holding
// a comma, a double quote or a line end is quoted, its quotes doubled.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "records/records.h"

namespace formats {

using core::Single;
using records::DataSet;

// Numbers of everyday size are written without an exponent.
bool plainSized(double v);
// The shortest text that reads back as the same single.
std::string shortestSingle(Single v);

// One text cell, guarded and quoted.
std::string csvText(std::string_view text);
// The cells joined by commas, and the line's end.
std::string csvRow(const std::vector<std::string>& cells, std::string_view end);
// A file's lines end as RFC 4180 says.
inline constexpr std::string_view kCsvFileLineEnd = "\r\n";

// The data set's listing, as the data menu's "l" shows it: the frequency,
// then magnitude and angle in degrees of S11, S12, S21 and S22.
inline constexpr std::string_view kListingCsvHeader =
    "freq_mhz,s11_mag,s11_deg,s12_mag,s12_deg,s21_mag,s21_deg,s22_mag,s22_deg";
std::string listingCsvBytes(const DataSet& data);

// The stability survey, as the data menu's "k" shows it: the frequency,
// 20 log10 |S21|, K, |Delta| and B1. An arithmetic fault of a point
// (|S12 S21| = 0) throws, as the survey on the screen does.
inline constexpr std::string_view kSurveyCsvHeader = "freq_mhz,s21_db,k,delta_mag,b1";
std::string surveyCsvBytes(const DataSet& data);

}  // namespace formats
