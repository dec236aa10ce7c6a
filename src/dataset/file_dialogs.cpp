// Reading and saving data files: the dialogues around the two file forms.
#include <optional>
#include <utility>

#include "dataset/dataset.h"
#include "formats/dat_files.h"
#include "shell/flow.h"

namespace program {

using console::AfterInput;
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
  p.data = std::move(staged);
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

void writeTextDataFile(Program& p) {
  p.con.cls();
  if (dataSetMissing(p)) return;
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
  p.con.cls();
}

}  // namespace program
