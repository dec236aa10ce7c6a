// The data menu's stabiliser ("stab"): the band, the design frequency and
// the margin asked for, the ranked table of the search, the network the
// user picks added to the data set, and the device as it was restored.
// A called operation of the data menu: a fault inside it abandons it there.
#include <algorithm>
#include <cctype>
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
    const std::string typed = p.con.inputText("Band");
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
    const std::string typed = p.con.inputText("Design frequency (MHz; Enter alone returns)");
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
    const std::string typed = p.con.inputText("Margin: mu and mu' above (Enter alone for 1.05)");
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

void deviceLines(console::LineOutput& out, const StabilityAim& aim, const StabilisedFigures& d) {
  std::string line = "The device alone: least mu " + fixed(d.band.leastMu) + " at " + mhz(d.band.leastMuMhz) +
                     ", least mu' " + fixed(d.band.leastMuPrime) + " at " + mhz(d.band.leastMuPrimeMhz);
  out.line(line, ";");
  line = "at " + mhz(aim.designMhz) + " " + gainText(d.gain);
  if (d.fminDb) line += ", Fmin " + fixed(*d.fminDb, "###.##") + " dB";
  out.line(line, ".");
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
  deviceLines(out, aim, search.device);
  out.newline();
  // Over the columns of tableRow, each head ending where its figures end.
  const bool noise = search.device.fminDb.has_value();
  const auto endingAt = [&out](int column, std::string_view text) {
    out.column(column + 1 - static_cast<int>(text.size()));
    out.put(text);
  };
  out.put(" # Network (ohms)");
  for (const auto& [column, text] : {std::pair{39, "least"}, {46, "at MHz"}, {52, "least"}, {59, "at MHz"}, {65, "gain"},
                                     {72, "cost"}})
    endingAt(column, text);
  if (noise) endingAt(78, "Fmin");
  out.newline();
  for (const auto& [column, text] : {std::pair{39, "mu"}, {52, "mu'"}, {65, "dB"}, {72, "dB"}}) endingAt(column, text);
  if (noise) endingAt(78, "dB");
  out.newline();
}

void rightAligned(console::LineOutput& out, const std::string& text, int width) {
  if (static_cast<int>(text.size()) < width) out.spaces(width - static_cast<int>(text.size()));
  out.put(text);
}

// The least mu or mu' as printed, six columns: up to 99.999.
void factorField(console::LineOutput& out, double v) {
  if (v >= 100) {
    out.put("  >100");
  } else {
    out.put(Using{"##.###", Single(static_cast<float>(v))});
  }
}

void tableRow(console::LineOutput& out, std::size_t number, const StabiliserRow& row, const StabilisedFigures& device) {
  const StabilisedFigures& f = row.figures;
  // Columns: 1-2 the number, 4-33 the network, 34-39 and 40-46 the least
  // mu and its frequency, 47-52 and 53-59 those of mu', 60-65 the gain and
  // 66 its mark, 67-72 the cost, 73-78 Fmin.
  rightAligned(out, std::to_string(number), 2);
  out.put(" ", networkShortText(row.network));
  out.column(34);
  factorField(out, f.band.leastMu);
  rightAligned(out, plainNumber(f.band.leastMuMhz), 7);
  out.column(47);
  factorField(out, f.band.leastMuPrime);
  rightAligned(out, plainNumber(f.band.leastMuPrimeMhz), 7);
  out.column(60);
  out.put(Using{"###.##", Single(static_cast<float>(f.gain.db))});
  // A gain that is only the maximum stable gain: the network leaves the
  // device conditionally stable at the design frequency.
  out.put(f.gain.stable ? " " : "*");
  out.put(Using{"###.##", Single(static_cast<float>(device.gain.db - f.gain.db))});
  if (f.fminDb) out.put(Using{"###.##", Single(static_cast<float>(*f.fminDb))});
  out.newline();
}

