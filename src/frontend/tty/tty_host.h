// The terminal frontend: the virtual PC's screen in a terminal, keys from the
// terminal's keyboard.
//
// The text screen is drawn cell by cell in the 16 PC colours, code page 437
// shown as Unicode; only cells that changed are sent. The terminal is put in
// raw mode and restored on every way out, Ctrl-C included.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "pc/machine.h"

namespace frontend {

class TtyHost final : public pc::Host {
 public:
  explicit TtyHost(pc::Machine& machine);
  ~TtyHost() override;
  TtyHost(const TtyHost&) = delete;
  TtyHost& operator=(const TtyHost&) = delete;

  // False when standard input and output are not a terminal.
  static bool available();

  void waitForKey(pc::Keyboard& keyboard) override;
  void idle(pc::Keyboard& keyboard) override;
  void pause(int milliseconds) override;

  // Leaves the terminal as it was and prints the final screen's text, so
  // what the program left on the screen (the sign-off panel) stays readable.
  void shutdown();

 private:
  void render(bool force = false);
  // Reads what the terminal has, waiting up to `timeoutMs`; pushes keys.
  void pump(pc::Keyboard& keyboard, int timeoutMs);
  void parseInput(pc::Keyboard& keyboard);

  pc::Machine& machine_;
  std::uint64_t drawnGeneration_ = 0;
  int termRows_ = 0, termCols_ = 0;
  bool tooSmall_ = false;
  bool active_ = false;
  std::vector<std::uint16_t> drawn_;  // ch | attr << 8 per cell, as last sent
  int drawnRows_ = 0, drawnMode_ = -1;
  std::string pending_;  // bytes read but not yet parsed
  std::chrono::steady_clock::time_point escSince_;
};

}  // namespace frontend
