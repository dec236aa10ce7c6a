#include "frontend/sdl/sdl_keys.h"

namespace frontend::sdl {

namespace {

using namespace pc::key;

struct KeyRow {
  SDL_Keycode key;
  pc::KeyWord plain;
  pc::KeyWord withCtrl;  // 0: as plain
};

// The BIOS key words of the keys that type no character. Shift-Tab is the
// only shifted key the program tells apart.
constexpr KeyRow kKeys[] = {
    {SDLK_UP, kUp, 0},
    {SDLK_DOWN, kDown, 0},
    {SDLK_LEFT, kLeft, 0},
    {SDLK_RIGHT, kRight, 0},
    {SDLK_HOME, kHome, kCtrlHome},
    {SDLK_END, kEnd, kCtrlEnd},
    {SDLK_PAGEUP, kPgUp, kCtrlPgUp},
    {SDLK_PAGEDOWN, kPgDn, kCtrlPgDn},
    {SDLK_F1, kF1, 0},
    {SDLK_ESCAPE, kEsc, 0},
    {SDLK_RETURN, kEnter, 0},
    {SDLK_KP_ENTER, kEnter, 0},
    {SDLK_BACKSPACE, kBackspace, 0},
    {SDLK_SCROLLLOCK, kScrollLock, 0},
};

// With Num Lock off the keypad is the PC's second set of cursor keys.
constexpr KeyRow kKeypad[] = {
    {SDLK_KP_8, kUp, 0},          {SDLK_KP_2, kDown, 0},        {SDLK_KP_4, kLeft, 0},
    {SDLK_KP_6, kRight, 0},       {SDLK_KP_7, kHome, kCtrlHome}, {SDLK_KP_1, kEnd, kCtrlEnd},
    {SDLK_KP_9, kPgUp, kCtrlPgUp}, {SDLK_KP_3, kPgDn, kCtrlPgDn},
};

std::optional<pc::KeyWord> lookUp(const auto& table, SDL_Keycode key, bool ctrl) {
  for (const auto& row : table)
    if (row.key == key) return ctrl && row.withCtrl ? row.withCtrl : row.plain;
  return std::nullopt;
}

}  // namespace

std::optional<pc::KeyWord> keyWordForKeyPress(SDL_Keycode key, std::uint16_t mod) {
  const bool ctrl = (mod & KMOD_CTRL) != 0;
  if (key == SDLK_TAB) return (mod & KMOD_SHIFT) ? kShiftTab : kTab;
  if (auto k = lookUp(kKeys, key, ctrl)) return k;
  if (!(mod & KMOD_NUM)) return lookUp(kKeypad, key, ctrl);
  return std::nullopt;
}

}  // namespace frontend::sdl
