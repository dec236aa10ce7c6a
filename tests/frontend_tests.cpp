// What the frontends share: the display's change count, the monitor's
// picture, typed text, what a terminal is sent, the fonts; and what this
// platform's hosts supply: libraries loaded when needed, the print command.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "frontend/console_fonts.h"
#include "frontend/options.h"
#include "frontend/picture.h"
#include "frontend/png.h"
#include "frontend/print_command.h"
#include "frontend/psf_fonts.h"
#include "frontend/shared_library.h"
#include "frontend/screenshot.h"
#include "frontend/tty/chafa_picture.h"
#include "frontend/tty/terminal_input.h"
#include "frontend/tty/terminal_screen.h"
#include "frontend/typed_text.h"
#include "frontend/web/web_keys.h"
#include "pc/machine.h"
#include "test_support.h"

namespace {

using frontend::BlinkPhase;
using frontend::renderPicture;
using frontend::tty::PictureKind;
using frontend::tty::TerminalScreen;
using testing_support::failureOf;

void write(pc::Display& d, int row, int col, const std::string& s, std::uint8_t attr) {
  for (std::size_t i = 0; i < s.size(); ++i) d.write(row, col + static_cast<int>(i), static_cast<std::uint8_t>(s[i]), attr);
}

std::size_t count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
  return n;
}

// --------------------------------------------------------- display changes

TEST(DisplayGeneration, MovesOnlyWhenThePictureChanges) {
  struct Case {
    const char* what;
    int mode;
    std::function<void(pc::Display&)> before, action;
    bool changes;
  } cases[] = {
      {"a new character", 0, [](pc::Display&) {}, [](pc::Display& d) { d.write(3, 4, 'A', 0x07); }, true},
      {"the same character again", 0, [](pc::Display& d) { d.write(3, 4, 'A', 0x07); },
       [](pc::Display& d) { d.write(3, 4, 'A', 0x07); }, false},
      {"another attribute", 0, [](pc::Display& d) { d.write(3, 4, 'A', 0x07); },
       [](pc::Display& d) { d.write(3, 4, 'A', 0x70); }, true},
      {"the hidden cursor moved", 0, [](pc::Display&) {}, [](pc::Display& d) { d.setCursor(5, 5); }, false},
      {"the visible cursor moved", 0, [](pc::Display& d) { d.setCursorVisible(true); },
       [](pc::Display& d) { d.setCursor(5, 5); }, true},
      {"a caption rewritten unchanged", 12, [](pc::Display& d) { write(d, 1, 0, "12 j 34", 0x0F); },
       [](pc::Display& d) { write(d, 1, 0, "12 j 34", 0x0F); }, false},
      {"a caption changed", 12, [](pc::Display& d) { write(d, 1, 0, "12 j 34", 0x0F); },
       [](pc::Display& d) { write(d, 1, 0, "12 j 35", 0x0F); }, true},
      {"text by exclusive-or", 12, [](pc::Display&) {}, [](pc::Display& d) { d.write(1, 0, 'X', 0x8F); }, true},
  };
  for (const auto& c : cases) {
    pc::Machine m(frontend::machineConfig({}));
    m.display.setMode(c.mode);
    c.before(m.display);
    const auto generation = m.display.generation();
    c.action(m.display);
    EXPECT_EQ(m.display.generation() != generation, c.changes) << c.what;
  }
}

// -------------------------------------------------------------- picture

class Picture : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!m.display.textFont().loaded()) GTEST_SKIP() << "no console fonts";
  }
  // A pixel of the glyph's ink in the cell at (row, col) of the text screen.
  std::pair<int, int> inkOf(std::uint8_t ch, int row, int col) const {
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 8; ++x)
        if (m.display.textFont().row(ch, y) & (0x80 >> x)) return {col * 8 + x, row * 16 + y};
    return {-1, -1};
  }
  pc::Machine m{frontend::machineConfig({})};
};

TEST_F(Picture, TextCellsAreDrawnFromTheFontInTheirColours) {
  m.display.write(2, 3, 'A', 0x1E);  // yellow on blue
  const auto p = renderPicture(m.display);
  ASSERT_EQ(p.width, 640);
  ASSERT_EQ(p.height, 400);
  const auto [x, y] = inkOf('A', 2, 3);
  EXPECT_EQ(p.at(x, y), 14);
  EXPECT_EQ(p.at(3 * 8, 2 * 16), 1);  // the cell's top-left corner is background
  EXPECT_EQ(p.at(0, 0), 0);
}

TEST_F(Picture, BlinkingCharactersTakeTheBackgroundInTheOffPhase) {
  m.display.write(0, 0, 'B', 0x9E);  // blinking yellow on blue: the background has three bits only
  const auto [x, y] = inkOf('B', 0, 0);
  EXPECT_EQ(renderPicture(m.display, {true, true}).at(x, y), 14);
  EXPECT_EQ(renderPicture(m.display, {false, true}).at(x, y), 1);
  EXPECT_TRUE(frontend::blinkingIn(m.display).chars);
}

