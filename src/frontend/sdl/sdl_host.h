// The window frontend: the virtual PC's screen in a desktop window, keys from
// the desktop's keyboard.
//
// The window shows the picture a monitor would (frontend/picture.h) at an
// integer scale, so every PC pixel is a sharp square of screen pixels; it
// takes the size of each mode (640x400 text, 640x350 and 640x480 graphics)
// times that scale. Only the part of the picture that changed is sent to
// the desktop, and nothing at all while nothing changes: the host sleeps in
// the desktop's event queue until a key, a window event or the next blink.
// Closing the window ends the program as signing off does.
#pragma once

#include <memory>
#include <string>

#include "pc/machine.h"

namespace frontend {

struct SdlConfig {
  int scale = 0;  // 0: the largest that fits the desktop
  std::string title = "designer";
};

class SdlHost final : public pc::Host {
 public:
  // Opens the window; throws std::runtime_error when there is no desktop to
  // open it on.
  SdlHost(pc::Machine& machine, const SdlConfig& config);
  ~SdlHost() override;
  SdlHost(const SdlHost&) = delete;
  SdlHost& operator=(const SdlHost&) = delete;

  // Whether the environment names a desktop (X11 or Wayland) at all.
  static bool displayNamed();

  void waitForKey(pc::Keyboard& keyboard) override;
  void idle(pc::Keyboard& keyboard) override;
  void pause(int milliseconds) override;

  // After the program has ended: keeps its last screen (the sign-off panel)
  // up until a key is pressed or the window is closed.
  void holdLastScreen();

  // Shows the screen now if it changed, and takes in pending window events
  // (keys typed go to `keyboard`).
  void refresh(pc::Keyboard& keyboard);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace frontend
