// designer survey [--at MHZ] [--csv] FILE...: the stability of many devices
// at a glance, without the menus. Each data file (a .DAT text or record
// file, or Touchstone) is read as the program reads the file it starts
// with, and surveyed as the data menu's survey goes through it; one row a
// file, as an aligned table or as CSV, on standard output. A file that
// cannot be read is one line on standard error (its name, the line and what
// is wrong), and the others are surveyed all the same. Nothing is drawn: no
// virtual PC, no window runtime.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace frontend {

struct SurveyOptions {
  std::optional<float> atMhz;
  bool csv = false;
  bool help = false;  // --help: designer's help, which gives the survey's too
  std::vector<std::string> files;
};

// The arguments after "survey"; nullopt with the reason in `error` on a
// bad command line.
std::optional<SurveyOptions> parseSurveyOptions(const std::vector<std::string>& args, std::string& error);

// The exit statuses of a survey, as the README lists them.
inline constexpr int kSurveyAllRead = 0;
inline constexpr int kSurveyFileFailed = 1;  // a file could not be read or surveyed; the others were
inline constexpr int kSurveyBadUse = 2;      // a bad command line

// The fixed header of --csv, on which scripts may rely.
inline constexpr const char* kSurveyCsvHeader =
    "file,points,fmin_mhz,fmax_mhz,kmin,kmin_mhz,mumin,mumin_mhz,stable,at_mhz,s21_db,k,mu,gmax_db,gmax_kind";

// Surveys the files; returns the exit status.
int runSurvey(const SurveyOptions& options, std::ostream& out, std::ostream& err);

}  // namespace frontend