TEST_F(Picture, TheCursorIsAnUnderlineInTheCellsForegroundThatBlinks) {
  m.display.write(4, 10, ' ', 0x0C);
  m.display.setCursor(4, 10);
  m.display.setCursorVisible(true);
  const int underline = 4 * 16 + 13;
  EXPECT_EQ(renderPicture(m.display, {true, true}).at(10 * 8, underline), 12);
  EXPECT_EQ(renderPicture(m.display, {true, false}).at(10 * 8, underline), 0);
  m.display.setCursorVisible(false);
  EXPECT_EQ(renderPicture(m.display, {true, true}).at(10 * 8, underline), 0);
}

TEST_F(Picture, GraphicsModesArePixelForPixel) {
  for (int mode : {9, 12}) {
    m.display.setMode(mode);
    const auto blank = renderPicture(m.display);  // nothing drawn yet
    EXPECT_EQ(blank.height, mode == 9 ? 350 : 480);
    EXPECT_EQ(std::count(blank.pixels.begin(), blank.pixels.end(), 0), 640 * blank.height) << "mode " << mode;
    m.display.graphicsScreen().setPixel(639, m.display.graphicsScreen().height() - 1, 13);
    const auto p = renderPicture(m.display);
    EXPECT_EQ(p.height, mode == 9 ? 350 : 480);
    EXPECT_EQ(p.pixels, m.display.graphicsScreen().pixels()) << "mode " << mode;
  }
}

TEST(BlinkSchedule, WakesOnlyForWhatBlinks) {
  struct Case {
    frontend::Blinking blinking;
    std::int64_t at;
    int next;
  } cases[] = {
      {{false, false}, 100, -1},
      {{false, true}, 100, 14},   // the cursor changes every 114 ms
      {{true, false}, 100, 129},  // characters every 229 ms
      {{true, true}, 120, 108},
  };
  for (const auto& c : cases) EXPECT_EQ(frontend::millisecondsToNextBlink(c.blinking, c.at), c.next) << c.at;
  EXPECT_EQ(frontend::phaseToShow({false, false}, 300), (BlinkPhase{true, true}));
  EXPECT_EQ(frontend::phaseToShow({true, true}, 300), (BlinkPhase{false, true}));
}

// ------------------------------------------------------ the 4:3 glass

TEST(PictureArea, TheLargestFourByThreeAreaCentred) {
  using frontend::PictureArea;
  struct Case {
    int width, height;
    PictureArea area;
  } cases[] = {
      {1280, 960, {0, 0, 1280, 960}},   // 4:3 itself
      {640, 480, {0, 0, 640, 480}},
      {1000, 500, {167, 0, 666, 500}},  // wider: 500 * 4/3 = 666 across, bars of 167 and 167
      {700, 700, {0, 87, 700, 525}},    // taller: 700 * 3/4 = 525 down, bars of 87 and 88
      {1920, 1080, {240, 0, 1440, 1080}},
  };
  for (const auto& c : cases) EXPECT_EQ(frontend::pictureArea(c.width, c.height), c.area) << c.width << "x" << c.height;
}

TEST(PictureScale, EachPcPixelCoversTheWindowPixelsUnderIt) {
  // The chart at twice its size: blocks of 2x2. The text screen's 400 lines
  // in the same 960: 2.4 window rows a line, so rows of 2 and 3 take turns.
  const auto chart = frontend::pictureScale({0, 0, 1280, 960}, 640, 480);
  const auto text = frontend::pictureScale({0, 0, 1280, 960}, 640, 400);
  for (int c : {0, 1, 319, 640}) EXPECT_EQ(chart.columns[static_cast<std::size_t>(c)], 2 * c);
  for (int r : {0, 1, 240, 480}) EXPECT_EQ(chart.rows[static_cast<std::size_t>(r)], 2 * r);
  EXPECT_EQ(std::vector<int>(text.rows.begin(), text.rows.begin() + 6), (std::vector<int>{0, 2, 4, 7, 9, 12}));
  EXPECT_EQ(text.rows.back(), 960);
  EXPECT_EQ(text.columns, chart.columns);
}

TEST(ScaledPicture, ThePictureInItsAreaWithBlackAround) {
  // A 2x2 picture in an 8x4 window: the area is 5x4 from column 1; the PC's
  // columns cover window columns 1-2 and 3-5, its rows 0-1 and 2-3.
  const frontend::Picture p{2, 2, {1, 2, 3, 4}};
  const frontend::Picture want{8, 4, {0, 1, 1, 2, 2, 2, 0, 0,  //
                                      0, 1, 1, 2, 2, 2, 0, 0,  //
                                      0, 3, 3, 4, 4, 4, 0, 0,  //
                                      0, 3, 3, 4, 4, 4, 0, 0}};
  EXPECT_EQ(frontend::scaledPicture(p, 8, 4), want);
}

