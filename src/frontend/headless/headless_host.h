// The headless frontend: the virtual PC driven by a key script, for tests and
// batch use. It writes what a tester checks: a transcript of everything the
// program wrote, the screen at every keyboard read, and the graphics screen
// as pictures.
//
// A "keyboard read" is the moment the program waits for the user with no key
// buffered: then the next script line is typed into the buffer at once, as a
// fast typist would. So each line of the script answers one screen, and the
// screen dumps and pictures are numbered by those moments.
#pragma once

#include <cstdint>
#include <fstream>
#include <istream>
#include <memory>
#include <string>

#include "pc/machine.h"

namespace frontend {

struct HeadlessOutputs {
  std::string transcript;  // empty: none
  std::string screens;
  std::string pngDir;
};

class HeadlessHost final : public pc::Host, public pc::ScreenTap {
 public:
  HeadlessHost(pc::Machine& machine, std::istream& keys, const HeadlessOutputs& outputs);
  ~HeadlessHost() override;

  void waitForKey(pc::Keyboard& keyboard) override;
  void idle(pc::Keyboard& keyboard) override;
  void pause(int) override {}

  void onWrite(int row, int col, std::uint8_t ch) override;
  void onNewline() override;
  void onClear() override;

  // Writes out what is still buffered.
  void finish();

 private:
  void typeNextLine(pc::Keyboard& keyboard);
  void dumpScreen();
  void transcriptBreak();

  pc::Machine& machine_;
  std::istream& keys_;
  HeadlessOutputs outputs_;
  std::ofstream transcript_, screens_;
  int lineNumber_ = 0;
  int screenNumber_ = 0;

  // Transcript state: the line being built, where the next character is
  // expected, and the cell of the last character (to overwrite in place).
  std::string line_;
  std::size_t lastCharBytes_ = 0;
  int expectRow_ = -1, expectCol_ = -1;
  int lastRow_ = -1, lastCol_ = -1;
  bool wroteAny_ = false;
};

}  // namespace frontend
