// The window frontend on an X display (the test runs under Xvfb): what the
// window shows is the monitor's picture of the display, pixel for pixel at
// the window's scale; keys typed on the desktop become BIOS key words;
// closing the window ends the input.
#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "frontend/picture.h"
#include "frontend/sdl/sdl_host.h"
#include "pc/machine.h"
#include "x_close.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kPatience = std::chrono::seconds(10);
constexpr int kScale = 2;

std::string run(const std::string& command) {
  std::string out;
  FILE* p = ::popen(command.c_str(), "r");
  if (!p) return out;
  char buf[65536];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  ::pclose(p);
  return out;
}

bool haveTool(const char* name) { return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0; }

struct Rgb {
  int width = 0, height = 0;
  std::string bytes;
};

// The picture as the window should show it: each PC pixel a square of
// scale x scale pixels in its palette colour.
Rgb expected(const frontend::Picture& p, int scale) {
  Rgb out{p.width * scale, p.height * scale, {}};
  out.bytes.reserve(static_cast<std::size_t>(out.width * out.height * 3));
  for (int y = 0; y < out.height; ++y)
    for (int x = 0; x < out.width; ++x) {
      const pc::RGB& c = pc::paletteColour(p.at(x / scale, y / scale));
      out.bytes += static_cast<char>(c.r);
      out.bytes += static_cast<char>(c.g);
      out.bytes += static_cast<char>(c.b);
    }
  return out;
}

// The window's contents, from xwd through ImageMagick as a binary PPM.
Rgb screenshot(const std::string& window) {
  const std::string ppm = run("xwd -silent -id " + window + " 2>/dev/null | convert xwd:- -depth 8 ppm:- 2>/dev/null");
  // P6, width, height, maximum value, each after white space or a comment
  // (xwd names the window in one), then one white space and the pixels.
  Rgb out;
  std::size_t at = 0;
  auto field = [&]() {
    for (;;) {
      while (at < ppm.size() && std::isspace(static_cast<unsigned char>(ppm[at]))) ++at;
      if (at < ppm.size() && ppm[at] == '#') {
        at = ppm.find('\n', at);
        if (at == std::string::npos) at = ppm.size();
        continue;
      }
      break;
    }
    const std::size_t start = at;
    while (at < ppm.size() && !std::isspace(static_cast<unsigned char>(ppm[at]))) ++at;
    return ppm.substr(start, at - start);
  };
  if (field() != "P6") return out;
  const int width = std::atoi(field().c_str()), height = std::atoi(field().c_str());
  if (field() != "255" || at >= ppm.size()) return out;
  out.width = width;
  out.height = height;
  out.bytes = ppm.substr(at + 1);
  return out;
}

std::size_t differingPixels(const Rgb& a, const Rgb& b) {
  if (a.width != b.width || a.height != b.height || a.bytes.size() != b.bytes.size()) return SIZE_MAX;
  std::size_t n = 0;
  for (std::size_t i = 0; i < a.bytes.size(); i += 3)
    if (a.bytes.compare(i, 3, b.bytes, i, 3) != 0) ++n;
  return n;
}

class Window : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display (the test runs under xvfb-run)";
    for (const char* tool : {"xdotool", "xwd", "convert"})
      if (!haveTool(tool)) GTEST_SKIP() << tool << " is not installed";
    title = std::string("window_tests ") + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    host = std::make_unique<frontend::SdlHost>(m, frontend::SdlConfig{kScale, title});
    host->refresh(m.keyboard);
    window = run("timeout 10 xdotool search --sync --name '^" + title + "$' 2>/dev/null | head -1");
    while (!window.empty() && (window.back() == '\n' || window.back() == ' ')) window.pop_back();
    ASSERT_FALSE(window.empty()) << "the window did not appear";
  }

  // Waits until the window shows `picture`; returns the pixels that still
  // differ when patience runs out.
  std::size_t waitToShow(const frontend::Picture& picture) {
    const Rgb want = expected(picture, kScale);
    std::size_t diff = SIZE_MAX;
    for (auto until = Clock::now() + kPatience; Clock::now() < until;) {
      host->refresh(m.keyboard);
      diff = differingPixels(screenshot(window), want);
      if (diff == 0) break;
    }
    return diff;
  }

  std::vector<pc::KeyWord> keysTyped(std::size_t howMany) {
    std::vector<pc::KeyWord> keys;
    for (auto until = Clock::now() + kPatience; keys.size() < howMany && Clock::now() < until;) {
      host->refresh(m.keyboard);
      while (!m.keyboard.bufferEmpty()) keys.push_back(m.keyboard.read());
    }
    return keys;
  }

  pc::Machine m{{}};
  std::unique_ptr<frontend::SdlHost> host;
  std::string title, window;
};

