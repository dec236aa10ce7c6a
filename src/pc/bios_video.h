// The BIOS video service (interrupt 10h), as far as the program uses it.
//
// Function 09h writes a character with an attribute CX times at the cursor
// and does not move the cursor; 0Ah does the same keeping the attribute on
// the screen. The program sends window commands one character per 09h call.
// A resident program (the window runtime) hooks the service and sees each
// call before the BIOS does; hooks form a chain, the latest installed first.
#pragma once

#include <cstdint>
#include <vector>

#include "pc/display.h"

namespace pc {

struct VideoCall {
  std::uint8_t ah = 0;
  std::uint8_t al = 0;
  std::uint8_t bh = 0;
  std::uint8_t bl = 0;
  std::uint16_t cx = 0;
};

class BiosVideo;

class VideoHook {
 public:
  virtual ~VideoHook() = default;
  // Handle the call, or pass it on with bios.passOn(call, *this).
  virtual void onVideoCall(VideoCall& call, BiosVideo& bios) = 0;
};

class BiosVideo {
 public:
  explicit BiosVideo(Display& display) : display_(display) {}

  void install(VideoHook* hook) { hooks_.push_back(hook); }
  void call(VideoCall call);
  // Hand a call to the hook installed before `from`, or to the BIOS itself.
  void passOn(VideoCall& call, const VideoHook& from);
  // The BIOS's own service, below every hook.
  void service(const VideoCall& call);
  std::uint64_t callCount() const { return calls_; }
  Display& display() { return display_; }

 private:
  void dispatch(VideoCall& call, std::size_t level);
  Display& display_;
  std::vector<VideoHook*> hooks_;
  std::uint64_t calls_ = 0;
};

}  // namespace pc
