#include "winrt/window_stack.h"

#include <algorithm>
#include <array>
#include <string>

#include "winrt/message_frame.h"

namespace winrt {

namespace {

// The key that return settings 2 to 9 add after the item's text.
constexpr std::array<pc::KeyWord, 10> kFinalKey = {
    0,             // 0: the item's own key words
    0,             // 1: the text alone
    pc::key::kEnter, pc::key::kEsc, pc::key::kUp,  pc::key::kDown,
    pc::key::kLeft,  pc::key::kRight, pc::key::kTab, pc::key::kPgDn,
};

std::vector<pc::KeyWord> returnKeys(const WindowRecord& w, const LineRecord& line) {
  const int setting = w.returnSetting();
  // Settings above 9 cannot be set by RET; a file that holds one gets the
  // item's own keys.
  if (setting == 0 || setting > 9) return line.keys;
  std::vector<pc::KeyWord> keys;
  for (char c : line.text) {
    const auto ch = static_cast<std::uint8_t>(c);
    keys.push_back(ch >= 0x20 && ch <= 0x7E ? pc::keyWordForChar(ch) : pc::KeyWord{ch});
  }
  if (setting >= 2) keys.push_back(kFinalKey[static_cast<std::size_t>(setting)]);
  return keys;
}

}  // namespace

std::optional<std::size_t> WindowStack::indexOf(std::string_view name) const {
  const std::string padded = paddedName(name);
  for (std::size_t i = 0; i < windows_.size(); ++i)
    if (windows_[i].name == padded) return i;
  return std::nullopt;
}

std::optional<std::size_t> WindowStack::barLine() const {
  if (wait_.kind != WaitKind::Menu) return std::nullopt;
  return wait_.bar;
}

// ---------------------------------------------------------------- showing

void WindowStack::show(std::size_t index) {
  WindowRecord& w = windows_[index];
  const bool noWait = (w.flags & flag::kNoWait) != 0;
  const bool perm = (w.flags & flag::kPerm) != 0;
  if (!noWait && !perm && waiting()) closeWaiting();
  if (perm) {
    // Straight onto the screen: nothing saved, not stacked, nothing waits.
    drawWindow(display_, w);
    return;
  }
  open(index, false);
  if (!w.isMenu()) {
    if (!noWait) wait_ = Wait{WaitKind::Window, index, 0, false, false, {}};
    return;
  }
  if (noWait) {
    w.kind = kKindMenuShownOnly;
    return;
  }
  if (w.currentItem == 0 || w.currentItem > w.lines.size()) return;
  const std::size_t current = w.currentItem - 1U;
  std::optional<std::size_t> bar;
  if (w.lines[current].selectable()) {
    bar = current;
  } else if (!(bar = nextSelectable(current, +1, index))) {
    bar = nextSelectable(current, -1, index);
  }
  if (!bar) {
    w.kind = kKindMenuAllDisabled;
    return;
  }
  wait_ = Wait{WaitKind::Menu, index, *bar, false, false, {}};
  w.currentItem = static_cast<std::uint8_t>(*bar + 1);
  drawBar(display_, w, *bar, true);
  updateHelp();
}

std::size_t WindowStack::open(std::size_t index, bool help) {
  const WindowRecord& w = windows_[index];
  stack_.push_back({index, saveCells(display_, Area::of(w)), help});
  drawWindow(display_, w);
  return stack_.size() - 1;
}

// ---------------------------------------------------------------- closing

void WindowStack::closeTop() {
  OpenWindow top = std::move(stack_.back());
  stack_.pop_back();
  const bool wasWaiting = wait_.kind != WaitKind::None && !top.help && top.window == wait_.window;
  if (wasWaiting) endModes();
  restoreCells(display_, top.under);
  WindowRecord& w = windows_[top.window];
  if (w.kind == kKindMenuShownOnly || w.kind == kKindMenuAllDisabled) w.kind = kKindMenu;
  if (wasWaiting) wait_ = Wait{};
}

void WindowStack::closeAll() {
  endModes();
  while (!stack_.empty()) closeTop();
  wait_ = Wait{};
}

void WindowStack::closeWaiting() {
  if (wait_.kind == WaitKind::None) return;
  endModes();
  // The waiting window and everything opened above it (its help window).
  const auto it = std::find_if(stack_.rbegin(), stack_.rend(),
                               [&](const OpenWindow& o) { return !o.help && o.window == wait_.window; });
  if (it != stack_.rend()) {
    const std::size_t keep = static_cast<std::size_t>(stack_.rend() - it) - 1;
    while (stack_.size() > keep) closeTop();
  }
  wait_ = Wait{};
}

// Leaves hide and move mode, putting back the bottom row and the border.
void WindowStack::endModes() {
  if (wait_.moving) {
    WindowRecord& w = windows_[wait_.window];
    w.border = w.workByte;
  }
  if (wait_.moving || wait_.hidden) restoreCells(display_, wait_.bottomRow);
  wait_.moving = wait_.hidden = false;
}

// ------------------------------------------------------- the waiting menu

std::optional<std::size_t> WindowStack::nextSelectable(std::size_t from, int step) const {
  return nextSelectable(from, step, wait_.window);
}

std::optional<std::size_t> WindowStack::nextSelectable(std::size_t from, int step, std::size_t window) const {
  const auto& lines = windows_[window].lines;
  const auto count = static_cast<std::ptrdiff_t>(lines.size());
  for (auto i = static_cast<std::ptrdiff_t>(from) + step; i >= 0 && i < count; i += step)
    if (lines[static_cast<std::size_t>(i)].selectable()) return static_cast<std::size_t>(i);
  return std::nullopt;
}

std::optional<std::size_t> WindowStack::edgeSelectable(bool first) const {
  const auto& lines = windows_[wait_.window].lines;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    const std::size_t i = first ? k : lines.size() - 1 - k;
    if (lines[i].selectable()) return i;
  }
  return std::nullopt;
}