void write(pc::Display& d, int row, int col, const std::string& s, std::uint8_t attr) {
  for (std::size_t i = 0; i < s.size(); ++i) d.write(row, col + static_cast<int>(i), static_cast<std::uint8_t>(s[i]), attr);
}

TEST_F(Window, ShowsTheTextScreenAsTheMonitorWould) {
  for (int a = 0; a < 128; ++a) m.display.write(1 + a / 16, 2 + (a % 16) * 3, static_cast<std::uint8_t>('A' + a % 26),
                                                 static_cast<std::uint8_t>(a));
  write(m.display, 12, 2, "\xC9\xCD\xCD\xBB \xDA\xC4\xC4\xBF \xB0\xB1\xB2\xDB", 0x1F);
  write(m.display, 24, 0, "S11 (mag, angle deg)? ", 0x07);
  EXPECT_EQ(waitToShow(frontend::renderPicture(m.display)), 0u);
}

TEST_F(Window, BlinksCharactersAndTheCursor) {
  write(m.display, 3, 3, "BLINK", 0x8E);
  m.display.setCursor(5, 0);
  m.display.setCursorVisible(true);
  // Each phase must come round within a few blink periods.
  for (frontend::BlinkPhase phase : {frontend::BlinkPhase{true, true}, frontend::BlinkPhase{false, false}})
    EXPECT_EQ(waitToShow(frontend::renderPicture(m.display, phase)), 0u) << phase.charsOn;
}

TEST_F(Window, ShowsEachGraphicsModeAtItsSize) {
  for (int mode : {12, 9}) {
    m.display.setMode(mode);
    auto& g = m.display.graphicsScreen();
    g.line(148, g.height() / 2, 490, g.height() / 2, 5);
    g.line(0, 0, 639, g.height() - 1, 2);
    g.line(319, 10, 319, g.height() - 10, 14, pc::DrawMode::Xor);
    write(m.display, 0, 0, "Point to load and press '+'", 0x0F);
    const auto picture = frontend::renderPicture(m.display);
    EXPECT_EQ(waitToShow(picture), 0u) << "mode " << mode;
    const Rgb shot = screenshot(window);
    EXPECT_EQ(shot.width, 640 * kScale);
    EXPECT_EQ(shot.height, g.height() * kScale);
  }
}

TEST_F(Window, KeysBecomeBiosKeyWords) {
  using namespace pc::key;
  struct Case {
    const char* xkey;
    pc::KeyWord word;
  } cases[] = {
      {"Up", kUp},           {"Down", kDown},         {"Left", kLeft},          {"Right", kRight},
      {"Home", kHome},       {"End", kEnd},           {"Prior", kPgUp},         {"Next", kPgDn},
      {"ctrl+Home", kCtrlHome}, {"ctrl+End", kCtrlEnd}, {"ctrl+Prior", kCtrlPgUp}, {"ctrl+Next", kCtrlPgDn},
      {"F1", kF1},           {"Escape", kEsc},        {"Return", kEnter},       {"KP_Enter", kEnter},
      {"Tab", kTab},         {"shift+Tab", kShiftTab}, {"BackSpace", kBackspace}, {"Scroll_Lock", kScrollLock},
      {"space", kSpace},     {"a", 0x1E61},           {"shift+a", 0x1E41},      {"0", 0x0B30},
      {"period", 0x342E},    {"comma", 0x332C},       {"minus", 0x0C2D},        {"plus", 0x0D2B},
  };
  std::string command = "xdotool windowfocus --sync " + window + " key --delay 5";
  std::vector<pc::KeyWord> want;
  for (const auto& c : cases) {
    command += std::string(" ") + c.xkey;
    want.push_back(c.word);
  }
  ASSERT_EQ(std::system(command.c_str()), 0);
  const auto got = keysTyped(want.size());
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i)
    EXPECT_EQ(got[i], want[i]) << cases[i].xkey << std::hex << ": got " << got[i] << ", want " << want[i];
}

TEST_F(Window, ClosingTheWindowEndsTheInput) {
  ASSERT_TRUE(askWindowToClose(std::stoul(window)));
  try {
    m.setHost(host.get());
    m.keyboard.read();
    FAIL() << "a key was read from a closed window";
  } catch (const pc::InputEnded& e) {
    EXPECT_EQ(e.reason, pc::InputEnded::Reason::Closed);
  }
  m.setHost(nullptr);
}

}  // namespace
