// The headless frontend: the virtual PC driven by a key script, for tests and
// batch use. It writes what a tester checks: a transcript of everything the
// program wrote, the screen at every keyboard read, and the graphics screen
// as pictures.
//
// A "keyboard read" is the moment the program waits for the user with no key
// buffered: then the next script line is typed into the buffer at once, as a
// fast typist would. So each line of the script answers one screen, and the
// screen dumps and pictures are numbered by those moments. The read at which
// the script has run out is recorded too: it is the screen the keys led to.
//
// An output that cannot be written (a full disk, a folder that cannot be
// made) ends the run with OutputFailed, never silently.
//
// A batch run is mostly start-up, and the first C++ stream a process makes
// sets up the standard library's locale (some thirty facets, fifty
// thousand instructions and ten page faults): so the script is read
// through a file descriptor, and the transcript's and the screens' streams
// are made only when they are asked for.
#pragma once

#include <cstdint>
#include <fstream>
#include <functional>
#include <istream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "pc/machine.h"

namespace frontend {

// An output of the headless run could not be written.
struct OutputFailed : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct HeadlessOutputs {
  std::string transcript;  // empty: none
  std::string screens;
  std::string pngDir;
};

// The lines of a key script, one at a time; false once it has run out.
using KeyLines = std::function<bool(std::string& line)>;

// The lines of a key script read from an open file (or standard input) as
// they are wanted, split as std::getline splits them: at each newline, and
// a last line without one is a line. A read that fails ends the script, as
// it ends a stream's. The descriptor stays open; it is its owner's to close.
// (A host takes it as std::ref(lines).)
class KeyFileLines {
 public:
  explicit KeyFileLines(int fd) : fd_(fd) {}
  bool operator()(std::string& line);

 private:
  int fd_;
  std::string buffer_;     // read from the file
  std::size_t taken_ = 0;  // of it, the lines already given
  bool ended_ = false;     // the file has no more
};

class HeadlessHost final : public pc::Host, public pc::ScreenTap {
 public:
  HeadlessHost(pc::Machine& machine, KeyLines keys, const HeadlessOutputs& outputs);
  // The script's lines as std::getline takes them from the stream.
  HeadlessHost(pc::Machine& machine, std::istream& keys, const HeadlessOutputs& outputs);
  ~HeadlessHost() override;

  void waitForKey(pc::Keyboard& keyboard) override;
  void idle(pc::Keyboard& keyboard) override;
  void pause(int) override {}

  void onWrite(int row, int col, std::uint8_t ch) override;
  void onNewline() override;
  void onClear() override;

  // Writes out what is still buffered; throws OutputFailed when it cannot.
  void finish();

 private:
  void typeNextLine(pc::Keyboard& keyboard);
  void dumpScreen();
  void transcriptBreak();
  // Keeps why a write to the transcript or the screens failed, just after it.
  void noteFailures();
  // Throws OutputFailed when a write to the transcript or the screens failed.
  void checkOutputs();

  static bool writing(const std::optional<std::ofstream>& out) { return out && out->is_open(); }

  pc::Machine& machine_;
  KeyLines keys_;
  HeadlessOutputs outputs_;
  std::optional<std::ofstream> transcript_, screens_;  // none unless asked for
  int transcriptErrno_ = 0, screensErrno_ = 0;  // why a write failed; 0 while none has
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
