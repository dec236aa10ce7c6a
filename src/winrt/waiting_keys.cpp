#include "winrt/waiting_keys.h"

#include <cctype>

namespace winrt {

namespace {

bool extended(pc::KeyWord k) { return pc::charOf(k) == 0 || pc::charOf(k) == 0xE0; }
bool isScan(pc::KeyWord k, pc::KeyWord named) { return extended(k) && pc::scanOf(k) == pc::scanOf(named); }

void moveKey(WindowStack& windows, pc::KeyWord key) {
  static constexpr struct {
    pc::KeyWord key;
    int dRow, dCol;
  } kMoves[] = {
      // The keypad: arrows, and the corner keys for diagonal steps. Told
      // apart by scan code, so the keypad moves with Num Lock on as well.
      {pc::key::kUp, -1, 0},   {pc::key::kDown, 1, 0},  {pc::key::kLeft, 0, -1}, {pc::key::kRight, 0, 1},
      {pc::key::kHome, -1, -1}, {pc::key::kPgUp, -1, 1}, {pc::key::kEnd, 1, -1},  {pc::key::kPgDn, 1, 1},
  };
  if (key == pc::key::kScrollLock) {
    windows.endMove();
    return;
  }
  for (const auto& m : kMoves)
    if (pc::scanOf(key) == pc::scanOf(m.key)) windows.moveBy(m.dRow, m.dCol);
}

std::vector<pc::KeyWord> menuKey(WindowStack& windows, pc::KeyWord key) {
  const WindowRecord& w = windows.waitingWindow();
  const std::uint8_t ch = pc::charOf(key);
  const std::size_t bar = *windows.barLine();
  if (isScan(key, pc::key::kUp) || isScan(key, pc::key::kDown)) {
    // No wrap-around: at the first or last selectable item the bar stays.
    if (const auto line = windows.nextSelectable(bar, isScan(key, pc::key::kUp) ? -1 : +1)) windows.moveBar(*line);
  } else if (isScan(key, pc::key::kHome) || isScan(key, pc::key::kPgUp) || isScan(key, pc::key::kCtrlHome) ||
             isScan(key, pc::key::kCtrlPgUp)) {
    if (const auto line = windows.edgeSelectable(true)) windows.moveBar(*line);
  } else if (isScan(key, pc::key::kEnd) || isScan(key, pc::key::kPgDn) || isScan(key, pc::key::kCtrlEnd) ||
             isScan(key, pc::key::kCtrlPgDn)) {
    if (const auto line = windows.edgeSelectable(false)) windows.moveBar(*line);
  } else if (isScan(key, pc::key::kF1)) {
    windows.toggleHelp();
  } else if (ch == 0x0D) {
    return windows.choose(bar);
  } else if (ch < 0x80 && std::isalnum(ch)) {
    // Hot key: the first selectable item whose text's first digit or
    // capital letter it is; the bar goes there, then the item is chosen.
    const auto hot = static_cast<std::uint8_t>(std::toupper(ch));
    for (std::size_t i = 0; i < w.lines.size(); ++i) {
      if (w.lines[i].selectable() && hotKeyOf(w.lines[i].text) == hot) {
        windows.moveBar(i);
        return windows.choose(i);
      }
    }
  }
  return {};
}

}  // namespace

std::vector<pc::KeyWord> takeWaitingKey(WindowStack& windows, pc::KeyWord key) {
  if (windows.moving()) {
    moveKey(windows, key);
    return {};
  }
  if (windows.hidden()) {
    if (pc::charOf(key) == ' ') windows.unhide();
    return {};
  }
  const WindowRecord& w = windows.waitingWindow();
  const std::uint8_t ch = pc::charOf(key);
  const bool movable = (w.flags & flag::kNoMove) == 0;
  if (ch == ' ') {
    if (movable) windows.hide();
    return {};
  }
  if (key == pc::key::kScrollLock) {
    if (movable) windows.startMove();
    return {};
  }
  if (ch == 0x1B) {
    std::vector<pc::KeyWord> keys;
    if (w.escKey != kNoEscKey) keys.push_back(w.escKey);
    if ((w.flags & flag::kNoEsc) == 0) windows.closeWaiting();
    return keys;
  }
  if (windows.waitKind() == WindowStack::WaitKind::Window) {
    // The key that closes a window without items is not handed on.
    if (ch == 0x0D) windows.closeWaiting();
    return {};
  }
  return menuKey(windows, key);
}

}  // namespace winrt
