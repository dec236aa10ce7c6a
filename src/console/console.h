// The console layer: how the program talks to its user, as the BASIC runtime
// of the classic program did.
//
// Printing goes to the screen at the cursor (text or graphics mode) or to the
// printer, each with its own print position. Prompted input shows a prompt and
// "? " and refuses a malformed line with "Redo from start"; line input reads a
// whole line. Window commands go out character by character through the BIOS
// video service, where a resident window runtime may pick them up; menu
// choices come back as typed lines.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/format.h"
#include "console/line_output.h"
#include "pc/machine.h"

namespace console {

class ScreenOut final : public LineOutput {
 public:
  explicit ScreenOut(pc::Display& display) : display_(display) {}
  int position() const override;
  void newline() override;
  // The print position moved by positioning or clearing: no line end waits.
  void resetWrap() { pendingWrap_ = false; }
  // Backspace over the last character typed.
  void backspace();

 protected:
  void emit(std::uint8_t ch) override;
  void emitRun(std::string_view s) override;

 private:
  int scrollBottom() const { return display_.rows() - 2; }
  pc::Display& display_;
  bool pendingWrap_ = false;
};

class PrinterOut final : public LineOutput {
 public:
  explicit PrinterOut(pc::Printer& printer) : printer_(printer) {}
  int position() const override { return static_cast<int>(line_.size()) + 1; }
  void newline() override;
  // Character 12 and the end of the line.
  void formFeed();
  // The printout is complete: the printer's job ends, and a print command
  // that failed is a "Device fault".
  void endJob() { printer_.endJob(); }

 protected:
  void emit(std::uint8_t ch) override;
  void emitRun(std::string_view s) override;

 private:
  pc::Printer& printer_;
  std::string line_;
};

// Where the cursor goes once a line input has been read.
enum class AfterInput { NextLine, StayOnLine };

class Console {
 public:
  explicit Console(pc::Machine& machine);

  pc::Machine& machine() { return machine_; }
  ScreenOut& screen() { return screen_; }
  PrinterOut& printer() { return printer_; }

  // Screen control.
  void cls();
  // Row 1-25 (1-30 in mode 12), column 1-80; else "Illegal function call".
  void locate(int row, int col);
  // 0 (80x25 text), 9 or 12; "Illegal function call" when the display lacks it.
  void setMode(int mode);

  // Window channel: one BIOS write-character call per character.
  void sendWindowCommand(std::string_view command);

  // A menu choice: shows the menu window with `showCommand`, reads the word
  // the window hands back as a typed line, then closes every window.
  std::string menuChoice(std::string_view showCommand, AfterInput after);

  // Line input: the prompt as given, then a whole typed line.
  std::string lineInput(std::string_view prompt, AfterInput after);
  // Prompted input: prompt, "? ", values separated by commas; asks again
  // after "Redo from start" until the line holds exactly the values asked.
  Single inputNumber(std::string_view prompt);
  std::vector<Single> inputNumbers(std::string_view prompt, int count);
  std::string inputText(std::string_view prompt);
  // Prompted text input that a key of `keys` also ends at once: a control
  // key (Esc, Tab) wherever it is pressed, a character only as the first of
  // the line. `key` says which ended it, 0 for Enter (the text as
  // inputText gives it).
  struct TextOrKey {
    std::string text;
    std::uint8_t key = 0;
  };
  TextOrKey inputTextOrKey(std::string_view prompt, std::string_view keys);
  // Prompted input of one number, where one of `words` typed alone (in
  // any case, blanks around it) is taken instead: `word` is then the word
  // as listed, else empty and `number` the value.
  struct NumberOrWord {
    Single number;
    std::string word;
  };
  NumberOrWord inputNumberOrWord(std::string_view prompt, const std::vector<std::string_view>& words);
  // Key polling: "" (no key), one character, or "\0" and a scan code.
  std::string inkey();
  // Waits for any key and discards it.
  void waitKey();

  // "mm-dd-yyyy" and "hh:mm:ss" from the system clock.
  std::string dateText() const;
  std::string timeText() const;

  // The DOS FILES listing of a pattern on the screen; "File not found" when
  // nothing matches.
  void listDirectory(std::string_view pattern);
  void deleteFiles(std::string_view pattern);

  // The longest line the keyboard input takes, as on DOS.
  static constexpr std::size_t kMaxLine = 255;

 private:
  // A whole line, ended by Enter or at once by a key of `endKeys` (see
  // inputTextOrKey), which goes into `endedBy` (0 for Enter).
  std::string readLine(std::string_view endKeys = {}, std::uint8_t* endedBy = nullptr);
  enum class FieldKind { Number, Text };
  struct Field {
    Single number;
    std::string text;
  };
  // Splits and converts a typed line; false with `overflow` set as needed.
  static bool splitFields(std::string_view line, const std::vector<FieldKind>& kinds, std::vector<Field>& out,
                          bool& overflow);
  // Asks until the line holds exactly the values of `kinds`; nothing when a
  // key of `endKeys` ended it (readLine), or when the line is one of
  // `words` alone (in any case, blanks around it), which `word` then holds
  // as listed.
  struct Words {
    const std::vector<std::string_view>& words;
    std::string& word;
  };
  std::vector<Field> prompted(std::string_view prompt, const std::vector<FieldKind>& kinds,
                              std::string_view endKeys = {}, std::uint8_t* endedBy = nullptr,
                              const Words* words = nullptr);

  pc::Machine& machine_;
  ScreenOut screen_;
  PrinterOut printer_;
};

}  // namespace console
