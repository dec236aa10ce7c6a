// The data menu's stabiliser ("stab"): the band, the design frequency and
// the margin asked for, the ranked table of the search, the network the
// user picks added to the data set, and the device as it was restored.
// A called operation of the data menu: a fault inside it abandons it there.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/format.h"
#include "dataset/dataset.h"
#include "modify/stabilise.h"
#include "shell/flow.h"
#include "shell/screen_pager.h"

namespace program {

namespace {

using console::plainNumber;
using console::Using;

// The numbers of a typed line, separated by commas; nothing when a field is
// not one number alone (blanks inside a number are part of it, as the
// console reads numbers: "1 000" is 1000).
std::optional<std::vector<Single>> typedNumbers(std::string_view text) {
  std::vector<Single> out;
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = std::min(text.find(',', start), text.size());
    std::string_view field = text.substr(start, comma - start);
    while (!field.empty() && (field.back() == ' ' || field.back() == '\t')) field.remove_suffix(1);
    const auto parsed = console::parseNumber(field);
    if (field.find_first_of("0123456789") == std::string_view::npos || parsed.end != field.size() || !parsed.value)
      return std::nullopt;
    out.push_back(*parsed.value);
    if (comma == text.size()) return out;
    start = comma + 1;
  }
}

// A prompt and the whole line typed after it, commas and all (the
// console's prompted input would take a comma as the end of a value).
std::string typedLine(Program& p, std::string_view prompt) {
  std::string line = p.con.lineInput(std::string(prompt) + "? ", console::AfterInput::NextLine);
  while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.pop_back();
  line.erase(0, line.find_first_not_of(" \t"));
  return line;
}

// A message of several lines, one per '\n'.
void printLines(console::LineOutput& out, std::string_view text) {
  for (std::size_t start = 0;;) {
    const std::size_t end = text.find('\n', start);
    out.line(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) return;
    start = end + 1;
  }
}

void keyForDataMenu(Program& p) {
  p.screen().newline();
  p.screen().line("Press any key for the data menu.");
  p.con.waitKey();
  p.con.cls();
}

// A figure in running text: the template's digits, the blanks before it
// left out.
std::string fixed(double v, std::string_view tmpl = "#####.###") {
  std::string s = console::formatUsing(tmpl, Single(static_cast<float>(v)));
  s.erase(0, s.find_first_not_of(' '));
  return s;
}

std::string mhz(Single f) { return plainNumber(f) + " MHz"; }

std::string bandText(const StabilityAim& aim) { return plainNumber(aim.lowerMhz) + " to " + mhz(aim.upperMhz); }

std::string gainText(const MaximumGain& g) { return std::string(g.stable ? "MAG " : "MSG ") + fixed(g.db, "####.##") + " dB"; }

// ------------------------------------------------------------ the aim

struct Band {
  Single lower, upper;
};

Band wholeDataSet(const DataSet& data) {
  Band b{data.point(1).frequency, data.point(1).frequency};
  for (int k = 2; Single(k) <= data.pointCount; ++k) {
    b.lower = std::min(b.lower, data.point(k).frequency);
    b.upper = std::max(b.upper, data.point(k).frequency);
  }
  return b;
}

// The aim typed in, step by step, each refused until it is one the search
// takes; nothing when the user goes back to the data menu.
std::optional<StabilityAim> askAim(Program& p) {
  auto& out = p.screen();
  const DataSet& data = p.data;
  const Band whole = wholeDataSet(data);
  StabilityAim aim{whole.lower, whole.upper, whole.lower, kDefaultStabilityMargin};
  const auto refused = [&] {
    const auto why = stabilityAimRefusal(data, aim);
    if (why) printLines(out, *why);
    return why.has_value();
  };

  out.line("Band to make stable: its lower and upper frequency in MHz (500, 1500),");
  out.line("or Enter alone for every frequency of the data set.");
  for (;;) {
    const std::string typed = typedLine(p, "Band");
    aim.lowerMhz = whole.lower;
    aim.upperMhz = whole.upper;
    if (!typed.empty()) {
      const auto v = typedNumbers(typed);
      if (!v || v->size() != 2) {
        out.line("Type two numbers, the lower and the upper frequency, or Enter alone.");
        continue;
      }
      aim.lowerMhz = (*v)[0];
      aim.upperMhz = (*v)[1];
    }
    if (!refused()) break;
  }
  out.newline();
  out.line("Design frequency, where the gain counts: one of the data set's.");
  for (;;) {
    const std::string typed = typedLine(p, "Design frequency (MHz; Enter alone returns)");
    if (typed.empty()) return std::nullopt;
    const auto v = typedNumbers(typed);
    if (!v || v->size() != 1) {
      out.line("Type one frequency of the data set in MHz, or Enter alone.");
      continue;
    }
    aim.designMhz = (*v)[0];
    if (!refused()) break;
  }
  out.newline();
  for (;;) {
    const std::string typed = typedLine(p, "Margin: mu and mu' above (Enter alone for 1.05)");
    aim.margin = kDefaultStabilityMargin;
    if (!typed.empty()) {
      const auto v = typedNumbers(typed);
      if (!v || v->size() != 1) {
        out.line("Type one number, 1 or more, or Enter alone.");
        continue;
      }
      aim.margin = (*v)[0];
    }
    if (!refused()) break;
  }
  return aim;
}

// ------------------------------------------------------------ the table

// Both least factors and where they occur, for running text.
std::string leastText(const BandStability& b) {
  return "least mu " + fixed(b.leastMu) + " at " + mhz(b.leastMuMhz) + ", least mu' " + fixed(b.leastMuPrime) +
         " at " + mhz(b.leastMuPrimeMhz);
}

void tableHeading(console::LineOutput& out, const StabiliserSearch& search, const StabilityAim& aim) {
  const bool reached = search.outcome == StabiliserSearch::Outcome::Reached;
  out.line("Aim: mu and mu' above ", plainNumber(aim.margin), " from ", bandText(aim), " (",
           std::to_string(search.bandPoints), " frequencies).");
  if (reached) {
    out.line(std::to_string(search.candidates), " networks of E24 resistors tried; the best of each form, by gain:");
  } else {
    out.line("None of the ", std::to_string(search.candidates),
             " networks of E24 resistors tried reaches it; the nearest of");
    out.line("each form, highest least mu or mu' first:");
  }
  out.newline();
  // Over the columns of tableRow, each head ending where its figures end.
  const bool noise = search.device.fminDb.has_value();
  const auto heads = [&out, noise](std::initializer_list<std::pair<int, std::string_view>> columns,
                                   std::string_view fmin) {
    std::string line;
    for (const auto& [end, text] : columns) {
      line.resize(static_cast<std::size_t>(end) - text.size(), ' ');
      line += text;
    }
    if (noise) {
      line.resize(79 - fmin.size(), ' ');
      line += fmin;
    }
    out.line(line);
  };
  heads({{17, " # Network (ohms)"}, {41, "least"}, {47, "at"}, {54, "least"}, {60, "at"}, {66, "gain"}, {73, "cost"}},
        "Fmin");
  heads({{41, "mu"}, {47, "MHz"}, {54, "mu'"}, {60, "MHz"}, {66, "dB"}, {73, "dB"}}, "dB");
}

std::string field(std::string_view tmpl, double v) { return console::formatUsing(tmpl, Single(static_cast<float>(v))); }

// The least mu or mu' as printed, six columns: up to 99.999.
std::string factorField(double v) { return v >= 100 ? "  >100" : field("##.###", v); }

// One row of the table: a network's figures (number 0: the device alone,
// which has no cost). Columns: 1-2 the number, 4-34 the network, 36-41 and
// 42-47 the least mu and its frequency (whole MHz), 49-54 and 55-60 those of
// mu', 61-66 the gain and 67 its mark, 68-73 the cost, 74-79 Fmin.
void tableRow(console::LineOutput& out, std::size_t number, const std::string& what, const StabilisedFigures& f,
              const StabilisedFigures& device) {
  std::string line = number == 0 ? "  " : (number < 10 ? " " : "") + std::to_string(number);
  line += " " + what;
  line.resize(std::max<std::size_t>(line.size() + 1, 35), ' ');
  line += factorField(f.band.leastMu) + field("######", f.band.leastMuMhz.value()) + " ";
  line += factorField(f.band.leastMuPrime) + field("######", f.band.leastMuPrimeMhz.value());
  line += field("###.##", f.gain.db);
  // A gain that is only the maximum stable gain: K < 1 remains at the
  // design frequency.
  line += f.gain.stable ? " " : "*";
  // A cost that rounds to nothing is none, not "-0.00".
  const double cost = device.gain.db - f.gain.db;
  line += number == 0 ? std::string(6, ' ') : field("###.##", std::abs(cost) < 0.005 ? 0.0 : cost);
  if (f.fminDb) line += field("###.##", *f.fminDb);
  while (!line.empty() && line.back() == ' ') line.pop_back();
  out.line(line);
}

void tableFoot(console::LineOutput& out, const StabiliserSearch& search, const StabilityAim& aim) {
  const bool anyMsg = !search.device.gain.stable || std::any_of(search.rows.begin(), search.rows.end(),
                                                                [](const StabiliserRow& r) { return !r.figures.gain.stable; });
  out.newline();
  out.line("gain: the maximum available gain (MAG) at ", mhz(aim.designMhz), ";");
  out.line("cost: what the network takes of the device's own.");
  if (anyMsg) out.line("*: the maximum stable gain (MSG) instead, where K < 1 remains at ", mhz(aim.designMhz));
  if (search.device.fminDb)
    out.line("Fmin: the least noise figure with the network in place, at ", mhz(aim.designMhz));
}

void tableRows(Program& p, console::LineOutput& out, const StabiliserSearch& search, bool paged) {
  ScreenPager pager;
  tableRow(out, 0, "the device alone", search.device, search.device);
  for (std::size_t i = 0; i < search.rows.size(); ++i) {
    tableRow(out, i + 1, networkShortText(search.rows[i].network), search.rows[i].figures, search.device);
    if (paged) pager.afterRow(p);
  }
}

void printTable(Program& p, const StabiliserSearch& search, const StabilityAim& aim) {
  auto& out = p.printer();
  out.line("Stabilising resistors for ", p.data.fileName.empty() ? std::string("the typed data set") : p.data.fileName);
  out.newline();
  tableHeading(out, search, aim);
  tableRows(p, out, search, false);
  tableFoot(out, search, aim);
  out.formFeed();
  out.endJob();
}

// ------------------------------------------------------------ the steps

void showAlreadyStable(Program& p, const StabiliserSearch& search, const StabilityAim& aim) {
  auto& out = p.screen();
  p.con.cls();
  out.line("The device is unconditionally stable already from ", bandText(aim), ":");
  out.line("  ", leastText(search.device.band), ",");
  out.line("  both above the margin, ", plainNumber(aim.margin), ".");
  out.newline();
  out.line("Nothing is added.");
  keyForDataMenu(p);
}

void showAdded(Program& p, const StabiliserRow& row, const StabilisedFigures& device, const StabilityAim& aim) {
  auto& out = p.screen();
  const DataSet& data = p.data;
  const StabilisedFigures& f = row.figures;
  p.con.cls();
  out.line("Added to the device at every frequency of the data set:");
  for (std::size_t i = data.additions.size() - row.network.size(); i < data.additions.size(); ++i)
    out.line("  ", data.additions[i]);
  out.newline();
  out.line("From ", bandText(aim), ":");
  out.line("  ", leastText(f.band));
  out.line("At ", mhz(aim.designMhz), ":");
  out.line("  ", gainText(f.gain), ", the device alone ", gainText(device.gain));
  if (f.fminDb && device.fminDb)
    out.line("  Fmin ", fixed(*f.fminDb, "###.##"), " dB, the device alone ", fixed(*device.fminDb, "###.##"), " dB");
  out.newline();
  if (data.noise.empty()) {
    out.line("The data set carries no noise parameters.");
  } else {
    out.line("Noise parameters worked out anew at ", std::to_string(data.noise.size()),
             " frequencies, the resistors' noise in.");
  }
  out.line("The device as it was is kept: this item of the data menu restores it, until");
  out.line("the data set is saved as a .DAT file or another one is read.");
  keyForDataMenu(p);
}

// The table, and the row the user picks; nothing for none.
std::optional<std::size_t> pickRow(Program& p, const StabiliserSearch& search, const StabilityAim& aim) {
  auto& out = p.screen();
  p.con.cls();
  tableHeading(out, search, aim);
  tableRows(p, out, search, true);
  tableFoot(out, search, aim);
  out.newline();
  const std::string count = std::to_string(search.rows.size());
  for (;;) {
    const std::string typed =
        typedLine(p, "Row to add to the device (1 to " + count + "), P to print, Enter alone for none");
    if (typed.empty()) return std::nullopt;
    if (typed == "p" || typed == "P") {
      calledOperation(p, [&] {
        printTable(p, search, aim);
        out.line("The table went to the printer.");
      });
      continue;
    }
    const auto v = typedNumbers(typed);
    if (v && v->size() == 1) {
      const long n = core::roundHalfEven((*v)[0]);
      if (Single(static_cast<int>(n)) == (*v)[0] && n >= 1 && n <= static_cast<long>(search.rows.size()))
        return static_cast<std::size_t>(n - 1);
    }
    out.line("Type a row's number from 1 to ", count, ", P, or Enter alone.");
  }
}

// With a device kept from before: restore it, search again, or leave it.
// True to go on to the search.
bool offerRestore(Program& p) {
  auto& out = p.screen();
  const DataSet& before = *p.unstabilised;
  out.line("Added to the device of the data set since the stabiliser first changed it:");
  const auto& added = p.data.additions;
  const std::size_t from = added.size() >= before.additions.size() ? before.additions.size() : 0;
  for (std::size_t i = from; i < added.size(); ++i) out.line("  ", added[i]);
  out.newline();
  out.line("  r  restore the device as it was before, bit for bit");
  out.line("  s  search again, on the device as it is now");
  out.line("  n  leave the data set as it is");
  out.newline();
  std::string answer;
  do {
    answer = typedLine(p, "Your choice (r, s or n)");
    for (char& c : answer) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  } while (answer != "r" && answer != "s" && answer != "n");
  if (answer == "s") {
    p.con.cls();
    return true;
  }
  if (answer == "r") {
    p.data = std::move(*p.unstabilised);
    p.unstabilised.reset();
    p.con.cls();
    out.line("The data set is back as it was: ", p.data.fileName.empty() ? std::string("typed in") : p.data.fileName,
             ", ", std::to_string(core::roundHalfEven(p.data.pointCount)), " frequencies, ",
             p.data.noise.empty() ? std::string("no") : std::to_string(p.data.noise.size()), " noise points.");
    keyForDataMenu(p);
    return false;
  }
  p.con.cls();
  return false;
}

}  // namespace

