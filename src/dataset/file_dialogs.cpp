// Reading and saving data files: the dialogues around the two file forms.
#include <optional>
#include <utility>

#include "dataset/dataset.h"
#include "datafile/failure_words.h"
#include "formats/dat_files.h"
#include "formats/touchstone_write.h"
#include "shell/flow.h"

namespace program {

using console::AfterInput;
using datafile::diskFailureWords;
using console::plainNumber;
using formats::readRecordDataInto;
using formats::readTextDataInto;
using formats::textDataFileBytes;

std::optional<std::string> saveFileName(std::string_view answer) {
  // The classic test looked at the fourth character from the end, which for
  // a short answer is its first.
  const std::size_t at = answer.size() >= 4 ? answer.size() - 4 : 0;
  if (at < answer.size() && answer[at] == '.') return std::nullopt;
  // No name at all (an empty answer, or blanks in quotes) would save a file
  // called ".DAT", which the file list never shows, or " .DAT".
  const std::string_view kept = answer.substr(0, 8);
  if (kept.find_first_not_of(' ') == std::string_view::npos) return std::nullopt;
  return std::string(kept) + ".DAT";
}

void requireDataSet(Program& p) {
  p.con.cls();
  p.screen().line("You must MAKE or GET before going further......");
  (void)p.con.inputText("Hit RETURN.....");
}

bool dataSetMissing(Program& p) {
  if (p.data.loaded()) return false;
  requireDataSet(p);
  return true;
}

namespace {

void insertDiskPrompt(Program& p) {
  p.con.cls();
  p.screen().newline();
  p.screen().line("Insert data disk in logged drive and press 'return'.");
  (void)p.con.lineInput("", AfterInput::NextLine);
}

// Fails with "File not found" when no .DAT file is there, as the DOS listing did.
void showDataFiles(Program& p) {
  p.con.cls();
  p.screen().line("These are the data files on disk ...");
  p.screen().newline();
  p.con.listDirectory("*.dat");
  p.screen().newline();
}

void noSuchFile(Program& p) {
  p.screen().line("The file does no exist!");
  p.screen().newline();
}

// The data set read into a copy takes the place of the one in memory. A
// negative count, which the classic reader stored as "no data set", leaves
// the data set that was loaded.
void replaceDataSet(Program& p, DataSet&& staged, std::string name) {
  if (!staged.loaded()) return;
  staged.fileName = std::move(name);
  // The .DAT forms hold S-parameters and no noise parameters.
  staged.holds = SlotContent::S;
  staged.noise.clear();
  staged.additions.clear();
  p.data = std::move(staged);
  p.unstabilised.reset();
}

}  // namespace

void readRecordDataFile(Program& p) {
  insertDiskPrompt(p);
  showDataFiles(p);
  for (;;) {
    p.screen().line("Filename (8 characters max .DAT assumed)");
    const std::string typed = p.con.lineInput("", AfterInput::NextLine);
    // An empty name is the way back to the data menu.
    if (typed.empty()) break;
    std::string name = typed + ".DAT";
    // Only a file that is there is opened: asking for a name that does not
    // exist must not leave an empty file of that name behind.
    if (p.machine.disk.exists(name)) {
      DataSet staged = p.data;
      readRecordDataInto(p.machine.disk.readFile(name), staged);
      if (staged.pointCount != Single(0)) {
        replaceDataSet(p, std::move(staged), std::move(name));
        break;
      }
    }
    noSuchFile(p);
  }
  p.con.cls();
}

void readTextDataFile(Program& p) {
  for (;;) {
    insertDiskPrompt(p);
    showDataFiles(p);
    p.screen().line("Filename (.DAT assumed)");
    std::string name = p.con.lineInput("", AfterInput::NextLine) + ".DAT";
    DataSet staged = p.data;
    readTextDataInto(p.machine.disk.readFile(name), staged);
    if (staged.pointCount != Single(0)) {
      replaceDataSet(p, std::move(staged), std::move(name));
      break;
    }
    // A count of 0 (an empty first field, or no number there): the whole
    // read starts again from the disk prompt.
    noSuchFile(p);
  }
  p.con.cls();
}

namespace {

// A .DAT text file has no room for noise parameters: before a data set that
// carries them is saved as one, the user is told that the file will be
// without them, and which way keeps them; then chooses to save all the same
// (y) or to go back to the data menu (n). The data set in memory keeps them
// either way.
bool saveWithoutNoise(Program& p) {
  const DataSet& data = p.data;
  auto& out = p.screen();
  out.wrapped("The data set holds " + std::to_string(data.noise.size()) + " noise points, " +
              plainNumber(data.noise.front().frequency) + " to " + plainNumber(data.noise.back().frequency) +
              " MHz, and a .DAT text file has no room for them: the file would be without them.");
  if (!formats::touchstoneNoiseFits(data)) {
    out.wrapped("No file the program writes can keep them here: a Touchstone file holds noise parameters only "
                "from the data set's last frequency down.");
  } else if (data.holds != SlotContent::S) {
    out.wrapped("A Touchstone file keeps them once the data set holds S-parameters again: the data menu's "
                "tsave, \"Write the data set as a Touchstone file\".");
  } else {
    out.wrapped("A Touchstone file keeps them: the data menu's tsave, \"Write the data set as a Touchstone "
                "file\".");
  }
  out.line("The data set in memory keeps them either way.");
  out.newline();
  for (;;) {
    const std::string answer = p.con.inputText("Save it as a .DAT file without them (y/n)");
    if (answer == "y" || answer == "Y") {
      p.con.cls();
      return true;
    }
    if (answer == "n" || answer == "N") {
      p.con.cls();
      return false;
    }
  }
}

}  // namespace

void writeTextDataFile(Program& p) {
  p.con.cls();
  if (dataSetMissing(p)) return;
  if (!p.data.noise.empty() && !saveWithoutNoise(p)) return;
  std::optional<std::string> name;
  while (!name) {
    p.screen().line("Saving data to disk using a .DAT extension.");
    p.screen().newline();
    p.screen().line("Insert data disk in logged drive and enter file name.");
    name = saveFileName(p.con.inputText("Filename, (8-chars max .DAT assumed)"));
  }
  // The disk writes the new file beside the old one and renames it over it
  // only when it is complete, so a failure never destroys the file there.
  p.machine.disk.writeFile(*name, textDataFileBytes(p.data));
  // Saved, the stabilised device is the data set's own: no way back. (A
  // Touchstone file written is an export for other tools: the device as it
  // was is still kept.)
  p.unstabilised.reset();
  p.con.cls();
}

std::optional<std::string> askNameAndWrite(Program& p, std::string_view prompt,
                                           const std::function<FileNameAnswer(std::string_view)>& nameOf,
                                           const std::function<std::string()>& bytes) {
  auto& out = p.screen();
  for (;;) {
    out.line(prompt);
    const std::string typed = p.con.lineInput("", AfterInput::NextLine);
    if (typed.empty()) return std::nullopt;
    const FileNameAnswer chosen = nameOf(typed);
    if (!chosen.refusal.empty()) {
      out.wrapped(chosen.refusal);
      continue;
    }
    std::string name = chosen.name;
    try {
      // Whatever stands at the name is asked about, or left alone: a file
      // (in any case of its letters, or a link to a file of this folder)
      // is replaced when the user says so; anything else is not written
      // over.
      const pc::Standing at = p.machine.disk.standingAt(name);
      if (at.kind == pc::Standing::Kind::Other) {
        out.wrapped(name + " is there already, and is " + at.what + ", not a file: it is left as it is.");
        continue;
      }
      if (at.kind == pc::Standing::Kind::File) {
        if (const auto found = p.machine.disk.findByOwnName(name)) name = found->filename().string();
        std::string answer;
        do {
          answer = p.con.inputText(name + " is there already. Replace it (y/n)");
        } while (answer != "y" && answer != "n" && answer != "Y" && answer != "N");
        if (answer == "n" || answer == "N") continue;
      }
      p.machine.disk.writeByOwnName(name, bytes());
    } catch (const core::RuntimeFailure& f) {
      out.wrappedLine(name, " was not written: ", diskFailureWords(f), ".");
      continue;
    }
    return name;
  }
}

void waitForMenu(Program& p) {
  p.screen().newline();
  p.screen().line("Press any key for the data menu.");
  p.con.waitKey();
  p.con.cls();
}

}  // namespace program