TEST(ChangedPart, TheRectangleAroundWhatDiffers) {
  const frontend::Picture was{4, 3, {0, 0, 0, 0,  //
                                     0, 0, 0, 0,  //
                                     0, 0, 0, 0}};
  frontend::Picture now = was;
  EXPECT_TRUE(frontend::changedPart(was, now).empty());
  now.pixels[1 * 4 + 2] = 5;
  EXPECT_EQ(frontend::changedPart(was, now), (frontend::PictureRect{2, 1, 3, 2}));
  now.pixels[2 * 4 + 0] = 7;
  EXPECT_EQ(frontend::changedPart(was, now), (frontend::PictureRect{0, 1, 3, 3}));
}

// ---------------------------------------------------------- screenshots

class Screenshots : public ::testing::Test {
 protected:
  void SetUp() override {
    char name[] = "/tmp/designer-screenshots.XXXXXX";
    ASSERT_TRUE(::mkdtemp(name));
    folder = name;
  }
  void TearDown() override { std::filesystem::remove_all(folder); }
  static std::string read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::filesystem::path folder;
  const frontend::Picture picture{640, 400, std::vector<std::uint8_t>(640 * 400, 1)};
};

TEST_F(Screenshots, TakeTheNextFreeNameAndNeverWriteOverAFile) {
  // Names taken in any case, and a link to a file elsewhere, are passed by
  // and left as they were.
  std::ofstream(folder / "screen02.png") << "mine";
  std::ofstream(folder / "elsewhere") << "theirs";
  std::filesystem::create_symlink(folder / "elsewhere", folder / "SCREEN03.PNG");
  std::vector<std::string> names;
  for (int i = 0; i < 3; ++i) {
    const frontend::Screenshot shot = frontend::saveScreenshot(picture, folder);
    EXPECT_EQ(shot.error, "");
    names.push_back(shot.name);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"SCREEN01.PNG", "SCREEN04.PNG", "SCREEN05.PNG"}));
  EXPECT_EQ(read(folder / "screen02.png"), "mine");
  EXPECT_EQ(read(folder / "elsewhere"), "theirs");
  // A PNG of the picture's own size: the width and height of its header.
  const std::string png = read(folder / "SCREEN01.PNG");
  ASSERT_GT(png.size(), 24u);
  EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
  EXPECT_EQ(png.substr(16, 8), std::string("\0\0\x02\x80\0\0\x01\x90", 8));  // 640, 400
}

TEST_F(Screenshots, AGraphicsScreenNotYetDrawnOnIsWrittenWhole) {
  // The headless run's picture of a chart screen just cleared: all its rows.
  pc::GraphicsScreen g;
  g.setMode(9, nullptr);
  ASSERT_TRUE(frontend::writePng((folder / "blank.png").string(), g));
  const std::string png = read(folder / "blank.png");
  ASSERT_GT(png.size(), 24u);
  EXPECT_EQ(png.substr(16, 8), std::string("\0\0\x02\x80\0\0\x01\x5e", 8));  // 640, 350
}

TEST_F(Screenshots, AFolderThatCannotTakeThemSaysWhy) {
  const frontend::Screenshot none = frontend::saveScreenshot(picture, folder / "gone");
  EXPECT_EQ(none.name, "");
  EXPECT_NE(none.error, "");
  // A folder full to SCREEN999.PNG has no name left.
  for (int n = 1; n <= 999; ++n) {
    char name[24];
    std::snprintf(name, sizeof name, "SCREEN%02d.PNG", n);
    std::ofstream(folder / name) << "";
  }
  const frontend::Screenshot full = frontend::saveScreenshot(picture, folder);
  EXPECT_EQ(full.name, "");
  EXPECT_NE(full.error.find("no free name"), std::string::npos) << full.error;
}

// ----------------------------------------------------------- typed text

TEST(TypedText, BecomesTheKeyWordsOfAPcKeyboard) {
  struct Case {
    std::string utf8;
    std::vector<pc::KeyWord> keys;
  } cases[] = {
      {"a", {0x1E61}},
      {"0.5,-60", {0x0B30, 0x342E, 0x0635, 0x332C, 0x0C2D, 0x0736, 0x0B30}},
      {" ", {pc::key::kSpace}},
      {"\xC3\xA9", {0x0082}},       // e acute is in code page 437
      {"\xE2\x82\xAC", {}},         // the euro sign is not
      {"\xE2\x94\x80x", {0x00C4, 0x2D78}},  // a box line, then x
      {"a\xC3", {0x1E61}},          // an unfinished character waits
      {"\xE2" "a", {0x1E61}},       // a character cut short is skipped, not what follows
  };
  for (const auto& c : cases) EXPECT_EQ(frontend::keyWordsForText(c.utf8), c.keys) << c.utf8;
  EXPECT_EQ(frontend::decodeTypedChar("\xC3").length, 0u);
}

// ------------------------------------------------------- browser keys

