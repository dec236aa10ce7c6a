// The web frontend: the virtual PC's screen on a page's canvas, keys from
// the browser, the program's disk a folder the browser keeps.
//
// The program runs on the browser's main thread and keeps its blocking
// shape: where it waits for a key the host suspends it (Asyncify) until the
// page has a key for it or the cursor is due to blink, so that a program
// waiting at a menu costs no CPU. The page's events (a key, a new size of
// the canvas) reach the host between the program's steps, while it is
// suspended.
//
// The canvas shows the picture a monitor would (frontend/picture.h) on the
// 4:3 glass, sharp at whole scales, as the window does; only the part that
// changed is sent to the canvas. F9 (and Print Screen, where the browser
// passes it on) saves the screen as SCREENnn.PNG on the disk. At every wait
// the host looks whether the program wrote to its disk (a data set saved,
// a printout, a screenshot) and tells the page, which keeps the browser's
// copy of the disk up to date and offers the files for download.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/picture.h"
#include "pc/machine.h"

namespace frontend::web {

// A message on the page's status line: what a run in a terminal says on
// standard error.
void notice(const std::string& text);

class WebHost final : public pc::Host {
 public:
  WebHost() = default;
  WebHost(const WebHost&) = delete;
  WebHost& operator=(const WebHost&) = delete;

  // The machine shown and fed, for one run of the program; nullptr between
  // runs.
  void attach(pc::Machine* machine);

  void waitForKey(pc::Keyboard& keyboard) override;
  void idle(pc::Keyboard& keyboard) override;
  void pause(int milliseconds) override;

  // After sign-off: the last screen stays until a key is pressed.
  void holdLastScreen();

  // The page's calls. A key press as the browser names it: true when the PC
  // took it (the page then keeps it from the browser).
  bool keyDown(std::string_view key, unsigned modifiers);
  // The canvas's size in the screen's own pixels.
  void resize(int width, int height);
  // The screen as text, one line a row (screen_text.h), for the page's tests.
  std::string screenText() const;
  int screenMode() const;
  // Whether the screen shows anything that blinks.
  bool blinks() const;

 private:
  struct DiskEntry {
    std::string name;
    std::uintmax_t size = 0;
    std::int64_t modified = 0;
    bool operator==(const DiskEntry&) const = default;
  };

  void show();
  void draw(const PictureRect& part);
  // Lets the page run until a key comes (when `forKey`), the page wakes the
  // program, or `limitMs` have passed (-1: no limit), and no longer than
  // until the next blink; the screen is shown first.
  void showAndWait(int limitMs, bool forKey);
  void saveScreen();
  // Tells the page when the program's files changed since the last look.
  void lookAtDisk();

  pc::Machine* machine_ = nullptr;
  int width_ = 640, height_ = 480;  // the canvas
  std::vector<std::uint32_t> canvas_;  // its pixels, RGBA in memory order
  Picture shown_, next_;
  std::uint64_t shownGeneration_ = 0;
  BlinkPhase shownPhase_;
  bool whole_ = true;  // the canvas is stale or blank
  PictureScale scale_;
  std::vector<DiskEntry> disk_;
};

}  // namespace frontend::web
