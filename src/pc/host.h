// The host: whatever shows the virtual PC to a person or drives it from a
// script. The machine calls it when it must wait for the outside world.
#pragma once

#include <stdexcept>

namespace pc {

class Keyboard;

// Thrown by a host when no more input will ever come (a key script ran out,
// the window was closed). It is not a run-time failure of the program: it
// unwinds the whole program.
struct InputEnded : std::runtime_error {
  enum class Reason { ScriptEnd, Closed };
  explicit InputEnded(Reason r) : std::runtime_error("input ended"), reason(r) {}
  Reason reason;
};

class Host {
 public:
  virtual ~Host() = default;
  // The program waits for a key and none is buffered: show the screen, and
  // return once at least one key has been pushed into the keyboard, or throw
  // InputEnded.
  virtual void waitForKey(Keyboard& keyboard) = 0;
  // A poll found no key: push any key that is ready, else let a few
  // milliseconds pass, so that a polling loop costs no CPU.
  virtual void idle(Keyboard& keyboard) = 0;
  // A delay loop of the classic program, as real time.
  virtual void pause(int milliseconds) = 0;
};

}  // namespace pc