TEST(BrowserKeys, ThePcsKeysAreTakenAndTheBrowsersShortcutsLeftToIt) {
  using namespace frontend::web;
  namespace key = pc::key;
  struct Case {
    const char* key;
    unsigned modifiers;
    std::optional<pc::KeyWord> word;  // nullopt: left to the browser
  } cases[] = {
      {"ArrowUp", 0, key::kUp},
      {"ArrowLeft", kShift, key::kLeft},
      {"ArrowRight", kCtrl, key::kRight},  // Ctrl with an arrow is the arrow
      {"Home", 0, key::kHome},
      {"Home", kCtrl, key::kCtrlHome},
      {"End", kCtrl, key::kCtrlEnd},
      {"PageUp", 0, key::kPgUp},
      {"PageDown", kCtrl, key::kCtrlPgDn},
      {"F1", 0, key::kF1},
      {"Escape", 0, key::kEsc},
      {"Enter", 0, key::kEnter},
      {"Backspace", 0, key::kBackspace},
      {"ScrollLock", 0, key::kScrollLock},
      {"Tab", 0, key::kTab},
      {"Tab", kShift, key::kShiftTab},
      {"Tab", kCtrl, std::nullopt},        // the browser's next tab
      {"ArrowLeft", kAlt, std::nullopt},   // the browser's Back
      {"F5", 0, std::nullopt},             // reload
      {"F1", kCtrl, std::nullopt},
      {"r", 0, 0x1372},
      {"R", kShift, 0x1352},
      {" ", 0, key::kSpace},
      {"+", kShift, 0x0D2B},
      {"r", kCtrl, std::nullopt},          // reload
      {"c", kCtrl, std::nullopt},          // copy
      {"l", kMeta, std::nullopt},
      {"d", kAlt, std::nullopt},           // the address bar
      {"@", kCtrl | kAlt, 0x0340},         // AltGr types its character
      {"\xC3\xA9", 0, 0x0082},           // in code page 437
      {"\xE2\x82\xAC", kCtrl | kAlt, std::nullopt},  // not in it
      {"Dead", 0, std::nullopt},           // half of an accented letter
      {"Shift", kShift, std::nullopt},
      {"", 0, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(keyWordForBrowserKey(c.key, c.modifiers), c.word) << c.key << " " << c.modifiers;
}

// ------------------------------------------------------ terminal input

TEST(TerminalInput, EscapeSequencesBecomeTheKeysOfAPcKeyboard) {
  using frontend::tty::TerminalInput;
  namespace key = pc::key;
  auto k = [](pc::KeyWord w) { return TerminalInput{TerminalInput::Kind::Key, w, {}}; };
  auto answer = [](std::string s) { return TerminalInput{TerminalInput::Kind::Answer, 0, std::move(s)}; };
  struct Case {
    const char* what;
    std::vector<std::string> reads;  // the bytes, as the terminal's reads delivered them
    bool overdue;                    // nothing more came in time after the last read
    std::vector<TerminalInput> inputs;
  } cases[] = {
      {"arrows, normal and application mode", {"\x1b[A\x1b[B\x1bOC\x1bOD"}, false,
       {k(key::kUp), k(key::kDown), k(key::kRight), k(key::kLeft)}},
      {"Home in its four forms", {"\x1b[H\x1bOH\x1b[1~\x1b[7~"}, false,
       {k(key::kHome), k(key::kHome), k(key::kHome), k(key::kHome)}},
      {"End in its four forms", {"\x1b[F\x1bOF\x1b[4~\x1b[8~"}, false,
       {k(key::kEnd), k(key::kEnd), k(key::kEnd), k(key::kEnd)}},
      {"pages, and with Ctrl", {"\x1b[5~\x1b[6~\x1b[1;5H\x1b[1;5F\x1b[5;5~\x1b[6;5~"}, false,
       {k(key::kPgUp), k(key::kPgDn), k(key::kCtrlHome), k(key::kCtrlEnd), k(key::kCtrlPgUp), k(key::kCtrlPgDn)}},
      {"F1: xterm, VT220, Linux console; F9; F12 for Scroll Lock; Shift-Tab",
       {"\x1bOP\x1b[11~\x1b[[A\x1b[20~\x1b[24~\x1b[Z"}, false,
       {k(key::kF1), k(key::kF1), k(key::kF1), k(key::kF9), k(key::kScrollLock), k(key::kShiftTab)}},
      {"Enter, Backspace and Tab as control characters", {"a\r\n\x7f\x08\t"}, false,
       {k(0x1E61), k(key::kEnter), k(key::kEnter), k(key::kBackspace), k(key::kBackspace), k(key::kTab)}},
      // Alt gives the scan code without a character (X is scan 2Dh); the
      // digit row has its own scan codes from 78h.
      {"Alt with a letter, a capital and a digit", {"\x1bx\x1bX\x1b" "1\x1b" "0"}, false,
       {k(0x2D00), k(0x2D00), k(0x7800), k(0x8100)}},
      {"a lone Esc waits for what may follow", {"\x1b"}, false, {}},
      {"a lone Esc, nothing after it in time", {"\x1b"}, true, {k(key::kEsc)}},
      {"Esc twice", {"\x1b\x1b"}, true, {k(key::kEsc), k(key::kEsc)}},
      {"Esc, then a sequence", {"\x1b\x1b[A"}, false, {k(key::kEsc), k(key::kUp)}},
      {"a sequence split over reads", {"\x1b", "[", "1;5", "H"}, false, {k(key::kCtrlHome)}},
      {"a character split over reads", {"\xC3", "\xA9x"}, false, {k(0x0082), k(0x2D78)}},
      {"a sequence, then text, in one read", {"\x1b[Bq"}, false, {k(key::kDown), k(0x1071)}},
      {"the terminal's answers", {"\x1b[?62;4;22c\x1b[6;16;8t\x1b_Gi=31;OK\x1b\\"}, false,
       {answer("\x1b[?62;4;22c"), answer("\x1b[6;16;8t"), answer("\x1b_Gi=31;OK\x1b\\")}},
      {"an answer split over reads", {"\x1b_Gi=31;", "OK\x1b", "\\a"}, false,
       {answer("\x1b_Gi=31;OK\x1b\\"), k(0x1E61)}},
      {"a sequence cut short", {"\x1b[1;"}, true, {answer("\x1b[1;")}},
      {"a character cut short types nothing", {"\xE2\x94"}, true, {}},
  };
  for (const auto& c : cases) {
    frontend::tty::InputDecoder decoder;
    std::vector<TerminalInput> got;
    for (const auto& read : c.reads) {
      decoder.feed(read);
      for (auto& input : decoder.decode(false)) got.push_back(input);
    }
    if (c.overdue) {
      for (auto& input : decoder.decode(true)) got.push_back(input);
      EXPECT_FALSE(decoder.waiting()) << c.what;
    }
    ASSERT_EQ(got.size(), c.inputs.size()) << c.what;
    for (std::size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].kind, c.inputs[i].kind) << c.what << ", input " << i;
      EXPECT_EQ(got[i].key, c.inputs[i].key) << c.what << ", input " << i << std::hex << ": " << got[i].key;
      EXPECT_EQ(got[i].answer, c.inputs[i].answer) << c.what << ", input " << i;
    }
  }
}

