#include "frontend/sdl/sdl_host.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <string_view>

#include "frontend/picture.h"
#include "frontend/screenshot.h"
#include "frontend/sdl/sdl_keys.h"
#include "frontend/sdl/sdl_library.h"
#include "frontend/typed_text.h"

namespace frontend {

namespace {

// How long a poll that found no key lets pass. The wait ends the moment a
// key or a window event comes, so its length costs no responsiveness; each
// round of the polling loop costs a look at the desktop's event queue
// (about 0.1 ms on X11), so rounds are kept few.
constexpr int kIdleWaitMs = 50;

// Room the desktop's window frame and panels take, kept free when the scale
// is chosen.
constexpr int kFrameAllowance = 48;

// The window's picture area at scale 1: the 4:3 glass of the PC's monitor,
// 640x480 pixels as the VGA chart has them.
constexpr int kGlassWidth = 640;
constexpr int kGlassHeight = 480;

}  // namespace

struct SdlHost::Impl {
  pc::Machine& machine;
  std::string title;
  SDL_Window* window = nullptr;
  std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();

  Picture shown, next;
  std::uint64_t shownGeneration = 0;
  BlinkPhase shownPhase;
  bool wholeWindow = true;  // the window's contents are lost or stale
  PictureScale scale;       // where the PC's pixels go in the window, as last drawn
  int surfaceWidth = 0, surfaceHeight = 0;
  bool titleTellsOfScreenshot = false;
  Uint32 palette[16] = {};
  Uint32 paletteFormat = SDL_PIXELFORMAT_UNKNOWN;  // the surface format `palette` is for

  Impl(pc::Machine& m, std::string t) : machine(m), title(std::move(t)) {}

  std::int64_t now() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
  }

  // ------------------------------------------------------------- showing

  void show() {
    const pc::Display& d = machine.display;
    const std::int64_t t = now();
    const BlinkPhase phase = phaseToShow(blinkingIn(d), t);
    if (!wholeWindow && d.generation() == shownGeneration && phase == shownPhase) return;
    renderPicture(d, phase, next);
    // A new mode fills the same glass: the window keeps its size.
    if (next.width != shown.width || next.height != shown.height) wholeWindow = true;
    SDL_Surface* surface = sdl2().GetWindowSurface(window);
    if (!surface) return;  // tried again at the next event
    place(*surface);
    const PictureRect part = wholeWindow ? PictureRect{0, 0, next.width, next.height} : changedPart(shown, next);
    if (!part.empty() || wholeWindow) {
      if (SDL_MUSTLOCK(surface) && sdl2().LockSurface(surface) != 0) return;
      if (wholeWindow) sdl2().FillRect(surface, nullptr, sdl2().MapRGB(surface->format, 0, 0, 0));
      draw(*surface, part);
      if (SDL_MUSTLOCK(surface)) sdl2().UnlockSurface(surface);
      const auto& cols = scale.columns;
      const auto& rows = scale.rows;
      SDL_Rect r{cols[static_cast<std::size_t>(part.x0)], rows[static_cast<std::size_t>(part.y0)],
                 cols[static_cast<std::size_t>(part.x1)] - cols[static_cast<std::size_t>(part.x0)],
                 rows[static_cast<std::size_t>(part.y1)] - rows[static_cast<std::size_t>(part.y0)]};
      if (wholeWindow) r = SDL_Rect{0, 0, surface->w, surface->h};
      if (sdl2().UpdateWindowSurfaceRects(window, &r, 1) != 0) return;  // all again next time
    }
    std::swap(shown, next);
    shownGeneration = d.generation();
    shownPhase = phase;
    wholeWindow = false;
  }

  // The picture's place in the window as it now is, and the palette in the
  // surface's pixel format.
  void place(const SDL_Surface& surface) {
    if (surface.w != surfaceWidth || surface.h != surfaceHeight || wholeWindow ||
        scale.columns.size() != static_cast<std::size_t>(next.width + 1) ||
        scale.rows.size() != static_cast<std::size_t>(next.height + 1)) {
      scale = pictureScale(pictureArea(surface.w, surface.h), next.width, next.height);
      surfaceWidth = surface.w;
      surfaceHeight = surface.h;
      wholeWindow = true;
    }
    if (paletteFormat != surface.format->format) {
      paletteFormat = surface.format->format;
      for (int i = 0; i < 16; ++i) {
        const pc::RGB& c = pc::paletteColour(i);
        palette[i] = sdl2().MapRGB(surface.format, c.r, c.g, c.b);
      }
    }
  }