void stabiliseDataSet(Program& p) {
  auto& out = p.screen();
  p.con.cls();
  if (dataSetMissing(p)) return;
  out.line("Stable by design: resistors that make the device unconditionally stable");
  out.newline();
  if (p.unstabilised && !offerRestore(p)) return;
  // What no aim can mend: no point, or no S-parameters.
  {
    const Single f = p.data.holdsPoints() ? p.data.point(1).frequency : Single(0);
    if (const auto why = stabilityAimRefusal(p.data, {f, f, f, kDefaultStabilityMargin})) {
      printLines(out, *why);
      out.line("Nothing is changed.");
      keyForDataMenu(p);
      return;
    }
  }
  const Band whole = wholeDataSet(p.data);
  out.line("The data set ", p.data.fileName.empty() ? std::string("typed in") : p.data.fileName, ": ",
           std::to_string(core::roundHalfEven(p.data.pointCount)), " frequencies, ", plainNumber(whole.lower), " to ",
           mhz(whole.upper), p.data.noise.empty() ? "." : ", with noise parameters.");
  out.newline();
  const auto aim = askAim(p);
  if (!aim) {
    p.con.cls();
    return;
  }
  const StabiliserSearch search = searchStabilisers(p.data, *aim);
  if (search.outcome == StabiliserSearch::Outcome::AlreadyStable) {
    showAlreadyStable(p, search, *aim);
    return;
  }
  const auto picked = pickRow(p, search, *aim);
  if (!picked) {
    p.con.cls();
    return;
  }
  const StabiliserRow& row = search.rows[*picked];
  DataSet before = p.data;
  addStabilisingNetwork(p.data, row.network);
  // The first device is the one kept: a second network goes on top of the
  // first, and restoring takes both away.
  if (!p.unstabilised) p.unstabilised = std::move(before);
  showAdded(p, row, search.device, *aim);
}

}  // namespace program