TEST(TerminalInput, FedByteByByteItDecodesAsInOneRead) {
  const std::string bytes = "r\r\x1b[A\x1bOH\x1b[1;5F\xC3\xA9\x1b[?62;4c\x1bq\x1b[[A";
  frontend::tty::InputDecoder whole, bytewise;
  whole.feed(bytes);
  const auto expected = whole.decode(false);
  std::vector<frontend::tty::TerminalInput> got;
  for (char b : bytes) {
    bytewise.feed(std::string_view(&b, 1));
    for (auto& input : bytewise.decode(false)) got.push_back(input);
  }
  EXPECT_EQ(got, expected);
  EXPECT_EQ(expected.size(), 9u);
  EXPECT_FALSE(bytewise.waiting());
}

// ---------------------------------------------------------- terminal rows

TEST(RowPlaces, TextRowsKeepRowsOfTheirOwn) {
  auto rows = [](std::initializer_list<int> withText, int pcRows) {
    std::vector<bool> v(static_cast<std::size_t>(pcRows));
    for (int r : withText) v[static_cast<std::size_t>(r)] = true;
    return v;
  };
  struct Case {
    const char* what;
    std::vector<bool> text;
    int termRows;
    std::vector<std::pair<int, int>> expect;  // PC row, terminal row
  } cases[] = {
      {"room enough", rows({0, 1, 29}, 30), 30, {{0, 0}, {1, 1}, {29, 29}}},
      {"the captions stay apart", rows({0, 1, 2}, 30), 25, {{0, 0}, {1, 1}, {2, 2}}},
      {"a row far down moves up", rows({0, 29}, 30), 25, {{0, 0}, {29, 24}}},
      {"crowded at the bottom", rows({28, 29}, 30), 25, {{28, 23}, {29, 24}}},
  };
  for (const auto& c : cases) {
    const auto places = frontend::tty::rowPlaces(c.text, c.termRows);
    for (auto [pcRow, termRow] : c.expect) EXPECT_EQ(places[static_cast<std::size_t>(pcRow)], termRow) << c.what;
  }
}

// ------------------------------------------------------- terminal screen

TEST(TerminalScreen, SendsOnlyTheCellsThatChanged) {
  pc::Machine m(frontend::machineConfig({}));
  TerminalScreen screen({PictureKind::None, false});
  screen.resize({30, 100, 0, 0});
  write(m.display, 0, 0, "S11 (mag, angle deg)? ", 0x07);
  const std::string first = screen.update(m.display);
  EXPECT_NE(first.find("\x1b[2J"), std::string::npos);
  EXPECT_NE(first.find("S11 (mag, angle deg)?"), std::string::npos);
  EXPECT_EQ(screen.update(m.display), "");

  m.display.write(0, 22, '5', 0x07);
  const std::string echo = screen.update(m.display);
  EXPECT_EQ(count(echo, "H"), 1u) << echo;  // one move, to the changed cell
  EXPECT_NE(echo.find("\x1b[1;23H"), std::string::npos);
  EXPECT_NE(echo.find('5'), std::string::npos);
  EXPECT_LT(echo.size(), 32u);
}

