// Reading and writing Touchstone files: the dialogues of the data menu's
// "ts" and "tsave".
//
// Names are the files' own, as vendors and network analysers give them
// (BFP640_VCE2V_IC10mA.s2p): any length, any case, typed with or without
// the extension; but never with a folder in them, so that nothing outside
// the program's folder is read or written. A file that cannot be read gets
// its line and reason on the screen, and the data set in memory stays as
// it was.
#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "dataset/dataset.h"
#include "datafile/failure_words.h"
#include "formats/recognise.h"
#include "formats/touchstone.h"
#include "formats/touchstone_take.h"
#include "formats/touchstone_write.h"
#include "shell/flow.h"
#include "shell/screen_pager.h"

namespace program {

using console::AfterInput;
using datafile::diskFailureWords;
using console::plainNumber;
using formats::evenlySpaced;
using formats::inBand;
using formats::noiseInBand;
using formats::kMaxDataFileBytes;
using formats::NetworkParameter;
using formats::PairFormat;
using formats::sweepTouchstone;
using formats::takeTouchstone;
using formats::CommentImpedances;
using formats::touchstoneFileBytes;
using formats::touchstoneFileName;
using formats::touchstoneNoiseFits;
using formats::touchstoneWriteRefusal;
using formats::TouchstoneError;
using formats::TouchstoneOrigin;
using formats::TouchstoneSweep;
using formats::TouchstoneSweepRead;

namespace {

constexpr std::string_view kAsItWas = "The data set in memory is as it was.";

// True when the name holds a forward or a backward slash; touchstoneFileNamed refuses such names,
// so a lookup never leaves the program's folder.
bool hasFolder(std::string_view name) { return name.find_first_of("/\\") != std::string_view::npos; }

// The lines of a message, each broken between words where it is longer
// than the screen.
void printLines(Program& p, std::string_view text) {
  // Splits on newline characters and hands each piece to the wrapper; on the last piece `end` is
  // npos, and substr clamps the count, so the rest of the text is taken. For "a\nb" the pieces are
  // "a" then "b"; a trailing newline gives an empty last line.
  std::size_t start = 0;
  for (;;) {
    const auto end = text.find('\n', start);
    p.screen().wrapped(text.substr(start, end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
}

// A message of any length, broken between words into lines that fit the
// screen, each opening with `indent`.
void printWrapped(Program& p, std::string_view text, std::string_view indent) {
  // The indent is put before the text for the first line and passed to the wrapper for the lines
  // after it.
  p.screen().wrapped(std::string(indent) + std::string(text), indent);
}

// ------------------------------------------------------------- the list

bool isTouchstoneName(const std::string& name) {
  // Only these two extensions count as Touchstone files in the listing.
  return pc::matchesPattern("*.s2p", name) || pc::matchesPattern("*.ts", name);
}

// Never shortens: a string already as wide or wider is left as it is.
void padTo(std::string& s, std::size_t width) {
  if (s.size() < width) s.resize(width, ' ');
}

// Pads in front up to the width; text longer than the width is appended whole and pushes the later
// columns to the right.
void rightAligned(std::string& s, const std::string& text, std::size_t width) {
  if (text.size() < width) s.append(width - text.size(), ' ');
  s += text;
}

// The Touchstone files of the folder: name, frequencies, first and last.
void showTouchstoneFiles(Program& p) {
  auto& out = p.screen();
  out.line("Touchstone files in this folder ...");
  out.newline();
  std::vector<std::string> names;
  // Folders are skipped even when their names end in a Touchstone extension.
  for (const auto& e : p.machine.disk.list("*")) {
    if (!e.directory && isTouchstoneName(e.name)) names.push_back(e.name);
  }
  if (names.empty()) {
    out.line("(none: no .s2p or .ts file here)");
    out.newline();
    return;
  }
  // The columns are 34 characters for the name, then 13, 14 and 14, right-aligned, matching padTo
  // and the rightAligned calls below.
  out.line("Name                                Frequencies     First MHz      Last MHz");
  int rows = 0;
  for (const auto& name : names) {
    std::string row = name;
    // A name wider than its column gets a line of its own, and its figures follow on a row with a
    // blank name; that extra line counts towards the page.
    if (row.size() > 34) {
      out.line(row);
      row.clear();
      ++rows;
    }
    padTo(row, 34);
    try {
      const auto bytes = p.machine.disk.readByOwnName(name, kMaxDataFileBytes);
      // The summary is only worked out when the bytes came back; otherwise an empty read stands
      // in, so `read` is defined on every path.
      const auto read = bytes ? formats::summariseTouchstone(*bytes) : formats::TouchstoneSummaryRead{};
      if (!bytes) {
        row += "  too large to be two-port data";
      } else if (!read.summary) {
        row += "  cannot be read";
        // The line number is added only when the error carries one above zero.
        if (read.error.line > 0) row += ": line " + std::to_string(read.error.line);
      } else {
        rightAligned(row, std::to_string(read.summary->points), 13);
        rightAligned(row, plainNumber(read.summary->first), 14);
        rightAligned(row, plainNumber(read.summary->last), 14);
      }
    } catch (const core::RuntimeFailure&) {
      row += "  cannot be read";
    }
    out.line(row);
    // A page at a time, as the data set's listing.
    if (++rows >= 16 && &name != &names.back()) {
      (void)p.con.inputText(kPressReturn);
      // The count starts again after each pause, so every page holds up to 16 rows; after the last
      // name there is no pause.
      rows = 0;
    }
  }
  out.newline();
}

// The file a typed name means: the name itself, else with .s2p, else with
// .ts, whatever the case of its letters. Says why when there is none.
std::optional<std::string> touchstoneFileNamed(Program& p, const std::string& typed) {
  if (hasFolder(typed)) {
    p.screen().line("Only the files of this folder are read: a name may not hold a folder.");
    return std::nullopt;
  }
  // The names are tried in this order and the first one found wins; what is returned is the name
  // of the file as the disk holds it, not as typed.
  for (const std::string& name : {typed, typed + ".s2p", typed + ".ts"}) {
    try {
      if (const auto found = p.machine.disk.findByOwnName(name)) return found->filename().string();
    } catch (const core::RuntimeFailure& f) {
      p.screen().wrapped(name + ": " + diskFailureWords(f) + ".");
      return std::nullopt;
    }
  }
  p.screen().wrapped("There is no file " + typed + " (nor " + typed + ".s2p or " + typed + ".ts) in this folder.");
  return std::nullopt;
}

// ------------------------------------------------------------ the read

void showBadFile(Program& p, const std::string& name, const TouchstoneError& error) {
  // The caller returns to the menu after this, so the data set is not touched.
  p.con.cls();
  p.screen().wrappedLine(name, " cannot be read:");
  printWrapped(p, describe(error), "  ");
  p.screen().newline();
  p.screen().line(kAsItWas);
  waitForMenu(p);
}

// The file's frequencies to keep, as indices into its sweep, with the noise points to take
// alongside; `thinned` makes the summary name the file's own total.
struct Choice {
  std::vector<std::size_t> points;
  std::vector<NoisePoint> noise;
  bool thinned = false;
};

// A file of more than 400 frequencies: evenly thinned, a band, or nothing.
std::optional<Choice> chooseFromLargeFile(Program& p, const std::string& name, const TouchstoneSweep& file) {
  auto& out = p.screen();
  const auto& frequencies = file.frequencies();
  p.con.cls();
  out.wrappedLine(name, " holds ", std::to_string(frequencies.size()), " frequencies, ", plainNumber(frequencies.front()),
                  " to ", plainNumber(frequencies.back()), " MHz;");
  out.line("a data set takes ", std::to_string(DataSet::kCapacity), " at most.");
  out.newline();
  out.line("  e  keep 400 of them, evenly spaced, the first and the last among them");
  out.line("  b  keep those of a band that you type (evenly thinned to 400 if more)");
  out.line("  n  leave the data set in memory as it is");
  out.newline();
  // A band that holds none of the file's frequencies goes back to the
  // choice, where leaving the data set as it was is still open.
  for (;;) {
    std::string answer;
    do {
      answer = p.con.inputText("Your choice (e, b or n)");
      // Letters are lowered, so "E", "B" and "N" are taken too; anything else asks again.
      for (char& c : answer) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    } while (answer != "e" && answer != "b" && answer != "n");
    if (answer == "n") return std::nullopt;
    Choice choice;
    // Set for both "e" and "b", since either way the file held more than a data set takes.
    choice.thinned = true;
    if (answer == "e") {
      choice.points = evenlySpaced(frequencies.size(), DataSet::kCapacity);
      choice.noise = file.noise();
      return choice;
    }
    const auto band = p.con.inputNumbers("Band: lowest and highest frequency (MHz)", 2);
    // Indices of the file's frequencies from band[0] to band[1]; when none lie there, the loop
    // offers the choice again.
    const auto inside = inBand(frequencies, band[0], band[1]);
    if (inside.empty()) {
      out.wrappedLine("No frequency of the file lies from ", plainNumber(band[0]), " to ", plainNumber(band[1]), " MHz.");
      continue;
    }
    // The spacing is worked over positions in `inside`, and each position k is mapped back to the
    // file index inside[k].
    for (const std::size_t k : evenlySpaced(inside.size(), DataSet::kCapacity)) choice.points.push_back(inside[k]);
    // Noise points are limited to the same band as the frequencies.
    choice.noise = noiseInBand(file.noise(), band[0], band[1]);
    return choice;
  }
}

const char* parameterName(NetworkParameter parameter) {
  switch (parameter) {
    case NetworkParameter::S:
      return "S-parameters";
    case NetworkParameter::Y:
      return "Y-parameters";
    case NetworkParameter::Z:
      // Z breaks out to the return after the switch, so every path returns a name.
      break;
  }
  return "Z-parameters";
}

const char* formatName(PairFormat format) {
  switch (format) {
    case PairFormat::MagnitudeAngle:
      return "magnitude and angle";
    case PairFormat::DecibelAngle:
      return "dB and angle";
    case PairFormat::RealImaginary:
      break;
  }
  return "real and imaginary parts";
}

// The value is passed through single precision before printing, as the data set's values are.
std::string ohms(double r) { return plainNumber(Single(static_cast<float>(r))) + " ohms"; }

std::string referenceText(const TouchstoneOrigin& origin) {
  const double r1 = origin.referenceOhms[0], r2 = origin.referenceOhms[1];
  // Equal ports give one value, 50 and 50 giving "50 ohms"; 50 and 75 give "port 1 50 ohms, port 2
  // 75 ohms".
  const std::string refs = r1 == r2 ? ohms(r1) : "port 1 " + ohms(r1) + ", port 2 " + ohms(r2);
  if (origin.parameter != NetworkParameter::S) {
    // Y- and Z-values of a version 2 file carry units, so no reference applies; in version 1 they
    // are normalised to the reference.
    if (origin.version == 2) return "none for these values (siemens, ohms)";
    return refs + ", the values normalised to it";
  }
  if (!origin.renormalised) return refs;
  // The trailing comma runs on into the second line that referenceLines adds, "which the whole
  // design assumes".
  return refs + ": renormalised to 50 ohms,";
}

// The reference lines of the summary: what the data was referred to, and
// what became of it.
std::vector<std::string> referenceLines(const TouchstoneOrigin& o) {
  // Port impedances found in the comments take the place of the option line's reference; only with
  // None is referenceText used.
  switch (o.commentImpedances) {
    case CommentImpedances::Renormalised:
      return {"the port impedances in its comments, " + plainNumber(Single(static_cast<float>(o.commentOhmsLowest))) +
                  " to " + ohms(o.commentOhmsHighest) + ":",
              "renormalised to 50 ohms, which the whole design assumes"};
    case CommentImpedances::TakenAsTheyStand:
      return {"the port impedances in its comments, complex ones: NOT 50 ohms.",
              "The program does not renormalise from complex impedances, so",
              "the data is taken as it stands: it is NOT referred to 50 ohms,",
              "which the whole design assumes."};
    case CommentImpedances::None:
      break;
  }
  std::vector<std::string> lines{referenceText(o)};
  if (o.parameter != NetworkParameter::S) {
    lines.emplace_back("converted to S-parameters at 50 ohms, which the design assumes");
  } else if (o.renormalised) {
    lines.emplace_back("which the whole design assumes");
  }
  return lines;
}

// Singular only for exactly one.
std::string frequenciesText(int n) { return std::to_string(n) + (n == 1 ? " frequency" : " frequencies"); }

void showSummary(Program& p, const std::string& name, const TouchstoneSweep& file, const Choice& choice) {
  auto& out = p.screen();
  const auto& o = file.origin();
  const DataSet& d = p.data;
  p.con.cls();
  out.wrappedLine("Read ", name, " (Touchstone ", o.versionText, ")");
  out.newline();
  // By this point p.data already holds the new set, so its first and last points give the range;
  // points are numbered from 1.
  std::string frequencies = std::to_string(choice.points.size());
  // For instance "400 of the file's 1601" when the file was thinned.
  if (choice.thinned) frequencies += " of the file's " + std::to_string(file.size());
  frequencies += ", " + plainNumber(d.point(1).frequency) + " to " +
                 plainNumber(d.point(static_cast<int>(choice.points.size())).frequency) + " MHz";
  out.line("Frequencies    ", frequencies);
  if (o.repeatedFrequencies > 0)
    out.line("Repeated       ", frequenciesText(o.repeatedFrequencies), " given again, dropped: the first kept");
  out.line("Came in as     ", parameterName(o.parameter), ", ", formatName(o.format), ", frequencies in ",
           o.frequencyUnit);
  if (o.orderMissing) out.line("Data order     missing, and no matter: N12 equals N21 at every frequency");
  const auto reference = referenceLines(o);
  // Only the first reference line carries the label; the rest are indented to the same
  // 15-character column.
  for (std::size_t i = 0; i < reference.size(); ++i) out.line(i == 0 ? "Reference      " : "               ", reference[i]);
  std::string noise = choice.noise.empty() ? std::string("none") : std::to_string(choice.noise.size());
  if (o.repeatedNoiseFrequencies > 0)
    noise += " (" + frequenciesText(o.repeatedNoiseFrequencies) + " given again, dropped: the first kept)";
  out.line("Noise points   ", noise);
  // The note appears only when there are noise points and port 1's reference was not 50 ohms.
  if (!choice.noise.empty() && o.referenceOhms[0] != 50)
    out.line("               (the optimum source reflection referred to 50 ohms)");
  out.line("Bias point     not in the file: V and Iq are 0");
  waitForMenu(p);
}

}  // namespace

void readTouchstoneFile(Program& p) {
  auto& con = p.con;
  con.cls();
  showTouchstoneFiles(p);
  for (;;) {
    p.screen().line("Touchstone file to read (Enter alone returns to the data menu)");
    const std::string typed = con.lineInput("", AfterInput::NextLine);
    // Enter alone leaves the loop, clears the screen and returns to the data menu.
    if (typed.empty()) break;
    const auto name = touchstoneFileNamed(p, typed);
    // The reason is already on the screen; the prompt is asked again.
    if (!name) continue;
    std::optional<pc::FileBytes> bytes;
    try {
      bytes = p.machine.disk.readByOwnName(*name, kMaxDataFileBytes);
    } catch (const core::RuntimeFailure& f) {
      p.screen().wrapped(*name + ": " + diskFailureWords(f) + ".");
      continue;
    }
    if (!bytes) {
      p.screen().wrapped(*name + " is too large to be a two-port data file.");
      continue;
    }
    // A sweep of thousands of frequencies: the values of those kept are
    // worked out once the choice is made (the bytes stay till then).
    const TouchstoneSweepRead read = sweepTouchstone(*bytes);
    // A bad file ends the dialogue after its message, with p.data untouched.
    if (!read.sweep) {
      showBadFile(p, *name, read.error);
      return;
    }
    const TouchstoneSweep& file = *read.sweep;
    Choice choice;
    if (file.size() > DataSet::kCapacity) {
      auto chosen = chooseFromLargeFile(p, *name, file);
      // Declining leaves by the same way as Enter alone, with the data set as it was.
      if (!chosen) break;
      choice = std::move(*chosen);
    } else {
      // Within capacity `thinned` stays false, and all of the file's noise points are taken.
      choice.points = evenlySpaced(file.size(), DataSet::kCapacity);
      choice.noise = file.noise();
    }
    // The file is taken into a copy, and p.data is replaced only once takeTouchstone has returned,
    // so a failure inside it leaves the data set as it was.
    DataSet staged = p.data;
    takeTouchstone(file.points(choice.points), choice.noise, *name, staged);
    p.data = std::move(staged);
    // Cleared once the new data set is in place.
    p.unstabilised.reset();
    // The summary comes after the assignment because it reads its range from p.data.
    showSummary(p, *name, file, choice);
    return;
  }
  con.cls();
}

void writeTouchstoneFile(Program& p) {
  auto& con = p.con;
  auto& out = p.screen();
  con.cls();
  if (dataSetMissing(p)) return;
  // A refusal holds the reason as text that may span several lines, so it goes out through
  // printLines; no file is asked for.
  if (const auto why = touchstoneWriteRefusal(p.data)) {
    printLines(p, *why);
    out.newline();
    out.line("Nothing was written.");
    waitForMenu(p);
    return;
  }
  out.line("Saving the data set as a Touchstone file: MHz, S-parameters, MA, 50 ohms.");
  out.newline();
  // typedAnswer(touchstoneFileName) turns what is typed into the file's name; the lambda builds
  // the bytes from the data set, with the console's date and time.
  const auto name = askNameAndWrite(p, "File name, .s2p added when no extension is given (Enter alone returns)",
                                    typedAnswer(touchstoneFileName),
                                    [&] { return touchstoneFileBytes(p.data, con.dateText(), con.timeText()); });
  con.cls();
  // No name back means nothing was written, and the dialogue ends on a cleared screen.
  if (!name) return;
  // pointCount is rounded half to even for the report, so 400.0 reads as 400.
  const long count = core::roundHalfEven(p.data.pointCount);
  out.wrappedLine(
      "Wrote ", *name, ": ", std::to_string(count), " frequencies, ",
      p.data.noise.empty() || !touchstoneNoiseFits(p.data) ? std::string("no") : std::to_string(p.data.noise.size()),
      " noise points.");
  // The explanation follows only when noise points existed and were left out.
  if (!p.data.noise.empty() && !touchstoneNoiseFits(p.data)) {
    out.line("The noise parameters begin above the last frequency, where a version 1 file");
    out.line("cannot hold them: they were left out.");
  }
  waitForMenu(p);
}

}  // namespace program
