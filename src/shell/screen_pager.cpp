#include "shell/screen_pager.h"

namespace program {

namespace {

// The keys that leave a table at a pause: Esc, q.
constexpr std::string_view kLeaveKeys = "\x1bqQ";

}  // namespace

void pauseAtFoot(Program& p) {
  p.con.locate(23, 1);
  (void)p.con.inputText(kPressReturn);
}

bool ScreenPager::afterRow(Program& p) {
  if (counter_ == Single(18)) {
    counter_ = -4;
    if (leave_ == PagerLeave::Never) {
      (void)p.con.inputText(kPressReturn);
      return true;
    }
    return p.con.inputTextOrKey(kPressReturn, kLeaveKeys).key == 0;
  }
  counter_ = counter_ + Single(1);
  return true;
}

void finishScreenTable(Program& p, PagerLeave leave) {
  p.screen().newline();
  constexpr std::string_view kWords = "Press RETURN to continue ...";
  if (leave == PagerLeave::Never) {
    (void)p.con.inputText(kWords);
  } else {
    (void)p.con.inputTextOrKey(kWords, kLeaveKeys);
  }
  p.con.cls();
}

}  // namespace program
