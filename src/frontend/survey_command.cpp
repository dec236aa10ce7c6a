#include "frontend/survey_command.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <ostream>

#include "core/failure.h"
#include "datafile/device_survey.h"
#include "datafile/start_file.h"
#include "formats/csv.h"

namespace frontend {

namespace {

using core::Single;
using datafile::BandFigures;
using datafile::FiguresAt;
using formats::shortestSingle;

// A file name as a terminal may show it: a control character (a line end,
// an escape sequence) becomes "?".
std::string shown(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  return out;
}

std::string fixed(Single v, int decimals) {
  if (!std::isfinite(v.value())) return shortestSingle(v);
  char buf[64];
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v.value(), std::chars_format::fixed, decimals);
  return std::string(buf, end);
}

struct Surveyed {
  std::string file;
  BandFigures band;
  std::optional<FiguresAt> at;
};

// The CSV row of a file: numbers with every digit of their single.
std::vector<std::string> csvCells(const Surveyed& s, std::optional<float> atMhz) {
  const BandFigures& b = s.band;
  std::vector<std::string> cells{formats::csvText(s.file), std::to_string(b.points), shortestSingle(b.fminMhz),
                                 shortestSingle(b.fmaxMhz),    shortestSingle(b.kmin),  shortestSingle(b.kminMhz),
                                 shortestSingle(b.mumin),      shortestSingle(b.muminMhz), b.stable ? "yes" : "no"};
  cells.push_back(atMhz ? shortestSingle(Single(*atMhz)) : "");
  if (s.at) {
    for (Single v : {s.at->s21Db, s.at->k, s.at->mu, s.at->gmaxDb}) cells.push_back(shortestSingle(v));
    cells.emplace_back(s.at->mag ? "MAG" : "MSG");
  } else {
    cells.insert(cells.end(), 5, "");
  }
  return cells;
}

// The row of the aligned table: K and mu to 4 decimals, dB to 2; "*" marks
// a frequency between the file's points, "-" one outside its band.
std::vector<std::string> tableCells(const Surveyed& s, std::optional<float> atMhz) {
  const BandFigures& b = s.band;
  std::vector<std::string> cells{shown(s.file),           std::to_string(b.points), shortestSingle(b.fminMhz),
                                 shortestSingle(b.fmaxMhz), fixed(b.kmin, 4),       shortestSingle(b.kminMhz),
                                 fixed(b.mumin, 4),          shortestSingle(b.muminMhz), b.stable ? "yes" : "no"};
  if (!atMhz) return cells;
  cells.push_back(shortestSingle(Single(*atMhz)) + (s.at && s.at->interpolated ? "*" : ""));
  if (s.at) {
    for (const auto& text : {fixed(s.at->s21Db, 2), fixed(s.at->k, 4), fixed(s.at->mu, 4), fixed(s.at->gmaxDb, 2)})
      cells.push_back(text);
    cells.emplace_back(s.at->mag ? "MAG" : "MSG");
  } else {
    cells.insert(cells.end(), 5, "-");
  }
  return cells;
}

void printTable(const std::vector<std::vector<std::string>>& rows, std::ostream& out) {
  std::vector<std::size_t> widths;
  for (const auto& row : rows) {
    widths.resize(std::max(widths.size(), row.size()));
    for (std::size_t i = 0; i < row.size(); ++i) widths[i] = std::max(widths[i], row[i].size());
  }
  for (const auto& row : rows) {
    std::string line;
    for (std::size_t i = 0; i < row.size(); ++i) {
      const std::string pad(widths[i] - row[i].size(), ' ');
      if (i > 0) line += "  ";
      // The file's name to the left, the figures to the right.
      line += i == 0 ? row[i] + pad : pad + row[i];
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    out << line << '\n';
  }
}

}  // namespace

std::optional<SurveyOptions> parseSurveyOptions(const std::vector<std::string>& args, std::string& error) {
  SurveyOptions o;
  bool optionsEnd = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (optionsEnd || a == "-" || !a.starts_with("-")) {
      o.files.push_back(a);
    } else if (a == "--") {
      optionsEnd = true;
    } else if (a == "--help" || a == "-h") {
      o.help = true;
      return o;
    } else if (a == "--csv") {
      o.csv = true;
    } else if (a == "--at") {
      if (i + 1 >= args.size()) {
        error = "--at needs a frequency in MHz";
        return std::nullopt;
      }
      const std::string& v = args[++i];
      char* end = nullptr;
      const double mhz = std::strtod(v.c_str(), &end);
      const auto single = static_cast<float>(mhz);
      if (v.empty() || !end || *end || !std::isfinite(single) || single <= 0) {
        error = "--at wants a frequency in MHz above 0, not '" + v + "'";
        return std::nullopt;
      }
      o.atMhz = single;
    } else {
      error = "unknown argument of survey: " + a;
      return std::nullopt;
    }
  }
  if (o.files.empty()) {
    error = "survey needs one data file at least";
    return std::nullopt;
  }
  return o;
}

int runSurvey(const SurveyOptions& options, std::ostream& out, std::ostream& err) {
  int status = kSurveyAllRead;
  const auto tell = [&](const std::string& what) { err << "designer: survey: " << shown(what) << '\n'; };
  std::vector<std::vector<std::string>> table;
  if (options.csv) {
    out << kSurveyCsvHeader << '\n';
  } else {
    table.push_back({"file", "points", "fmin MHz", "fmax MHz", "K min", "at MHz", "mu min", "at MHz", "stable"});
    if (options.atMhz)
      table.front().insert(table.front().end(), {"at MHz", "S21 dB", "K", "mu", "Gmax dB", "Gmax"});
  }
  bool interpolated = false, outside = false;
  for (const std::string& file : options.files) {
    auto read = datafile::readDataFile(file);
    if (!read.data) {
      // The refusal: the file, and the line and what is wrong there.
      tell(read.notes.empty() ? file + ": cannot be read" : read.notes.back());
      status = kSurveyFileFailed;
      continue;
    }
    // What became of the file on the way (thinned, renormalised), after
    // the form it was read as.
    for (std::size_t i = 1; i < read.notes.size(); ++i) tell(read.notes[i]);
    Surveyed s{file, {}, std::nullopt};
    try {
      s.band = datafile::bandFigures(*read.data);
      if (options.atMhz) s.at = datafile::figuresAt(*read.data, Single(*options.atMhz));
    } catch (const core::RuntimeFailure& f) {
      tell(file + ": the stability survey stops: " + f.what());
      status = kSurveyFileFailed;
      continue;
    }
    if (options.atMhz && !s.at) {
      outside = true;
      tell(file + ": " + shortestSingle(Single(*options.atMhz)) + " MHz is outside its band, " +
           shortestSingle(s.band.fminMhz) + " to " + shortestSingle(s.band.fmaxMhz) + " MHz: no figures there");
    } else if (s.at && s.at->interpolated) {
      interpolated = true;
      if (options.csv)
        tell(file + ": " + shortestSingle(s.at->mhz) + " MHz is not one of its points: interpolated between " +
             shortestSingle(s.at->lowerMhz) + " and " + shortestSingle(s.at->upperMhz) + " MHz");
    }
    if (options.csv) {
      out << formats::csvRow(csvCells(s, options.atMhz), "\n");
    } else {
      table.push_back(tableCells(s, options.atMhz));
    }
  }
  if (!options.csv) {
    printTable(table, out);
    if (interpolated)
      out << "* not one of the file's points: interpolated between the two beside it (magnitude and unwrapped "
             "angle)\n";
    if (outside) out << "- outside the file's band\n";
  }
  out.flush();
  return status;
}

}  // namespace frontend
