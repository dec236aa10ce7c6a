// Keys pressed in a web browser as the key words of a PC keyboard.
//
// The page hands over each key press as the browser names it (the `key`
// of a KeyboardEvent: "ArrowUp", "PageDown", "a", "é") with the modifiers
// held. The PC gets the keys it had: the cursor keys (Home, End, PgUp and
// PgDn also with Ctrl), F1, Esc, Enter, Tab and Shift-Tab, Backspace,
// Scroll Lock, and every character code page 437 has. What else is pressed
// with Ctrl, Alt or the system key stays the browser's: its shortcuts (copy,
// reload, a new tab, the address bar) keep working while the program runs.
// AltGr, which the browser reports as Ctrl and Alt together, types its
// character.
//
// Pure: no browser here, so that the table is tested with the other hosts'.
#pragma once

#include <optional>
#include <string_view>

#include "pc/keys.h"

namespace frontend::web {

// The modifiers of a key press, as the page sends them.
enum Modifier : unsigned {
  kShift = 1,
  kCtrl = 2,
  kAlt = 4,
  kMeta = 8,
};

// The key word of a press, or nothing when the press is the browser's (the
// page then leaves it to the browser).
std::optional<pc::KeyWord> keyWordForBrowserKey(std::string_view key, unsigned modifiers);

}  // namespace frontend::web