void WindowStack::moveBar(std::size_t line) {
  WindowRecord& w = windows_[wait_.window];
  drawBar(display_, w, wait_.bar, false);
  wait_.bar = line;
  // The record keeps the bar's place, so the menu opens there next time.
  w.currentItem = static_cast<std::uint8_t>(line + 1);
  drawBar(display_, w, line, true);
  updateHelp();
}

std::vector<pc::KeyWord> WindowStack::choose(std::size_t line) {
  const WindowRecord& w = windows_[wait_.window];
  auto keys = returnKeys(w, w.lines[line]);
  if (w.flags & flag::kNoClose) {
    drawBar(display_, w, line, true);
    wait_ = Wait{};
  } else {
    closeWaiting();
  }
  return keys;
}

void WindowStack::toggleHelp() {
  WindowRecord& w = windows_[wait_.window];
  w.flags = static_cast<std::uint8_t>(w.flags ^ flag::kNoHelp);
  updateHelp();
}

void WindowStack::removeHelp() {
  if (!stack_.empty() && stack_.back().help) closeTop();
}

void WindowStack::updateHelp() {
  removeHelp();
  if (wait_.kind != WaitKind::Menu) return;
  const WindowRecord& w = windows_[wait_.window];
  if (w.flags & flag::kNoHelp) return;
  const LineRecord& line = w.lines[wait_.bar];
  if (!line.hasHelp()) return;
  const auto help = indexOf(line.help);
  if (!help || *help == wait_.window) return;
  open(*help, true);
  // A menu among the help windows is only shown: no bar.
  if (windows_[*help].isMenu()) windows_[*help].kind = kKindMenuShownOnly;
}

void WindowStack::redrawWaiting() {
  const WindowRecord& w = windows_[wait_.window];
  drawWindow(display_, w);
  if (wait_.kind == WaitKind::Menu) drawBar(display_, w, wait_.bar, true);
}

// ------------------------------------------------------- hiding and moving

void WindowStack::bottomMessage(std::string_view text) { wait_.bottomRow = drawBottomLine(display_, text); }

WindowStack::OpenWindow* WindowStack::waitingOnTop() {
  std::size_t top = stack_.size();
  while (top > 0 && stack_[top - 1].help) --top;
  if (top == 0 || stack_[top - 1].window != wait_.window) return nullptr;
  return &stack_[top - 1];
}

void WindowStack::hide() {
  if (!waitingOnTop()) return;
  removeHelp();
  restoreCells(display_, stack_.back().under);
  wait_.hidden = true;
  bottomMessage(message::kHidden);
}

void WindowStack::unhide() {
  restoreCells(display_, wait_.bottomRow);
  wait_.hidden = false;
  redrawWaiting();
  updateHelp();
}

void WindowStack::startMove() {
  if (!waitingOnTop()) return;
  removeHelp();
  WindowRecord& w = windows_[wait_.window];
  w.workByte = w.border;
  w.border = kMovingBorder;
  redrawWaiting();
  wait_.moving = true;
  bottomMessage(message::kMoving);
}

void WindowStack::endMove() {
  WindowRecord& w = windows_[wait_.window];
  w.border = w.workByte;
  restoreCells(display_, wait_.bottomRow);
  wait_.moving = false;
  redrawWaiting();
  updateHelp();
}

void WindowStack::moveBy(int dRow, int dCol) {
  WindowRecord& w = windows_[wait_.window];
  const int top = w.top + dRow, left = w.left + dCol;
  if (top < 0 || top + w.height > kLastBorderRow || left < 0 || left + w.width > pc::kScreenCols) return;
  OpenWindow& entry = stack_.back();
  restoreCells(display_, entry.under);
  w.top = static_cast<std::uint8_t>(top);
  w.left = static_cast<std::uint8_t>(left);
  entry.under = saveCells(display_, Area::of(w));
  redrawWaiting();
}

}  // namespace winrt
