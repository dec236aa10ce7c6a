#include "shell/screen_pager.h"

namespace program {

void pauseAtFoot(Program& p) {
  p.con.locate(23, 1);
  (void)p.con.inputText(kPressReturn);
}

void ScreenPager::afterRow(Program& p) {
  if (counter_ == Single(18)) {
    (void)p.con.inputText(kPressReturn);
    counter_ = -4;
  } else {
    counter_ = counter_ + Single(1);
  }
}

void finishScreenTable(Program& p) {
  p.screen().newline();
  (void)p.con.inputText("Press RETURN to continue ...");
  p.con.cls();
}

}  // namespace program