void tableFoot(console::LineOutput& out, const StabiliserSearch& search, const StabilityAim& aim) {
  const bool anyMsg = std::any_of(search.rows.begin(), search.rows.end(),
                                  [](const StabiliserRow& r) { return !r.figures.gain.stable; });
  out.newline();
  out.line("gain: the MAG at ", mhz(aim.designMhz), " with the network in place;");
  out.line("cost: the gain it takes, against the device's own ",
           search.device.gain.stable ? "MAG." : "MSG (K < 1 there).");
  if (anyMsg) out.line("*: only the MSG, the network leaves K < 1 at ", mhz(aim.designMhz), ".");
  if (search.device.fminDb)
    out.line("Fmin: the least noise figure of the device with the network, at ", mhz(aim.designMhz), ".");
}

void printTable(Program& p, const StabiliserSearch& search, const StabilityAim& aim) {
  auto& out = p.printer();
  out.line("Stabilising resistors for ", p.data.fileName.empty() ? std::string("the typed data set") : p.data.fileName);
  out.newline();
  tableHeading(out, search, aim);
  for (std::size_t i = 0; i < search.rows.size(); ++i) tableRow(out, i + 1, search.rows[i], search.device);
  tableFoot(out, search, aim);
  out.formFeed();
  out.endJob();
}

// ------------------------------------------------------------ the steps

void showAlreadyStable(Program& p, const StabiliserSearch& search, const StabilityAim& aim) {
  auto& out = p.screen();
  p.con.cls();
  out.line("The device is unconditionally stable over ", bandText(aim), " with the margin:");
  out.line("least mu ", fixed(search.device.band.leastMu), " at ", mhz(search.device.band.leastMuMhz),
           ", least mu' ", fixed(search.device.band.leastMuPrime), " at ", mhz(search.device.band.leastMuPrimeMhz),
           ", both above ", fixed(aim.margin.value()), ".");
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
  out.line("Over ", bandText(aim), ": least mu ", fixed(f.band.leastMu), " at ", mhz(f.band.leastMuMhz),
           ", least mu' ", fixed(f.band.leastMuPrime), " at ", mhz(f.band.leastMuPrimeMhz), ".");
  out.line("At ", mhz(aim.designMhz), ": ", gainText(f.gain), ", the device alone ", gainText(device.gain), ".");
  if (data.noise.empty()) {
    out.line("The data set carries no noise parameters.");
  } else {
    std::string noise = "Noise parameters worked out anew at " + std::to_string(data.noise.size()) + " frequencies";
    if (f.fminDb && device.fminDb)
      noise += "; Fmin at " + mhz(aim.designMhz) + " " + fixed(*f.fminDb, "###.##") + " dB (was " +
               fixed(*device.fminDb, "###.##") + " dB)";
    out.line(noise, ".");
  }
  out.newline();
  out.line("The device as it was is kept: this item of the data menu restores it, until");
  out.line("the data set is saved as a .DAT file or another one is read.");
  keyForDataMenu(p);
}

// The table, and the row the user picks; nothing for none.
std::optional<std::size_t> pickRow(Program& p, const StabiliserSearch& search, const StabilityAim& aim) {
  auto& out = p.screen();
  p.con.cls();
  tableHeading(out, search, aim);
  ScreenPager pager;
  for (std::size_t i = 0; i < search.rows.size(); ++i) {
    tableRow(out, i + 1, search.rows[i], search.device);
    pager.afterRow(p);
  }
  tableFoot(out, search, aim);
  out.newline();
  const std::string count = std::to_string(search.rows.size());
  for (;;) {
    const std::string typed =
        p.con.inputText("Row to add to the device (1 to " + count + "), P to print, Enter alone for none");
    if (typed.empty()) return std::nullopt;
    if (typed == "p" || typed == "P") {
      calledOperation(p, [&] { printTable(p, search, aim); });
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
    answer = p.con.inputText("Your choice (r, s or n)");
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
