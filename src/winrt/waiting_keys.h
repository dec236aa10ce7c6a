// What a key does to the window that waits: in move mode the keypad moves
// it, in hide mode the space bar shows it again; otherwise Space hides it,
// Scroll Lock starts moving it, Esc closes it (handing back its Esc key),
// and in a menu the arrows, Home, End, PgUp and PgDn move the bar, F1 turns
// the help windows off and on, Enter or an item's hot key chooses. A plain
// window closes on Enter. Every other key is taken and does nothing.
#pragma once

#include <vector>

#include "pc/keys.h"
#include "winrt/window_stack.h"

namespace winrt {

// Carries out `key` on the waiting window of `windows`; returns the keys it
// hands back to the program (a chosen item's, or the window's Esc key).
std::vector<pc::KeyWord> takeWaitingKey(WindowStack& windows, pc::KeyWord key);

}  // namespace winrt
