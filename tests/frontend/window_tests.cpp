// The window frontend on an X display (the test runs under Xvfb): what the
// window shows is the monitor's picture of the display, scaled into the 4:3
// glass of the window, whose size stays whatever the mode; the user may
// resize it and make it full screen; Print Screen saves the picture; keys
// typed on the desktop become BIOS key words; closing the window ends the
// input.
#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "frontend/console_fonts.h"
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

// The picture as a window of width x height should show it.
Rgb expected(const frontend::Picture& p, int width, int height) {
  const frontend::Picture scaled = frontend::scaledPicture(p, width, height);
  Rgb out{width, height, {}};
  out.bytes.reserve(static_cast<std::size_t>(width * height * 3));
  for (std::uint8_t colour : scaled.pixels) {
    const pc::RGB& c = pc::paletteColour(colour);
    out.bytes += static_cast<char>(c.r);
    out.bytes += static_cast<char>(c.g);
    out.bytes += static_cast<char>(c.b);
  }
  return out;
}

// The picture one pixel per pixel, as a PNG file of it decodes.
Rgb unscaled(const frontend::Picture& p) {
  Rgb out{p.width, p.height, {}};
  for (std::uint8_t colour : p.pixels) {
    const pc::RGB& c = pc::paletteColour(colour);
    out.bytes += static_cast<char>(c.r);
    out.bytes += static_cast<char>(c.g);
    out.bytes += static_cast<char>(c.b);
  }
  return out;
}

