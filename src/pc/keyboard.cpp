#include "pc/keyboard.h"

namespace pc {

KeyWord Keyboard::read() { return readAt(hooks_.size()); }

std::optional<KeyWord> Keyboard::peek() { return peekAt(hooks_.size()); }

std::size_t Keyboard::levelBelow(const KeyboardHook& hook) const {
  for (std::size_t i = hooks_.size(); i > 0; --i)
    if (hooks_[i - 1] == &hook) return i - 1;
  return 0;
}

KeyWord Keyboard::readFrom(const KeyboardHook& hook) { return readAt(levelBelow(hook)); }

std::optional<KeyWord> Keyboard::peekFrom(const KeyboardHook& hook) { return peekAt(levelBelow(hook)); }

KeyWord Keyboard::readAt(std::size_t level) {
  if (level > 0) return hooks_[level - 1]->onRead(*this);
  while (buffer_.empty()) {
    if (!host_) throw InputEnded(InputEnded::Reason::ScriptEnd);
    host_->waitForKey(*this);
  }
  const KeyWord k = buffer_.front();
  buffer_.pop_front();
  return k;
}

std::optional<KeyWord> Keyboard::peekAt(std::size_t level) {
  if (level > 0) return hooks_[level - 1]->onPeek(*this);
  if (buffer_.empty() && host_) host_->idle(*this);
  if (buffer_.empty()) return std::nullopt;
  return buffer_.front();
}

}  // namespace pc
