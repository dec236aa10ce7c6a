#include "frontend/sdl/sdl_library.h"

#include <string>

#include "frontend/shared_library.h"

namespace frontend {

namespace {

struct Loaded {
  SdlLibrary lib;
  std::string error;
  bool all = false;
};

const Loaded& loaded() {
  static const Loaded once = [] {
    Loaded l;
    // SDL2's soname, the same for every 2.x release.
    static SharedLibrary file("libSDL2-2.0.so.0");
    l.all = file.loaded();
#define DESIGNER_SDL_LOAD(name) l.all = file.get("SDL_" #name, l.lib.name) && l.all;
    DESIGNER_SDL_FUNCTIONS(DESIGNER_SDL_LOAD)
#undef DESIGNER_SDL_LOAD
    l.error = file.error();
    return l;
  }();
  return once;
}

}  // namespace

const SdlLibrary* sdlLibrary(std::string& error) {
  if (loaded().all) return &loaded().lib;
  error = loaded().error;
  return nullptr;
}

const SdlLibrary& sdl2() { return loaded().lib; }

}  // namespace frontend
