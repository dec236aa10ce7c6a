// The keys of a PC keyboard as an SDL window reports them, turned into BIOS
// key words.
//
// Keys that type a character arrive as SDL text input and become the key
// word of that character (keyWordForChar), so the desktop's keyboard layout
// and compose keys work as they do in any other window. Everything else
// (arrows, the editing keys, F1, Enter, Esc, Tab, Backspace, Scroll Lock)
// arrives as a key press and is looked up here.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <optional>

#include "pc/keys.h"

namespace frontend::sdl {

// The key word of a key press that types no character; nullopt for keys
// that type one (they come as text input) and for keys the PC program never
// reads.
std::optional<pc::KeyWord> keyWordForKeyPress(SDL_Keycode key, std::uint16_t mod);

}  // namespace frontend::sdl