// A PNG file's pixels, decoded by ImageMagick.
Rgb decodePng(const std::string& path, int width, int height) {
  return {width, height, run("convert '" + path + "' -depth 8 rgb:- 2>/dev/null")};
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

  void TearDown() override {
    host.reset();
    std::filesystem::remove_all(folder);
  }

  // Waits until the window, at its size then, shows `picture`; returns the
  // pixels that still differ when patience runs out.
  std::size_t waitToShow(const frontend::Picture& picture) {
    std::size_t diff = SIZE_MAX;
    for (auto until = Clock::now() + kPatience; Clock::now() < until;) {
      host->refresh(m.keyboard);
      const Rgb shot = screenshot(window);
      diff = differingPixels(shot, expected(picture, shot.width, shot.height));
      if (diff == 0) break;
    }
    return diff;
  }

  // Waits until the window has the size `width` x `height`.
  bool waitForSize(int width, int height) {
    for (auto until = Clock::now() + kPatience; Clock::now() < until;) {
      host->refresh(m.keyboard);
      const Rgb shot = screenshot(window);
      if (shot.width == width && shot.height == height) return true;
    }
    return false;
  }

  std::vector<pc::KeyWord> keysTyped(std::size_t howMany) {
    std::vector<pc::KeyWord> keys;
    for (auto until = Clock::now() + kPatience; keys.size() < howMany && Clock::now() < until;) {
      host->refresh(m.keyboard);
      while (!m.keyboard.bufferEmpty()) keys.push_back(m.keyboard.read());
    }
    return keys;
  }

  void press(const std::string& keys) {
    ASSERT_EQ(std::system(("xdotool windowfocus --sync " + window + " key --delay 5 " + keys).c_str()), 0);
  }

  // The program's folder, where screenshots go: a fresh one for each test.
  static std::filesystem::path freshFolder() {
    char name[] = "/tmp/designer-window-tests.XXXXXX";
    return ::mkdtemp(name) ? std::filesystem::path(name) : std::filesystem::temp_directory_path();
  }

  std::filesystem::path folder = freshFolder();
  pc::Machine m{[this] {
    pc::MachineConfig config;
    config.diskRoot = folder;
    config.fonts = frontend::consoleFonts();
    return config;
  }()};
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

// The chart, and a caption over it.
void drawChart(pc::Display& d) {
  auto& g = d.graphicsScreen();
  g.line(148, g.height() / 2, 490, g.height() / 2, 5);
  g.line(0, 0, 639, g.height() - 1, 2);
  g.line(319, 10, 319, g.height() - 10, 14, pc::DrawMode::Xor);
  write(d, 0, 0, "Point to load and press '+'", 0x0F);
}

TEST_F(Window, EveryModeFillsTheSameGlass) {
  // The text screen's 400 lines and the EGA chart's 350 are stretched to the
  // 4:3 window as the monitor stretched them; the window never changes size.
  for (int mode : {0, 12, 9, 0}) {
    m.display.setMode(mode);
    if (mode == 0) {
      write(m.display, 0, 0, "Rollett stability factor K", 0x0F);
    } else {
      drawChart(m.display);
    }
    EXPECT_EQ(waitToShow(frontend::renderPicture(m.display)), 0u) << "mode " << mode;
    const Rgb shot = screenshot(window);
    EXPECT_EQ(shot.width, 640 * kScale) << "mode " << mode;
    EXPECT_EQ(shot.height, 480 * kScale) << "mode " << mode;
  }
}

TEST_F(Window, AResizedWindowKeepsThePicturesShape) {
  m.display.setMode(12);
  drawChart(m.display);
  const auto picture = frontend::renderPicture(m.display);
  // Wider than 4:3: black bars left and right; taller: above and below;
  // 4:3 again at a whole scale: every pixel a sharp square.
  for (auto [width, height] : {std::pair{1000, 500}, std::pair{700, 700}, std::pair{640, 480}}) {
    ASSERT_EQ(std::system(("xdotool windowsize --sync " + window + " " + std::to_string(width) + " " +
                           std::to_string(height))
                              .c_str()),
              0);
    ASSERT_TRUE(waitForSize(width, height)) << width << "x" << height;
    EXPECT_EQ(waitToShow(picture), 0u) << width << "x" << height;
  }
  const frontend::PictureArea bars = frontend::pictureArea(1000, 500);
  EXPECT_EQ(bars, (frontend::PictureArea{167, 0, 666, 500}));
}

TEST_F(Window, AltEnterMakesItFullScreenAndBack) {
  // Full screen is the window manager's to grant: a small one takes over
  // the display for this test.
  if (!haveTool("evilwm")) GTEST_SKIP() << "evilwm is not installed";
  const std::string pid = run("evilwm --bw 0 --fn fixed >/dev/null 2>&1 & echo $!");
  struct Stop {
    std::string pid;
    ~Stop() { std::system(("kill " + pid + " 2>/dev/null").c_str()); }
  } stop{pid};
  write(m.display, 0, 0, "Main menu", 0x0F);
  ASSERT_EQ(waitToShow(frontend::renderPicture(m.display)), 0u);
  press("alt+Return");
  EXPECT_TRUE(waitForSize(1600, 1200)) << "not full screen";  // the Xvfb screen's size
  EXPECT_EQ(waitToShow(frontend::renderPicture(m.display)), 0u);
  press("alt+Return");
  EXPECT_TRUE(waitForSize(640 * kScale, 480 * kScale)) << "not back to the window";
  EXPECT_EQ(waitToShow(frontend::renderPicture(m.display)), 0u);
  // The program never saw an Enter.
  press("a");
  EXPECT_EQ(keysTyped(1), std::vector<pc::KeyWord>{0x1E61});
}

TEST_F(Window, PrintScreenSavesThePictureUnderTheNextFreeName) {
  m.display.setMode(12);
  drawChart(m.display);
  const auto picture = frontend::renderPicture(m.display);
  ASSERT_EQ(waitToShow(picture), 0u);
  // A name taken in another case is passed by, and left as it was.
  std::ofstream(folder / "screen01.png") << "mine";
  press("Print");
  auto saved = [&](const char* name) {
    for (auto until = Clock::now() + kPatience; Clock::now() < until;) {
      host->refresh(m.keyboard);
      if (std::filesystem::exists(folder / name) &&
          !run("xdotool search --name 'saved " + std::string(name) + "$' 2>/dev/null").empty())
        return true;
    }
    return false;
  };
  ASSERT_TRUE(saved("SCREEN02.PNG")) << "no SCREEN02.PNG, or the title does not name it";
  EXPECT_EQ(differingPixels(decodePng((folder / "SCREEN02.PNG").string(), 640, 480), unscaled(picture)), 0u);
  std::ifstream mine(folder / "screen01.png");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(mine), {}), "mine");
  // F9 does the same, for desktops that keep Print Screen for themselves;
  // the text screen is saved as the monitor draws it.
  m.display.setMode(0);
  write(m.display, 0, 0, "Rollett stability factor K", 0x0F);
  const auto text = frontend::renderPicture(m.display);
  ASSERT_EQ(waitToShow(text), 0u);
  press("F9");
  ASSERT_TRUE(saved("SCREEN03.PNG"));
  EXPECT_EQ(differingPixels(decodePng((folder / "SCREEN03.PNG").string(), 640, 400), unscaled(text)), 0u);
  // Neither key reaches the program; the next key puts the title back.
  press("b");
  EXPECT_EQ(keysTyped(1), std::vector<pc::KeyWord>{0x3062});
  EXPECT_FALSE(run("xdotool search --name '^" + title + "$' 2>/dev/null").empty());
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