TEST(TerminalScreen, ColoursAreThePcAttributes) {
  pc::Machine m(frontend::machineConfig({}));
  struct Case {
    std::uint8_t attr;
    bool trueColour;
    const char* sgr;
  } cases[] = {
      {0x1E, false, "\x1b[0;93;44m"},  // yellow on blue
      {0x47, false, "\x1b[0;37;41m"},
      {0xCF, false, "\x1b[0;97;41;5m"},  // blinking
      {0x06, true, "\x1b[0;38;2;170;85;0;48;2;0;0;0m"},  // brown, as a PC shows it
  };
  for (const auto& c : cases) {
    TerminalScreen screen({PictureKind::None, c.trueColour});
    screen.resize({25, 80, 0, 0});
    m.display.write(0, 0, 'x', c.attr);
    EXPECT_NE(screen.update(m.display).find(std::string(c.sgr) + "x"), std::string::npos) << int{c.attr};
  }
}

TEST(TerminalScreen, ATerminalTooSmallIsToldSo) {
  pc::Machine m(frontend::machineConfig({}));
  TerminalScreen screen;
  screen.resize({24, 80, 0, 0});
  EXPECT_NE(screen.update(m.display).find("at least 80x25"), std::string::npos);
  EXPECT_EQ(screen.update(m.display), "");
  screen.resize({25, 80, 0, 0});
  EXPECT_NE(screen.update(m.display).find("\x1b[2J"), std::string::npos);
}

TEST(TerminalScreen, TheVisibleCursorIsPlacedWhereTheLineIsRead) {
  pc::Machine m(frontend::machineConfig({}));
  TerminalScreen screen({PictureKind::None, false});
  screen.resize({25, 80, 0, 0});
  screen.update(m.display);
  m.display.setCursor(7, 12);
  m.display.setCursorVisible(true);
  EXPECT_EQ(screen.update(m.display), "\x1b[8;13H\x1b[?25h");
  m.display.setCursorVisible(false);
  EXPECT_EQ(screen.update(m.display), "\x1b[?25l");
}

// Pictures need chafa; a build without it shows the graphics screen's
// characters only.
class TerminalPictures : public ::testing::Test {
 protected:
  void SetUp() override {
    m.display.setMode(12);
    auto& g = m.display.graphicsScreen();
    g.line(100, 240, 540, 240, 5);  // the real axis
    g.line(319, 100, 319, 380, 2);
    write(m.display, 0, 0, "Point to load and press '+'", 0x0F);
  }
  bool have(PictureKind) { return pictures && pictures->available(); }
  const frontend::tty::PictureDrawer* pictures = frontend::tty::chafaPictures();
  pc::Machine m{frontend::machineConfig({})};
};

TEST_F(TerminalPictures, SymbolsDrawTheLinesAndKeepTheCaptionsAsText) {
  if (!have(PictureKind::Symbols)) GTEST_SKIP() << "built without chafa";
  TerminalScreen screen({PictureKind::Symbols, false}, pictures);
  screen.resize({30, 80, 0, 0});
  screen.update(m.display);
  std::u32string caption;
  for (int c = 0; c < 27; ++c) caption += screen.cells()[static_cast<std::size_t>(c)].ch;
  EXPECT_EQ(caption, U"Point to load and press '+'");
  // The axis lies in text row 15: braille dots in magenta along it.
  int axis = 0;
  for (int c = 14; c < 66; ++c) {
    const auto& cell = screen.cells()[static_cast<std::size_t>(15 * 80 + c)];
    if (cell.ch >= 0x2801 && cell.ch <= 0x28FF && cell.fg == 5) ++axis;
  }
  EXPECT_GE(axis, 50);
  EXPECT_EQ(screen.cells()[static_cast<std::size_t>(10 * 80 + 5)].ch, U' ');
  EXPECT_EQ(screen.update(m.display), "");

  // A small cross moved: a few cells, not the chart.
  m.display.graphicsScreen().line(200, 150, 210, 150, 15, pc::DrawMode::Xor);
  const std::string moved = screen.update(m.display);
  EXPECT_GT(moved.size(), 0u);
  EXPECT_LT(count(moved, "H"), 4u) << moved;
}

TEST_F(TerminalPictures, SixelBandsAreSentOnlyWhenTheirPixelsChange) {
  if (!have(PictureKind::Sixel)) GTEST_SKIP() << "built without chafa";
  TerminalScreen screen({PictureKind::Sixel, false}, pictures);
  screen.resize({31, 80, 8, 16});
  const std::string first = screen.update(m.display);
  EXPECT_EQ(count(first, "\x1bP"), 1u);  // one picture of all the rows
  EXPECT_EQ(screen.update(m.display), "");

  m.display.graphicsScreen().setPixel(50, 100, 14);  // text row 6
  const std::string band = screen.update(m.display);
  EXPECT_EQ(count(band, "\x1bP"), 1u);
  EXPECT_EQ(band.rfind("\x1b[7;1H\x1bP", 0), 0u) << band.substr(0, 20);
  EXPECT_LT(band.size(), first.size());
}

