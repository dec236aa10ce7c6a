#include "frontend/web/web_host.h"

#include <emscripten.h>

#include <algorithm>
#include <chrono>
#include <system_error>

#include "frontend/screen_text.h"
#include "frontend/screenshot.h"
#include "frontend/web/canvas_colour.h"
#include "frontend/web/web_keys.h"

namespace frontend::web {

namespace {

// The page's side (page/designer.js, Module.page).

EM_JS(void, pageDraw, (const void* pixels, int width, int height, int x, int y, int w, int h), {
  Module.page.draw(pixels, width, height, x, y, w, h);
});

// Resolves after `ms` (-1: never), or as soon as the page has something
// for the program: a key, a new size. `forKey`: the program waits for a key
// with none typed (what the page's tests wait for).
EM_ASYNC_JS(void, pageWait, (int ms, int forKey), { await Module.page.wait(ms, forKey !== 0); });

EM_JS(void, pageDiskChanged, (), { Module.page.diskChanged(); });

EM_JS(void, pageNotice, (const char* text), { Module.page.notice(UTF8ToString(text)); });

EM_JS(void, pageEnded, (int ended), { Module.page.ended(ended !== 0); });

// How long a poll that found no key lets pass. The wait ends the moment a
// key comes, so its length costs no responsiveness.
constexpr int kIdleWaitMs = 50;

std::int64_t nowMs() { return static_cast<std::int64_t>(emscripten_get_now()); }

}  // namespace

void notice(const std::string& text) { pageNotice(text.c_str()); }

void WebHost::attach(pc::Machine* machine) {
  machine_ = machine;
  whole_ = true;
  disk_.clear();
}

// ------------------------------------------------------------------ showing

void WebHost::show() {
  if (!machine_) return;
  const pc::Display& d = machine_->display;
  const BlinkPhase phase = phaseToShow(blinkingIn(d), nowMs());
  if (!whole_ && d.generation() == shownGeneration_ && phase == shownPhase_) return;
  renderPicture(d, phase, next_);
  // A new mode fills the same glass.
  if (next_.width != shown_.width || next_.height != shown_.height) whole_ = true;
  if (whole_) {
    canvas_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), canvasColour(0));
    scale_ = pictureScale(pictureArea(width_, height_), next_.width, next_.height);
    draw({0, 0, next_.width, next_.height});
    pageDraw(canvas_.data(), width_, height_, 0, 0, width_, height_);
  } else if (const PictureRect part = changedPart(shown_, next_); !part.empty()) {
    draw(part);
    const auto& cols = scale_.columns;
    const auto& rows = scale_.rows;
    const int x0 = cols[static_cast<std::size_t>(part.x0)], x1 = cols[static_cast<std::size_t>(part.x1)];
    const int y0 = rows[static_cast<std::size_t>(part.y0)], y1 = rows[static_cast<std::size_t>(part.y1)];
    pageDraw(canvas_.data(), width_, height_, x0, y0, x1 - x0, y1 - y0);
  }
  std::swap(shown_, next_);
  shownGeneration_ = d.generation();
  shownPhase_ = phase;
  whole_ = false;
}

// Each PC pixel of `part` as the block of canvas pixels it covers: one
// canvas row made per PC row, copied to the rows below it.
void WebHost::draw(const PictureRect& part) {
  const auto& cols = scale_.columns;
  const auto& rows = scale_.rows;
  const std::size_t x0 = static_cast<std::size_t>(cols[static_cast<std::size_t>(part.x0)]);
  const std::size_t x1 = static_cast<std::size_t>(cols[static_cast<std::size_t>(part.x1)]);
  const std::size_t w = static_cast<std::size_t>(width_);
  for (int y = part.y0; y < part.y1; ++y) {
    const int top = rows[static_cast<std::size_t>(y)], bottom = rows[static_cast<std::size_t>(y + 1)];
    if (top >= bottom) continue;
    std::uint32_t* first = &canvas_[static_cast<std::size_t>(top) * w];
    for (int x = part.x0; x < part.x1; ++x)
      std::fill(first + cols[static_cast<std::size_t>(x)], first + cols[static_cast<std::size_t>(x + 1)],
                canvasColour(next_.at(x, y)));
    for (int r = top + 1; r < bottom; ++r) std::copy(first + x0, first + x1, &canvas_[static_cast<std::size_t>(r) * w + x0]);
  }
}

