// The BIOS keyboard service (interrupt 16h): a buffer of key words, a read
// that waits (function 00h) and a test that does not (function 01h).
//
// The host pushes the keys a person types or a script holds. A resident
// program (the window runtime) hooks the service: while one of its windows
// waits it answers the program's reads itself, and it hands back the chosen
// menu item as key words. Hooks form a chain, the latest installed first.
#pragma once

#include <deque>
#include <optional>
#include <vector>

#include "pc/host.h"
#include "pc/keys.h"

namespace pc {

class Keyboard;

class KeyboardHook {
 public:
  virtual ~KeyboardHook() = default;
  // Function 00h: return a key, waiting for one. Pass on with kb.readFrom(*this).
  virtual KeyWord onRead(Keyboard& kb) = 0;
  // Function 01h: the key that the next read would return, without taking
  // it; nullopt when none is waiting. Pass on with kb.peekFrom(*this).
  virtual std::optional<KeyWord> onPeek(Keyboard& kb) = 0;
};

class Keyboard {
 public:
  void setHost(Host* host) { host_ = host; }
  void install(KeyboardHook* hook) { hooks_.push_back(hook); }

  KeyWord read();
  std::optional<KeyWord> peek();
  // The services below a hook: the earlier hooks, then the BIOS buffer.
  KeyWord readFrom(const KeyboardHook& hook);
  std::optional<KeyWord> peekFrom(const KeyboardHook& hook);

  // The BIOS buffer, filled by the host.
  void push(KeyWord key) { buffer_.push_back(key); }
  bool bufferEmpty() const { return buffer_.empty(); }
  void clearBuffer() { buffer_.clear(); }

 private:
  KeyWord readAt(std::size_t level);
  std::optional<KeyWord> peekAt(std::size_t level);
  std::size_t levelBelow(const KeyboardHook& hook) const;

  Host* host_ = nullptr;
  std::vector<KeyboardHook*> hooks_;
  std::deque<KeyWord> buffer_;
};

}  // namespace pc