  // Each PC pixel of `part` as the block of window pixels it covers.
  void draw(SDL_Surface& surface, const PictureRect& part) {
    const int bytes = surface.format->BytesPerPixel;
    const auto& cols = scale.columns;
    for (int y = part.y0; y < part.y1; ++y) {
      const int wy1 = std::min(scale.rows[static_cast<std::size_t>(y + 1)], surface.h);
      for (int wy = scale.rows[static_cast<std::size_t>(y)]; wy < wy1; ++wy) {
        auto* row = static_cast<std::uint8_t*>(surface.pixels) + static_cast<std::ptrdiff_t>(wy) * surface.pitch;
        for (int x = part.x0; x < part.x1; ++x) {
          const Uint32 colour = palette[next.at(x, y)];
          const int wx1 = std::min(cols[static_cast<std::size_t>(x + 1)], surface.w);
          for (int wx = cols[static_cast<std::size_t>(x)]; wx < wx1; ++wx) {
            std::uint8_t* p = row + static_cast<std::ptrdiff_t>(wx) * bytes;
            switch (bytes) {
              case 4: *reinterpret_cast<Uint32*>(static_cast<void*>(p)) = colour; break;
              case 2: *reinterpret_cast<Uint16*>(static_cast<void*>(p)) = static_cast<Uint16>(colour); break;
              default: std::copy_n(reinterpret_cast<const std::uint8_t*>(&colour), bytes, p); break;
            }
          }
        }
      }
    }
  }

  // ------------------------------------------------------ the user's own keys

  // Full screen and back, as PC emulators do it; the picture keeps its
  // shape in either.
  void toggleFullScreen() {
    const bool full = (sdl2().GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
    sdl2().SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    wholeWindow = true;
  }

  // The screen as the window shows it now, into the program's folder; the
  // title tells the file's name, or why there is none.
  void saveScreen() {
    const Screenshot shot =
        saveScreenshot(renderPicture(machine.display, phaseToShow(blinkingIn(machine.display), now())),
                       machine.disk.root());
    const std::string said = shot.name.empty() ? title + ": no screenshot: " + shot.error : title + ": saved " + shot.name;
    sdl2().SetWindowTitle(window, said.c_str());
    titleTellsOfScreenshot = true;
  }

  // The next key puts the title back.
  void keyPressed() {
    if (!titleTellsOfScreenshot) return;
    sdl2().SetWindowTitle(window, title.c_str());
    titleTellsOfScreenshot = false;
  }

  // ------------------------------------------------------------- events

  // Waits up to `timeoutMs` (-1: until something happens) for window events
  // and takes in all that are pending. Keys typed go to `keyboard`.
  void takeEvents(int timeoutMs, pc::Keyboard& keyboard) {
    SDL_Event e;
    if (!sdl2().WaitEventTimeout(&e, timeoutMs)) return;
    do handle(e, keyboard);
    while (sdl2().PollEvent(&e));
  }

  void handle(const SDL_Event& e, pc::Keyboard& keyboard) {
    switch (e.type) {
      case SDL_QUIT:
        throw pc::InputEnded(pc::InputEnded::Reason::Closed);
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) throw pc::InputEnded(pc::InputEnded::Reason::Closed);
        if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
            e.window.event == SDL_WINDOWEVENT_SHOWN || e.window.event == SDL_WINDOWEVENT_RESTORED)
          wholeWindow = true;
        break;
      case SDL_KEYDOWN: {
        const SDL_Keycode key = e.key.keysym.sym;
        const bool alt = (e.key.keysym.mod & KMOD_ALT) != 0;
        if (alt && (key == SDLK_RETURN || key == SDLK_KP_ENTER)) {
          if (!e.key.repeat) toggleFullScreen();
        } else if (key == SDLK_PRINTSCREEN || key == SDLK_F9) {
          if (!e.key.repeat) saveScreen();
        } else {
          keyPressed();
          if (auto k = sdl::keyWordForKeyPress(key, e.key.keysym.mod)) keyboard.push(*k);
        }
        break;
      }
      case SDL_TEXTINPUT:
        for (pc::KeyWord k : keyWordsForText(e.text.text)) keyboard.push(k);
        break;
      default:
        break;
    }
  }

  // Shows the screen, then waits for events no longer than `limitMs` (-1:
  // no limit) and no longer than until the next blink.
  void showAndWait(int limitMs, pc::Keyboard& keyboard) {
    show();
    const int blink = millisecondsToNextBlink(blinkingIn(machine.display), now());
    int timeout = limitMs;
    if (blink >= 0 && (timeout < 0 || blink < timeout)) timeout = blink;
    takeEvents(timeout, keyboard);
  }
};

