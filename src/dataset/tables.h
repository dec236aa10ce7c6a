// The two tables of the data set, one row per frequency point, printed the
// same way on the screen and on the printer.
//
// Listing (79 columns): frequency "#####.#", then for S11, S12, S21 and S22
// the magnitude "##.#^^^^" and the angle in degrees "#####.#", three spaces
// between the groups; labels Freq, S11M, S11A, ... at columns 3, 13, 21, ...
//
// Stability survey: frequency and 20 log10|S21| "#######.##", then K at
// column 24, |Delta| at 38 and B1 at 50 with the same template; the header
// keeps the classic program's "Detla < 1".
#pragma once

#include "console/line_output.h"
#include "design/stability.h"
#include "shell/program.h"
#include "shell/screen_pager.h"

namespace program {

// The LIST window's third choice, beside "s" (screen) and "p" (printer):
// the table as a CSV file.
inline constexpr std::string_view kCsvChoice = "csv";
// Asks for the CSV file's name and writes `bytes` there (what = "The
// listing", "The stability survey"), then says what was written.
void writeCsvTable(Program& p, std::string_view what, const std::string& bytes);

void printListingHeader(console::LineOutput& out);
void printListingRow(console::LineOutput& out, const FrequencyPoint& point);

// pointStability of one frequency point of the data set.
PointStabilityResult stabilityOf(const FrequencyPoint& point);

void printSurveyHeader(console::LineOutput& out);
void printSurveyRow(console::LineOutput& out, const FrequencyPoint& point, const PointStabilityResult& s);

}  // namespace program
