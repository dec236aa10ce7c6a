#include "pc/bios_video.h"

namespace pc {

void BiosVideo::call(VideoCall call) {
  ++calls_;
  dispatch(call, hooks_.size());
}

void BiosVideo::dispatch(VideoCall& call, std::size_t level) {
  if (level == 0) {
    service(call);
    return;
  }
  hooks_[level - 1]->onVideoCall(call, *this);
}

void BiosVideo::passOn(VideoCall& call, const VideoHook& from) {
  for (std::size_t i = hooks_.size(); i > 0; --i) {
    if (hooks_[i - 1] == &from) {
      dispatch(call, i - 1);
      return;
    }
  }
  service(call);
}

void BiosVideo::service(const VideoCall& call) {
  switch (call.ah) {
    case 0x09:
    case 0x0A: {
      // Write at the cursor and the cells after it; the cursor stays.
      int row = display_.cursorRow(), col = display_.cursorCol();
      for (int i = 0; i < call.cx; ++i) {
        const std::uint8_t attr = call.ah == 0x09 ? call.bl : display_.attrAt(row, col);
        display_.write(row, col, call.al, attr);
        if (++col >= display_.cols()) {
          col = 0;
          if (++row >= display_.rows()) break;
        }
      }
      break;
    }
    case 0x02:
      display_.setCursor(call.cx >> 8, call.cx & 0xFF);
      break;
    default:
      break;
  }
}

}  // namespace pc
