// A host for unit tests that types prepared keys one at a time, also to key
// polling; once they run out the session ends as a finished key script does.
#pragma once

#include <deque>
#include <string>

#include "pc/host.h"
#include "pc/keyboard.h"

namespace testing_support {

class KeyQueue : public pc::Host {
 public:
  // Each character typed; '\n' is Enter.
  void type(const std::string& text) {
    for (char c : text) keys_.push_back(c == '\n' ? pc::key::kEnter : pc::keyWordForChar(static_cast<std::uint8_t>(c)));
  }
  void press(pc::KeyWord key, int times = 1) {
    for (int i = 0; i < times; ++i) keys_.push_back(key);
  }
  void waitForKey(pc::Keyboard& kb) override { idle(kb); }
  void idle(pc::Keyboard& kb) override {
    if (keys_.empty()) throw pc::InputEnded(pc::InputEnded::Reason::ScriptEnd);
    kb.push(keys_.front());
    keys_.pop_front();
  }
  void pause(int) override {}

 private:
  std::deque<pc::KeyWord> keys_;
};

}  // namespace testing_support
