// Picking window commands out of the BIOS character output.
//
// The resident runtime watched every write-character call (function 09h or
// 0Ah) and took a command out of the stream: "~", a command letter, "=" or
// ".", an argument and "/". No character of a command reaches the screen. A
// "~" just right of a quote character on the screen is ordinary text (so a
// program can print the lead-in inside quotes), and a sequence that turns out
// not to be a command is written after all, each held character at the place
// where it was meant to go. An argument is cut after 123 characters.
//
// One call at a time goes through an explicit state machine; the caller does
// the writing and carries the command out.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "pc/bios_video.h"

namespace winrt {

// Command letters in the order the runtime looked them up.
inline constexpr std::string_view kCommandLetters = "ERWLMKPCDUSG";
inline constexpr std::size_t kMaxArgument = 123;

struct Command {
  char letter = 0;
  std::string argument;  // as written, not yet normalised
  bool slash = false;    // ended by "/" (not by a control character or the cut)
};

class CommandScanner {
 public:
  // A held character: its call and the cursor position it was written at.
  struct Held {
    pc::VideoCall call;
    int row = 0, col = 0;
  };
  enum class Outcome {
    PassOn,     // ordinary output: the BIOS writes the character
    Held,       // taken into a command, not written
    Abandoned,  // not a command after all: write `release` in order
    Complete,   // `command` is ready to be carried out
  };
  struct Result {
    Outcome outcome = Outcome::PassOn;
    std::vector<Held> release;
    Command command;
  };

  // One write-character call at the cursor (row, col); `leftOfCursor` is the
  // screen character just left of it (0 at the left edge).
  Result feed(const pc::VideoCall& call, int row, int col, std::uint8_t leftOfCursor);

  // Off: only the letter E opens a command ("~D=ALL/" turns it off).
  void setRecognition(bool on) { recognition_ = on; }
  bool recognition() const { return recognition_; }
  // Drops a command in progress without writing it.
  void reset();
  bool open() const { return state_ != State::Idle; }

 private:
  enum class State { Idle, Letter, Separator, Argument };
  Result abandon();

  State state_ = State::Idle;
  bool recognition_ = true;
  std::vector<Held> held_;
  Command command_;
};

// Normalises an argument before the command runs: spaces removed, letters in
// upper case except the text after an "=" up to the next ","; an argument
// that starts with a one-character key name in braces keeps its case.
std::string normaliseArgument(std::string_view argument);

}  // namespace winrt