bool SdlHost::displayNamed() {
  auto named = [](const char* var) {
    const char* v = std::getenv(var);
    return v && *v;
  };
  return named("DISPLAY") || named("WAYLAND_DISPLAY");
}

SdlHost::SdlHost(pc::Machine& machine, const SdlConfig& config) : impl_(std::make_unique<Impl>(machine, config.title)) {
  std::string missing;
  if (!sdlLibrary(missing)) throw std::runtime_error("no window: SDL2 cannot be loaded: " + missing);
  const SdlLibrary& sdl = sdl2();
  // Only the desktops the environment names: SDL would otherwise go on to
  // an invisible off-screen "window" when the desktop cannot be reached (a
  // stale DISPLAY over SSH), where the terminal should take over instead.
  if (!std::getenv("SDL_VIDEODRIVER")) {
    std::string drivers;
    if (const char* x = std::getenv("DISPLAY"); x && *x) drivers = "x11";
    if (const char* w = std::getenv("WAYLAND_DISPLAY"); w && *w) drivers += drivers.empty() ? "wayland" : ",wayland";
    if (drivers.empty()) throw std::runtime_error("no window: no desktop is named");
    sdl.SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
  }
  // A design tool left waiting at a menu should let the screen saver come,
  // as any other window does; SDL would hold it off.
  sdl.SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  if (sdl.Init(SDL_INIT_VIDEO) != 0) throw std::runtime_error(std::string("no window: ") + sdl.GetError());
  // On X11 the window's own shared-memory picture takes just the changed
  // rectangle; SDL would otherwise go through an OpenGL texture and redraw
  // the whole window for each blink of the cursor (on a desktop without a
  // graphics card, in software). Other desktops have only the texture way.
  if (std::string_view(sdl.GetCurrentVideoDriver()) == "x11") sdl.SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  int scale = config.scale;
  if (scale <= 0) {
    SDL_Rect desk{0, 0, kGlassWidth, kGlassHeight};
    if (sdl.GetDisplayUsableBounds(0, &desk) != 0) sdl.GetDisplayBounds(0, &desk);
    scale = std::max(1, std::min(desk.w / kGlassWidth, (desk.h - kFrameAllowance) / kGlassHeight));
  }
  // One size for every mode, as one monitor showed them all; the user may
  // make it any other.
  impl_->window = sdl.CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   kGlassWidth * scale, kGlassHeight * scale, SDL_WINDOW_RESIZABLE);
  if (!impl_->window) {
    const std::string why = sdl.GetError();
    sdl.Quit();
    throw std::runtime_error("no window: " + why);
  }
  sdl.SetWindowMinimumSize(impl_->window, kGlassWidth / 4, kGlassHeight / 4);
  sdl.StartTextInput();
}

SdlHost::~SdlHost() {
  // The key or the close that ended the run had SDL 2.26 send a wake-up
  // message to the window over its second connection to the X server; a
  // window destroyed before the server has delivered it makes the server
  // answer with an error that ends the process. So the queue is let fall
  // quiet first (20 ms without an event, half a second at most).
  SDL_Event e;
  for (int i = 0; i < 25 && sdl2().WaitEventTimeout(&e, 20); ++i) {
  }
  sdl2().DestroyWindow(impl_->window);
  sdl2().Quit();
}

void SdlHost::waitForKey(pc::Keyboard& keyboard) {
  while (keyboard.bufferEmpty()) impl_->showAndWait(-1, keyboard);
}

void SdlHost::idle(pc::Keyboard& keyboard) { impl_->showAndWait(kIdleWaitMs, keyboard); }

void SdlHost::pause(int milliseconds) {
  // Keys typed meanwhile wait in the buffer, as the BIOS kept them.
  pc::Keyboard& keyboard = impl_->machine.keyboard;
  const std::int64_t end = impl_->now() + milliseconds;
  for (std::int64_t left = milliseconds; left > 0; left = end - impl_->now())
    impl_->showAndWait(static_cast<int>(left), keyboard);
  impl_->show();
}

void SdlHost::holdLastScreen() {
  const std::string ended = impl_->title + " (ended: press a key or close the window)";
  sdl2().SetWindowTitle(impl_->window, ended.c_str());
  impl_->titleTellsOfScreenshot = false;
  pc::Keyboard pressed;
  try {
    while (pressed.bufferEmpty()) impl_->showAndWait(-1, pressed);
  } catch (const pc::InputEnded&) {
    // Closed: just as good.
  }
}

void SdlHost::refresh(pc::Keyboard& keyboard) {
  impl_->show();
  impl_->takeEvents(0, keyboard);
}

}  // namespace frontend
