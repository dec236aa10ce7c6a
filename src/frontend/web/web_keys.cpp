#include "frontend/web/web_keys.h"

#include "frontend/typed_text.h"

namespace frontend::web {

namespace {

using namespace pc::key;

struct KeyRow {
  std::string_view key;
  pc::KeyWord plain;
  pc::KeyWord withCtrl;  // 0: Ctrl with this key is the browser's
};

// The keys that type no character, by the names browsers give them. With
// Num Lock off the keypad's keys come with these names too. Ctrl with an
// arrow was no key of its own on the PC's keyboard the program read: it is
// the plain arrow, as in the window.
constexpr KeyRow kKeys[] = {
    {"ArrowUp", kUp, kUp},
    {"ArrowDown", kDown, kDown},
    {"ArrowLeft", kLeft, kLeft},
    {"ArrowRight", kRight, kRight},
    {"Home", kHome, kCtrlHome},
    {"End", kEnd, kCtrlEnd},
    {"PageUp", kPgUp, kCtrlPgUp},
    {"PageDown", kPgDn, kCtrlPgDn},
    {"F1", kF1, 0},
    {"Escape", kEsc, 0},
    {"Enter", kEnter, 0},
    {"Backspace", kBackspace, 0},
    {"ScrollLock", kScrollLock, 0},
};

}  // namespace

std::optional<pc::KeyWord> keyWordForBrowserKey(std::string_view key, unsigned modifiers) {
  const bool ctrl = (modifiers & kCtrl) != 0;
  const bool alt = (modifiers & kAlt) != 0;
  // Alt (with or without Ctrl, as AltGr is reported) and the system key
  // leave the named keys to the browser: Alt+Left is its Back.
  const bool browsers = alt || (modifiers & kMeta) != 0;
  if (key == "Tab") {
    // Ctrl+Tab moves between the browser's tabs.
    if (ctrl || browsers) return std::nullopt;
    return (modifiers & kShift) ? kShiftTab : kTab;
  }
  for (const auto& row : kKeys) {
    if (row.key != key) continue;
    if (browsers) return std::nullopt;
    if (!ctrl) return row.plain;
    return row.withCtrl ? std::optional<pc::KeyWord>(row.withCtrl) : std::nullopt;
  }
  // A character: typed when no modifier but Shift is held, or with AltGr.
  const bool altGr = ctrl && alt;
  if ((ctrl || alt || (modifiers & kMeta)) && !altGr) return std::nullopt;
  if (key.empty()) return std::nullopt;
  const TypedChar typed = decodeTypedChar(key);
  if (typed.length != key.size()) return std::nullopt;  // a name ("Dead", "F5"), not one character
  return typed.key;
}

}  // namespace frontend::web
