// The runtime's windows: the library in memory, the windows of it open on
// the screen (a stack, each with the cells it covers), and the one window
// that waits for keys, with its menu's bar and its hide and move modes.
//
// What a key does to the waiting window is decided in waiting_keys.*; this
// is what it can be made to do. Windows are drawn by paint.*.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "pc/display.h"
#include "pc/keys.h"
#include "winrt/library.h"
#include "winrt/paint.h"

namespace winrt {

class WindowStack {
 public:
  explicit WindowStack(pc::Display& display) : display_(display) {}

  // The library in memory: records as loaded, changed by the W commands'
  // options and by what the user does to a window.
  std::vector<WindowRecord>& windows() { return windows_; }
  const std::vector<WindowRecord>& windows() const { return windows_; }
  std::optional<std::size_t> indexOf(std::string_view name) const;

  std::size_t openCount() const { return stack_.size(); }

  // Shows window `index`: a permanent window straight onto the screen; any
  // other is stacked, and unless it is shown without waiting it waits,
  // a menu with its bar on its current item (or the nearest selectable one)
  // and the item's help window above it. A window that waits first closes
  // the one that waited before.
  void show(std::size_t index);
  void closeTop();
  void closeAll();
  // The waiting window and every window above it.
  void closeWaiting();

  // ---- the waiting window
  enum class WaitKind { None, Window, Menu };
  WaitKind waitKind() const { return wait_.kind; }
  bool waiting() const { return wait_.kind != WaitKind::None; }
  WindowRecord& waitingWindow() { return windows_[wait_.window]; }
  bool hidden() const { return wait_.hidden; }
  bool moving() const { return wait_.moving; }
  // The line record under the bar of the waiting menu.
  std::optional<std::size_t> barLine() const;

  // The waiting menu's selectable item after (step +1) or before (step -1)
  // `from`, and its first or last one; none past either end.
  std::optional<std::size_t> nextSelectable(std::size_t from, int step) const;
  std::optional<std::size_t> edgeSelectable(bool first) const;
  // The bar onto line record `line`, which the record keeps as its current
  // item; the help window follows.
  void moveBar(std::size_t line);
  // Chooses line record `line` of the waiting menu: the keys it hands back.
  // The menu closes unless it is one that stays (NOCLOSE); then it only stops
  // waiting.
  std::vector<pc::KeyWord> choose(std::size_t line);
  // F1: the help windows of this menu off, or on again.
  void toggleHelp();

  // Hide mode: the waiting window (when nothing but its help lies above it)
  // taken off the screen, a prompt on the bottom row, until it is shown
  // again.
  void hide();
  void unhide();
  // Move mode: the light frame and a prompt on the bottom row; each step
  // moves the window by a row and a column at most, never off the screen.
  void startMove();
  void endMove();
  void moveBy(int dRow, int dCol);

 private:
  struct Wait {
    WaitKind kind = WaitKind::None;
    std::size_t window = 0;  // index into windows_
    std::size_t bar = 0;     // line record under the bar
    bool hidden = false;
    bool moving = false;
    SavedCells bottomRow;
  };
  struct OpenWindow {
    std::size_t window;
    SavedCells under;
    bool help = false;
  };

  std::size_t open(std::size_t index, bool help);
  void endModes();
  void updateHelp();
  void removeHelp();
  void redrawWaiting();
  void bottomMessage(std::string_view text);
  // The waiting window's place on the stack when nothing but its help lies
  // above it: only then can it be hidden or moved without disturbing others.
  OpenWindow* waitingOnTop();
  std::optional<std::size_t> nextSelectable(std::size_t from, int step, std::size_t window) const;

  pc::Display& display_;
  std::vector<WindowRecord> windows_;
  std::vector<OpenWindow> stack_;
  Wait wait_;
};

}  // namespace winrt
