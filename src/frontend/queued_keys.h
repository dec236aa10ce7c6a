// A host that types keys given beforehand, one at a time, also to key
// polling; once they run out the session ends as a finished key script does
// (pc::InputEnded). It never waits: the unit tests type with it, and so does
// the page's rehearsal (web/web_main.cpp).
#pragma once

#include <deque>

#include "pc/host.h"
#include "pc/keyboard.h"
#include "pc/keys.h"

namespace frontend {

class QueuedKeysHost : public pc::Host {
 public:
  void add(pc::KeyWord key) { keys_.push_back(key); }
  void waitForKey(pc::Keyboard& keyboard) override { idle(keyboard); }
  void idle(pc::Keyboard& keyboard) override {
    if (keys_.empty()) throw pc::InputEnded(pc::InputEnded::Reason::ScriptEnd);
    keyboard.push(keys_.front());
    keys_.pop_front();
  }
  void pause(int) override {}

 private:
  std::deque<pc::KeyWord> keys_;
};

}  // namespace frontend
