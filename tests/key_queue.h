// A host for unit tests that types prepared keys one at a time, also to key
// polling; once they run out the session ends as a finished key script does.
#pragma once

#include <string>

#include "frontend/queued_keys.h"
#include "pc/keys.h"

namespace testing_support {

class KeyQueue : public frontend::QueuedKeysHost {
 public:
  // Each character typed; '\n' is Enter.
  void type(const std::string& text) {
    for (char c : text) add(c == '\n' ? pc::key::kEnter : pc::keyWordForChar(static_cast<std::uint8_t>(c)));
  }
  void press(pc::KeyWord key, int times = 1) {
    for (int i = 0; i < times; ++i) add(key);
  }
};

}  // namespace testing_support