TEST_F(TerminalPictures, KittyBandsAreReplacedByNumber) {
  if (!have(PictureKind::Kitty)) GTEST_SKIP() << "built without chafa";
  TerminalScreen screen({PictureKind::Kitty, false}, pictures);
  screen.resize({31, 80, 8, 16});
  screen.update(m.display);
  m.display.graphicsScreen().setPixel(50, 100, 14);
  const std::string band = screen.update(m.display);
  EXPECT_NE(band.find("\x1b_Ga=d,d=I,i=7,q=2\x1b\\"), std::string::npos);  // the old band goes
  EXPECT_NE(band.find("\x1b_Gi=7,q=2,C=1,a=T"), std::string::npos);
  EXPECT_EQ(count(band, "a=T"), 1u);
}

TEST_F(TerminalPictures, WithoutTheCellsPixelsSymbolsStandIn) {
  if (!have(PictureKind::Sixel)) GTEST_SKIP() << "built without chafa";
  TerminalScreen screen({PictureKind::Sixel, false}, pictures);
  screen.resize({31, 80, 0, 0});
  EXPECT_EQ(screen.pictureKind(), PictureKind::Symbols);
  EXPECT_EQ(screen.update(m.display).find("\x1bP"), std::string::npos);
}

TEST_F(TerminalPictures, WithoutChafaTheCharactersStillShow) {
  TerminalScreen screen({PictureKind::None, false});
  screen.resize({30, 80, 0, 0});
  screen.update(m.display);
  std::u32string caption;
  for (int c = 0; c < 27; ++c) caption += screen.cells()[static_cast<std::size_t>(c)].ch;
  EXPECT_EQ(caption, U"Point to load and press '+'");
  EXPECT_EQ(screen.cells()[static_cast<std::size_t>(15 * 80 + 30)].ch, U' ');
}

// ------------------------------------------------------------------ fonts

// A PSF version 1 file of 256 glyphs of `height` rows, each glyph's rows
// its code and then its row number.
std::vector<std::uint8_t> psf1(int height, std::uint8_t magic = 0x36) {
  std::vector<std::uint8_t> file = {magic, 0x04, 0x00, static_cast<std::uint8_t>(height)};
  for (int ch = 0; ch < 256; ++ch)
    for (int y = 0; y < height; ++y) file.push_back(static_cast<std::uint8_t>(y == 0 ? ch : y));
  return file;
}

TEST(PsfFonts, AFontFileIsReadOrRefused) {
  struct Case {
    const char* what;
    std::vector<std::uint8_t> file;
    int height;
    bool read;
  } cases[] = {
      {"8x16", psf1(16), 16, true},
      {"8x14", psf1(14), 14, true},
      {"512 glyphs: the first 256 taken", [] { auto f = psf1(16); f.resize(f.size() + 256 * 16, 0xAA); return f; }(), 16,
       true},
      {"another height", psf1(14), 16, false},
      {"not PSF", psf1(16, 0x72), 16, false},
      {"cut short", [] { auto f = psf1(16); f.pop_back(); return f; }(), 16, false},
      {"empty", {}, 16, false},
  };
  for (const auto& c : cases) {
    const auto glyphs = frontend::psf1Glyphs(c.file, c.height);
    ASSERT_EQ(glyphs.has_value(), c.read) << c.what;
    if (!glyphs) continue;
    ASSERT_EQ(glyphs->size(), 256u * static_cast<std::size_t>(c.height)) << c.what;
    EXPECT_EQ((*glyphs)[0x41 * static_cast<std::size_t>(c.height)], 0x41) << c.what;
    EXPECT_EQ(glyphs->back(), c.height - 1) << c.what;
  }
}

TEST(PsfFonts, TheEgaFontTakesThreeGlyphsFromLatin1) {
  // cp865-8x14 with glyphs of one pattern, iso01.f14 of another: code page
  // 437's cent sign, yen sign and right guillemet come from Latin-1's.
  const auto file = [](std::uint8_t fill) {
    std::vector<std::uint8_t> f = {0x36, 0x04, 0x00, 14};
    f.resize(4 + 256 * 14, fill);
    return f;
  };
  std::vector<std::string> read;
  const frontend::FontFileReader reader = [&](const char* name) -> std::optional<std::vector<std::uint8_t>> {
    read.emplace_back(name);
    if (read.back() == "cp865-8x14.psf") return file(0x11);
    if (read.back() == "iso01.f14.psf") {
      auto f = file(0x22);
      for (int y = 0; y < 14; ++y) f[static_cast<std::size_t>(4 + 0xA2 * 14 + y)] = 0x9B;
      return f;
    }
    return std::nullopt;
  };
  const auto glyphs = frontend::consoleFontGlyphs(14, reader);
  EXPECT_EQ(read, (std::vector<std::string>{"cp865-8x14.psf", "iso01.f14.psf"}));
  ASSERT_EQ(glyphs.size(), 256u * 14);
  for (int ch = 0; ch < 256; ++ch) {
    const std::uint8_t expected = ch == 0x9B ? 0x9B : (ch == 0x9D || ch == 0xAF) ? 0x22 : 0x11;
    for (int y = 0; y < 14; ++y) ASSERT_EQ(glyphs[static_cast<std::size_t>(ch * 14 + y)], expected) << ch << " " << y;
  }
  // No 8x16 file here, and no font of another height: no glyphs, and the
  // machine draws blank cells.
  EXPECT_TRUE(frontend::consoleFontGlyphs(16, reader).empty());
  EXPECT_TRUE(frontend::consoleFontGlyphs(8, reader).empty());
}