void WebHost::resize(int width, int height) {
  // A canvas the page has laid out at no size yet keeps the last size.
  if (width < 1 || height < 1) return;
  width_ = std::min(width, 16384);
  height_ = std::min(height, 16384);
  whole_ = true;
  show();
}

// ------------------------------------------------------------------ waiting

void WebHost::showAndWait(int limitMs, bool forKey) {
  show();
  int timeout = limitMs;
  if (machine_) {
    const int blink = millisecondsToNextBlink(blinkingIn(machine_->display), nowMs());
    if (blink >= 0 && (timeout < 0 || blink < timeout)) timeout = blink;
  }
  pageWait(timeout, forKey ? 1 : 0);
}

void WebHost::waitForKey(pc::Keyboard& keyboard) {
  lookAtDisk();
  while (keyboard.bufferEmpty()) showAndWait(-1, true);
}

void WebHost::idle(pc::Keyboard& keyboard) {
  lookAtDisk();
  if (keyboard.bufferEmpty()) showAndWait(kIdleWaitMs, true);
}

void WebHost::pause(int milliseconds) {
  // Keys typed meanwhile wait in the buffer, as the BIOS kept them.
  const std::int64_t end = nowMs() + milliseconds;
  for (std::int64_t left = milliseconds; left > 0; left = end - nowMs()) showAndWait(static_cast<int>(left), false);
  show();
}

void WebHost::holdLastScreen() {
  if (!machine_) return;
  lookAtDisk();
  pageEnded(1);
  pc::Keyboard& keyboard = machine_->keyboard;
  keyboard.clearBuffer();
  while (keyboard.bufferEmpty()) showAndWait(-1, true);
  pageEnded(0);
}

// ------------------------------------------------------------------ keys

bool WebHost::keyDown(std::string_view key, unsigned modifiers) {
  if (!machine_) return false;
  if ((key == "F9" || key == "PrintScreen") && (modifiers & ~kShift) == 0) {
    saveScreen();
    return true;
  }
  const auto word = keyWordForBrowserKey(key, modifiers);
  if (!word) return false;
  machine_->keyboard.push(*word);
  return true;
}

void WebHost::saveScreen() {
  const Screenshot shot =
      saveScreenshot(renderPicture(machine_->display, phaseToShow(blinkingIn(machine_->display), nowMs())),
                     machine_->disk.root());
  pageNotice((shot.name.empty() ? "No screenshot: " + shot.error : "Saved " + shot.name).c_str());
  lookAtDisk();
}

// ------------------------------------------------------------------ disk

void WebHost::lookAtDisk() {
  if (!machine_) return;
  std::vector<DiskEntry> now;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(machine_->disk.root(), ec)) {
    std::error_code e;
    DiskEntry d{entry.path().filename().string(), entry.file_size(e), 0};
    if (e) d.size = 0;
    d.modified = std::chrono::duration_cast<std::chrono::milliseconds>(entry.last_write_time(e).time_since_epoch()).count();
    now.push_back(std::move(d));
  }
  std::sort(now.begin(), now.end(), [](const DiskEntry& a, const DiskEntry& b) { return a.name < b.name; });
  if (now == disk_) return;
  disk_ = std::move(now);
  pageDiskChanged();
}

// ------------------------------------------------------------------ tests

std::string WebHost::screenText() const {
  std::string text;
  if (!machine_) return text;
  for (const auto& line : screenLines(machine_->display)) text += line + "\n";
  return text;
}

int WebHost::screenMode() const { return machine_ ? machine_->display.mode() : -1; }

bool WebHost::blinks() const {
  if (!machine_) return false;
  const Blinking b = blinkingIn(machine_->display);
  return b.chars || b.cursor;
}

}  // namespace frontend::web