TEST(ConsoleFonts, TheSystemsFontsAreReadWhenAskedFor) {
  const pc::FontSource fonts = frontend::consoleFonts();
  const pc::Font vga = pc::fontFrom(fonts, 16), ega = pc::fontFrom(fonts, 14);
  if (!vga.loaded() || !ega.loaded()) GTEST_SKIP() << "no console fonts";
  // Code page 437's full block, solid in both.
  for (int y = 0; y < 16; ++y) EXPECT_EQ(vga.row(0xDB, y), 0xFF) << y;
  for (int y = 0; y < 14; ++y) EXPECT_EQ(ega.row(0xDB, y), 0xFF) << y;
  EXPECT_FALSE(pc::fontFrom(frontend::consoleFonts("/nonexistent-font-folder"), 16).loaded());
}

// -------------------------------------------------------- host services

TEST(SharedLibrary, OpensALibraryWhenAskedAndSaysWhyNot) {
  frontend::SharedLibrary zlib("libz.so.1");
  ASSERT_TRUE(zlib.loaded()) << zlib.error();
  const char* (*version)() = nullptr;
  ASSERT_TRUE(zlib.get("zlibVersion", version));
  EXPECT_EQ(std::string(version()).substr(0, 2), "1.");
  int (*none)() = nullptr;
  EXPECT_FALSE(zlib.get("designer_no_such_function", none));
  EXPECT_EQ(none, nullptr);
  EXPECT_NE(zlib.error().find("designer_no_such_function"), std::string::npos) << zlib.error();

  frontend::SharedLibrary missing("libdesigner-no-such-library.so.0");
  EXPECT_FALSE(missing.loaded());
  EXPECT_NE(missing.error().find("libdesigner-no-such-library.so.0"), std::string::npos) << missing.error();
  EXPECT_FALSE(missing.get("zlibVersion", version));
}

TEST(Printer, APrintCommandIsOneJobPerPrintoutAndItsFailureIsADeviceFault) {
  const auto got = std::filesystem::temp_directory_path() / ("designer-print-job-" + std::to_string(::getpid()));
  auto received = [&] {
    std::ifstream in(got, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  };
  struct Case {
    std::string command;
    bool fails;
  } cases[] = {
      {"cat > " + got.string(), false},
      {"cat > " + got.string() + "; exit 3", true},      // took it all, then failed
      {"cat > " + got.string() + "; kill -9 $$", true},  // killed
  };
  for (const auto& c : cases) {
    std::filesystem::remove(got);
    pc::Printer printer(frontend::printerSink("|" + c.command));
    console::PrinterOut out(printer);
    out.line("Gmag= 15.2 dB");
    if (c.fails) {
      EXPECT_EQ(failureOf([&] { out.endJob(); }), core::FailureKind::DeviceFault) << c.command;
    } else {
      out.endJob();
    }
    // The job has ended: the command has its whole input and is gone.
    EXPECT_EQ(received(), "Gmag= 15.2 dB\r\n") << c.command;
    EXPECT_NO_THROW(out.endJob()) << "no job is open now";
  }
  std::filesystem::remove(got);

  // A command that exits at once, before or after the line reached it: a
  // fault every time, at the line or at the end of the job.
  pc::Printer gone(frontend::printerSink("|exit 1"));
  console::PrinterOut out(gone);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(failureOf([&] {
                out.line("x");
                out.endJob();
              }),
              core::FailureKind::DeviceFault);
  }
}

TEST(Options, OneDataFileToStartWith) {
  std::string error;
  const auto one = frontend::parseOptions({"--no-runtime", "BFP640_VCE2V.s2p"}, error);
  ASSERT_TRUE(one);
  EXPECT_EQ(one->startFile, "BFP640_VCE2V.s2p");
  EXPECT_TRUE(one->noRuntime);
  EXPECT_TRUE(frontend::parseOptions({}, error)->startFile.empty());
  EXPECT_FALSE(frontend::parseOptions({"A.DAT", "B.s2p"}, error));
  EXPECT_EQ(error, "one data file at most: A.DAT and B.s2p");
  EXPECT_FALSE(frontend::parseOptions({"-x"}, error));
}

}  // namespace
