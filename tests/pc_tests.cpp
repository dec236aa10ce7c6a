// The virtual PC: display modes, graphics primitives, the hook chains of the
// BIOS services, the printer, saving on the disk.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <fstream>
#include <functional>
#include <random>
#include <vector>

#include "frontend/console_fonts.h"
#include "pc/cp437.h"
#include "pc/keys.h"
#include "pc/utf8.h"
#include "pc/machine.h"
#include "test_support.h"

namespace {

using testing_support::failureOf;

// A font as the frontend gives it to the machine: the system's console font.
pc::Font consoleFont(int height) { return pc::fontFrom(frontend::consoleFonts(), height); }

TEST(Display, ModesEachAdapterOffers) {
  struct Case {
    pc::VideoClass video;
    bool mode9, mode12;
  } cases[] = {
      {pc::VideoClass::Vga, true, true},
      {pc::VideoClass::Ega, true, false},
      {pc::VideoClass::None, false, false},
  };
  // A mode the adapter lacks is an "Illegal function call".
  const auto refusal = [](bool offered) {
    return offered ? std::nullopt : std::optional(core::FailureKind::IllegalFunctionCall);
  };
  for (const auto& c : cases) {
    pc::Display d(c.video);
    EXPECT_EQ(failureOf([&] { d.setMode(9); }), refusal(c.mode9));
    EXPECT_EQ(failureOf([&] { d.setMode(12); }), refusal(c.mode12));
  }
  pc::Display d(pc::VideoClass::Vga);
  d.setMode(9);
  EXPECT_EQ(d.graphicsScreen().height(), 350);
  EXPECT_EQ(d.rows(), 25);
  d.setMode(12);
  EXPECT_EQ(d.graphicsScreen().height(), 480);
  EXPECT_EQ(d.rows(), 30);
}

TEST(Display, ACellIsItsCharacterAndAttribute) {
  pc::Display d(pc::VideoClass::Vga);
  d.poke(3, 4, 'K', 0x1E);
  struct Case {
    int mode, row, col;
    pc::Cell cell;
  } cases[] = {
      {0, 3, 4, {'K', 0x1E}},
      {0, 3, 5, {' ', 0x07}},   // never written
      {0, 25, 0, {' ', 0x07}},  // below the text screen
      {0, 0, 80, {' ', 0x07}},
      {0, -1, 0, {' ', 0x07}},
      {12, 3, 4, {'K', 0x07}},  // the graphics modes keep no attributes
      {12, 29, 79, {' ', 0x07}},
      {12, 30, 0, {' ', 0x07}},
  };
  for (const auto& c : cases) {
    if (c.mode != d.mode()) {
      d.setMode(c.mode);
      d.poke(3, 4, 'K', 0x1E);
    }
    EXPECT_EQ(d.cellAt(c.row, c.col), c.cell) << c.mode << ": " << c.row << "," << c.col;
    EXPECT_EQ(d.cellAt(c.row, c.col), (pc::Cell{d.charAt(c.row, c.col), d.attrAt(c.row, c.col)}));
  }
}

TEST(Display, ARowOfCellsIsReadAndWrittenAsCellByCell) {
  // Rows on the screen, running off either edge, or off it altogether, in
  // text and graphics modes: the same as cellAt and poke one cell at a time.
  const std::vector<pc::Cell> cells = {{'a', 0x1E}, {'b', 0x2F}, {'c', 0x70}, {'d', 0x07}};
  struct Case {
    int mode, row, col;
  } cases[] = {{0, 3, 10}, {0, 24, 76}, {0, 5, 78}, {0, 5, -2}, {0, -1, 0}, {0, 25, 0}, {12, 3, 10}, {12, 29, 78}};
  for (const auto& c : cases) {
    pc::Display rows(pc::VideoClass::Vga), cellwise(pc::VideoClass::Vga);
    rows.setMode(c.mode);
    cellwise.setMode(c.mode);
    rows.pokeRow(c.row, c.col, cells);
    for (std::size_t i = 0; i < cells.size(); ++i)
      cellwise.poke(c.row, c.col + static_cast<int>(i), cells[i].ch, cells[i].attr);
    for (int r = -1; r <= rows.rows(); ++r)
      for (int col = -3; col <= 80; ++col)
        ASSERT_EQ(rows.cellAt(r, col), cellwise.cellAt(r, col)) << c.mode << " " << c.row << "," << c.col;
    std::vector<pc::Cell> read(cells.size() + 2);
    rows.cellsAt(c.row, c.col - 1, read);
    for (std::size_t i = 0; i < read.size(); ++i)
      EXPECT_EQ(read[i], rows.cellAt(c.row, c.col - 1 + static_cast<int>(i))) << c.mode << " " << c.row << "," << c.col;
    // The same row again changes nothing a frontend must redraw.
    const auto generation = rows.generation();
    rows.pokeRow(c.row, c.col, cells);
    EXPECT_EQ(rows.generation(), generation) << c.mode << " " << c.row << "," << c.col;
  }
}

TEST(Graphics, LinesAreClippedAndXorRestores) {
  pc::GraphicsScreen g;
  g.setMode(9, nullptr);
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> coord(-5000.0, 5000.0);
  for (int i = 0; i < 200; ++i) g.line(coord(rng), coord(rng), coord(rng), coord(rng), 2);  // must not write outside
  g.line(1e30, 1e30, -1e30, -1e30, 3);
  const auto before = g.pixels();
  // A line drawn twice by exclusive-or leaves the picture as it was.
  g.line(10.4, 10.6, 300.5, 200.5, 15, pc::DrawMode::Xor);
  EXPECT_NE(g.pixels(), before);
  g.line(10.4, 10.6, 300.5, 200.5, 15, pc::DrawMode::Xor);
  EXPECT_EQ(g.pixels(), before);
  // So does a captured block put back twice.
  const auto block = g.capture(100, 100, 110, 108);
  EXPECT_EQ(block.width, 11);
  EXPECT_EQ(block.height, 9);
  g.putXor(300, 200, block);
  g.putXor(300, 200, block);
  EXPECT_EQ(g.pixels(), before);
}

TEST(Graphics, CharactersAreTheirFontsRowsInInkAndPaper) {
  const pc::Font font = consoleFont(16);
  if (!font.loaded()) GTEST_SKIP() << "no console fonts";
  pc::GraphicsScreen g;
  g.setMode(12, &font);
  g.line(0, 40, 639, 40, 9);  // through text row 2, under the character
  auto at = [&](int x, int y) { return g.pixels()[static_cast<std::size_t>(y * 640 + x)]; };
  // Row 2, column 3: pixels 24-31 across, 32-47 down.
  EXPECT_TRUE(g.drawChar(2, 3, 'A', 14, 1));
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 8; ++x)
      ASSERT_EQ(at(24 + x, 32 + y), (font.row('A', y) & (0x80 >> x)) ? 14 : 1) << x << "," << y;
  EXPECT_EQ(at(23, 40), 9);  // the line beside the cell stays
  EXPECT_EQ(at(32, 40), 9);
  EXPECT_EQ(g.charAt(2, 3), 'A');
  EXPECT_FALSE(g.drawChar(2, 3, 'A', 14, 1));  // the same again changes nothing
  EXPECT_FALSE(g.drawChar(2, 3, 'A', 14 + 16, 1 + 16));  // colours keep their four bits only

  // Exclusive-or text changes only the character's own pixels, and twice
  // leaves the screen as it was.
  pc::GraphicsScreen x;
  x.setMode(12, &font);
  x.line(0, 40, 639, 40, 9);
  const auto plain = x.pixels();
  EXPECT_TRUE(x.drawChar(2, 3, 'B', 6, 0, true));
  for (int y = 0; y < 16; ++y)
    for (int px = 0; px < 8; ++px) {
      const int was = plain[static_cast<std::size_t>((32 + y) * 640 + 24 + px)];
      ASSERT_EQ(x.pixels()[static_cast<std::size_t>((32 + y) * 640 + 24 + px)],
                (font.row('B', y) & (0x80 >> px)) ? (was ^ 6) : was);
    }
  x.drawChar(2, 3, 'B', 6, 0, true);
  EXPECT_EQ(x.pixels(), plain);
}

TEST(Graphics, APictureNotYetDrawnOnIsBlankAtItsModesSize) {
  // A mode just selected or a screen just cleared has its pixels made only
  // when something is drawn; read before that, it is blank at its size.
  const auto drawnOn = [](pc::GraphicsScreen& g) { g.line(0, 0, 639, g.height() - 1, 15); };
  struct Case {
    const char* what;
    std::function<void(pc::GraphicsScreen&)> steps;
    int height;
  } cases[] = {
      {"no mode selected yet", [](pc::GraphicsScreen&) {}, 480},
      {"mode 9 selected", [](pc::GraphicsScreen& g) { g.setMode(9, nullptr); }, 350},
      {"mode 12 selected", [](pc::GraphicsScreen& g) { g.setMode(12, nullptr); }, 480},
      {"drawn on in mode 12, then mode 9",
       [&](pc::GraphicsScreen& g) { g.setMode(12, nullptr); drawnOn(g); g.setMode(9, nullptr); }, 350},
      {"drawn on in mode 9, then mode 12",
       [&](pc::GraphicsScreen& g) { g.setMode(9, nullptr); drawnOn(g); g.setMode(12, nullptr); }, 480},
      {"drawn on, then cleared", [&](pc::GraphicsScreen& g) { g.setMode(12, nullptr); drawnOn(g); g.clear(); }, 480},
      {"scrolled while blank", [](pc::GraphicsScreen& g) { g.setMode(9, nullptr); g.scrollUp(0, 24); }, 350},
  };
  for (const auto& c : cases) {
    pc::GraphicsScreen g;
    c.steps(g);
    EXPECT_EQ(g.height(), c.height) << c.what;
    EXPECT_EQ(g.pixel(0, 0), 0) << c.what;
    EXPECT_EQ(g.pixel(639, c.height - 1), 0) << c.what;
    const auto& pixels = g.pixels();
    EXPECT_EQ(pixels.size(), static_cast<std::size_t>(640 * c.height)) << c.what;
    EXPECT_EQ(std::count(pixels.begin(), pixels.end(), 0), std::ssize(pixels)) << c.what;
    // ... and once drawn on, keeps what was drawn.
    g.setPixel(639, c.height - 1, 13);
    EXPECT_EQ(g.pixel(639, c.height - 1), 13) << c.what;
    EXPECT_EQ(g.pixels().back(), 13) << c.what;
  }
}

TEST(Graphics, ScrollingMovesThePixelsWithTheText) {
  pc::GraphicsScreen g;
  g.setMode(9, nullptr);
  g.setPixel(5, 14 + 3, 12);  // text row 1
  g.scrollUp(0, 24);
  EXPECT_EQ(g.pixel(5, 3), 12);
  EXPECT_EQ(g.pixel(5, 14 + 3), 0);
}

TEST(Graphics, WithThePixelsOffOnlyTheCharactersAreKept) {
  const pc::Font font = consoleFont(16);
  pc::GraphicsScreen g;
  g.setMode(12, &font);
  g.setPixel(1, 1, 4);
  g.setPixelsKept(false);  // what was drawn goes too
  g.line(0, 0, 639, 479, 15);
  g.setPixel(5, 5, 15);
  g.putXor(10, 10, pc::PixelBlock{2, 2, {15, 15, 15, 15}});
  EXPECT_TRUE(g.drawChar(2, 3, 'A', 14, 1));
  EXPECT_FALSE(g.drawChar(2, 3, 'A', 14, 1, true));  // the same character: the grid is unchanged
  EXPECT_EQ(g.charAt(2, 3), 'A');
  g.scrollUp(0, 29);
  EXPECT_EQ(g.charAt(1, 3), 'A');
  const auto& pixels = g.pixels();
  EXPECT_EQ(pixels.size(), 640u * 480u);
  EXPECT_EQ(std::count(pixels.begin(), pixels.end(), 0), std::ssize(pixels));
  // Turned on again, drawing draws.
  g.setPixelsKept(true);
  g.line(0, 0, 639, 0, 15);
  EXPECT_EQ(g.pixel(639, 0), 15);
}

TEST(Display, GraphicsTextIsDrawnFromTheModesFont) {
  // 8x14 cells in mode 9, 8x16 in mode 12, whichever mode came first.
  const pc::FontSource fonts = frontend::consoleFonts();
  const pc::Font ega = pc::fontFrom(fonts, 14), vga = pc::fontFrom(fonts, 16);
  if (!ega.loaded() || !vga.loaded()) GTEST_SKIP() << "no console fonts";
  const std::uint8_t ch = 0x9B;  // the cent sign, which the 8x14 font takes from Latin-1
  bool differ = false;
  for (int y = 0; y < 14; ++y) differ = differ || ega.row(ch, y) != vga.row(ch, y);
  ASSERT_TRUE(differ) << "the test needs a glyph the fonts draw differently";
  const auto drawnFrom = [&](const pc::Display& d, const pc::Font& font) {  // row 2, column 3, yellow on black
    for (int y = 0; y < font.height(); ++y)
      for (int x = 0; x < 8; ++x)
        if (d.graphicsScreen().pixel(24 + x, 2 * font.height() + y) != ((font.row(ch, y) & (0x80 >> x)) ? 14 : 0))
          return false;
    return true;
  };
  pc::Display d(pc::VideoClass::Vga, fonts);
  for (int mode : {9, 12, 9}) {
    d.setMode(mode);
    d.poke(2, 3, ch, 0x0E);
    EXPECT_TRUE(drawnFrom(d, mode == 9 ? ega : vga)) << "mode " << mode;
  }
  // A character written while the pixels were off draws from its font once
  // they are on again.
  pc::Display off(pc::VideoClass::Vga, fonts);
  off.graphicsScreen().setPixelsKept(false);
  off.setMode(12);
  off.poke(2, 3, ch, 0x0E);
  off.graphicsScreen().setPixelsKept(true);
  off.poke(2, 3, ch, 0x0E);
  EXPECT_TRUE(drawnFrom(off, vga));
}

TEST(Display, AsksTheHostForEachFontOnceWhenFirstDrawnFrom) {
  // The host's fonts are read (and decompressed) only when drawn from: a
  // run that stays on the text screen, or keeps no pixels, reads none.
  struct Case {
    const char* what;
    std::function<void(pc::Display&)> steps;
    std::vector<int> asked;  // the heights asked for, in order
  } cases[] = {
      {"the text screen written", [](pc::Display& d) { d.write(0, 0, 'A', 0x07); }, {}},
      {"graphics without pixels",
       [](pc::Display& d) {
         d.graphicsScreen().setPixelsKept(false);
         d.setMode(12);
         d.write(0, 0, 'A', 0x07);
         d.setMode(9);
         d.write(0, 0, 'A', 0x07);
       },
       {}},
      {"mode 12 selected, nothing written", [](pc::Display& d) { d.setMode(12); }, {}},
      {"mode 12, then 9, then 12 again",
       [](pc::Display& d) {
         for (int mode : {12, 9, 12}) {
           d.setMode(mode);
           d.write(0, 0, 'A', 0x07);
           d.write(0, 1, 'B', 0x07);
         }
       },
       {16, 14}},
      {"the text font for a frontend's picture", [](pc::Display& d) { (void)d.textFont(); (void)d.textFont(); },
       {16}},
  };
  for (const auto& c : cases) {
    std::vector<int> asked;
    pc::Display d(pc::VideoClass::Vga, [&](int height) {
      asked.push_back(height);
      return std::vector<std::uint8_t>(256 * static_cast<std::size_t>(height), 0xFF);
    });
    c.steps(d);
    EXPECT_EQ(asked, c.asked) << c.what;
  }
}

TEST(Font, GlyphsOfTheWrongSizeGiveABlankFont) {
  std::vector<std::uint8_t> glyphs(256 * 14);
  glyphs[0x41 * 14 + 3] = 0x18;  // a row of 'A'
  const pc::Font font(14, glyphs);
  ASSERT_TRUE(font.loaded());
  EXPECT_EQ(font.height(), 14);
  EXPECT_EQ(font.row('A', 3), 0x18);
  EXPECT_EQ(font.row('A', 4), 0);
  for (const std::size_t size : std::vector<std::size_t>{0, 256 * 14 - 1, 256 * 14 + 1, 256 * 16})
    EXPECT_FALSE(pc::Font(14, std::vector<std::uint8_t>(size, 0xFF)).loaded()) << size;
  EXPECT_FALSE(pc::fontFrom({}, 16).loaded());  // no source at all
  EXPECT_FALSE(pc::fontFrom([](int) { return std::vector<std::uint8_t>{}; }, 16).loaded());
}

TEST(Graphics, EndPointsRoundToTheNearestPixel) {
  pc::GraphicsScreen g;
  g.setMode(12, nullptr);
  g.line(4.6, 7.4, 4.6, 7.4, 5);  // a dot at (5, 7)
  EXPECT_EQ(g.pixel(5, 7), 5);
  g.line(-3.0, 479.4, 2.0, 479.4, 4);  // clipped at the left edge, on the last row
  EXPECT_EQ(g.pixel(0, 479), 4);
  EXPECT_EQ(g.pixel(2, 479), 4);
}

TEST(Graphics, TextIsKeptAsAGrid) {
  testing_support::TestPc pc;
  pc.con.setMode(12);
  pc.con.screen().line("Gain circle...");
  EXPECT_EQ(pc.machine.display.charAt(0, 0), 'G');
  EXPECT_EQ(pc.row(1), "Gain circle...");
}

class RecordingVideoHook : public pc::VideoHook {
 public:
  void onVideoCall(pc::VideoCall& call, pc::BiosVideo& bios) override {
    seen += static_cast<char>(call.al);
    if (call.al != '#') bios.passOn(call, *this);  // swallow '#'
  }
  std::string seen;
};

TEST(BiosVideo, HooksSeeEachCallFirst) {
  testing_support::TestPc pc;
  RecordingVideoHook hook;
  pc.machine.video.install(&hook);
  pc.con.sendWindowCommand("a#b");
  EXPECT_EQ(hook.seen, "a#b");
  EXPECT_EQ(pc.row(1), "b");  // written in place; '#' never reached the BIOS
}

class QueueHook : public pc::KeyboardHook {
 public:
  pc::KeyWord onRead(pc::Keyboard& kb) override {
    if (!queue.empty()) {
      auto k = queue.front();
      queue.erase(queue.begin());
      return k;
    }
    return kb.readFrom(*this);
  }
  std::optional<pc::KeyWord> onPeek(pc::Keyboard& kb) override {
    if (!queue.empty()) return queue.front();
    return kb.peekFrom(*this);
  }
  std::vector<pc::KeyWord> queue;
};

TEST(Keyboard, AHookAnswersBeforeTheBuffer) {
  testing_support::TestPc pc;
  QueueHook hook;
  pc.machine.keyboard.install(&hook);
  hook.queue = {pc::keyWordForChar('g'), pc::keyWordForChar('g'), pc::key::kEnter};
  pc.type("typed");
  EXPECT_EQ(pc.con.lineInput("", console::AfterInput::NextLine), "gg");
  EXPECT_EQ(pc.con.lineInput("", console::AfterInput::NextLine), "typed");
  EXPECT_THROW(pc.machine.keyboard.read(), pc::InputEnded);  // nothing more will come
}

TEST(Printer, LinesEndInCrLfAndAFaultIsADeviceFault) {
  const auto file = std::filesystem::temp_directory_path() / "designer-printer-test.txt";
  std::filesystem::remove(file);
  {
    pc::Printer printer(std::make_shared<pc::PrinterFile>(file));
    console::PrinterOut out(printer);
    out.line("Load Z is ", core::Single(100), " j", core::Single(20));
    out.formFeed();
  }
  std::ifstream in(file, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, "Load Z is  100  j 20 \r\n\f\r\n");
  std::filesystem::remove(file);

  pc::Printer offline(std::make_shared<pc::PrinterFile>("/nonexistent-folder/printer.txt"));
  EXPECT_EQ(failureOf([&] { offline.write("x"); }), core::FailureKind::DeviceFault);
  pc::Printer none(nullptr);  // no printer attached
  EXPECT_EQ(failureOf([&] { none.write("x"); }), core::FailureKind::DeviceFault);
}

// ------------------------------------------------------------ saving

class DiskSave : public ::testing::Test {
 protected:
  void SetUp() override {
    base = std::filesystem::temp_directory_path() /
           ("designer-save-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(base);
    root = base / "disk";
    std::filesystem::create_directories(root);
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::permissions(root, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(base);
  }
  static std::string contents(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  static void put(const std::filesystem::path& file, const std::string& text, mode_t mode = 0644) {
    std::ofstream(file, std::ios::binary) << text;
    ::chmod(file.c_str(), mode);
  }
  static mode_t modeOf(const std::filesystem::path& file) {
    struct stat st {};
    EXPECT_EQ(::lstat(file.c_str(), &st), 0) << file;
    return st.st_mode & 07777;
  }
  // Every name in the disk's folder, hidden ones included, sorted.
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(root)) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
  }
  std::filesystem::path base, root;
};

TEST_F(DiskSave, NeverWritesThroughALinkStandingBesideTheFile) {
  // Someone has put a link where a save once wrote its new contents first.
  std::filesystem::create_directories(base / "elsewhere");
  const auto victim = base / "elsewhere" / "precious.txt";
  put(victim, "precious");
  std::filesystem::create_symlink(victim, root / ".AMP.DAT.new");
  put(root / "AMP.DAT", "old");

  pc::Disk(root).writeFile("AMP.DAT", "new");
  EXPECT_EQ(contents(victim), "precious");
  EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(root / "AMP.DAT")));
  EXPECT_EQ(contents(root / "AMP.DAT"), "new");
  EXPECT_EQ(std::filesystem::read_symlink(root / ".AMP.DAT.new"), victim);  // not ours to touch
  EXPECT_EQ(names(), (std::vector<std::string>{".AMP.DAT.new", "AMP.DAT"}));
}

TEST_F(DiskSave, AFileWithoutWritePermissionIsRefusedAndLeftAsItWas) {
  // 0444 is DOS's read-only file: refused even to the superuser. 0200 can
  // be written but not read; it is ours to replace.
  put(root / "AMP.DAT", "old", 0444);
  EXPECT_EQ(testing_support::failureOf([&] { pc::Disk(root).writeFile("amp.dat", "new"); }),
            core::FailureKind::PermissionDenied);
  EXPECT_EQ(contents(root / "AMP.DAT"), "old");
  EXPECT_EQ(modeOf(root / "AMP.DAT"), 0444u);
  EXPECT_EQ(names(), std::vector<std::string>{"AMP.DAT"});  // no new file left beside it
}

TEST_F(DiskSave, AReplacedFileKeepsItsPermissionsAndANewOneGetsTheUmasks) {
  for (mode_t mode : {0600u, 0640u, 0664u, 0200u}) {
    put(root / "AMP.DAT", "old", mode);
    pc::Disk(root).writeFile("AMP.DAT", "new");
    EXPECT_EQ(modeOf(root / "AMP.DAT"), mode) << std::oct << mode;
    ::chmod((root / "AMP.DAT").c_str(), 0600);  // to read it back
    EXPECT_EQ(contents(root / "AMP.DAT"), "new") << std::oct << mode;
  }
  const mode_t mask = ::umask(0);
  ::umask(mask);
  pc::Disk(root).writeFile("NEW.DAT", "new");
  EXPECT_EQ(modeOf(root / "NEW.DAT"), 0666u & ~mask);
  EXPECT_EQ(names(), (std::vector<std::string>{"AMP.DAT", "NEW.DAT"}));
}

TEST_F(DiskSave, AFolderWithoutWritePermissionIsPermissionDenied) {
  if (::geteuid() == 0) GTEST_SKIP() << "the superuser writes into any folder";
  std::filesystem::permissions(root, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  EXPECT_EQ(testing_support::failureOf([&] { pc::Disk(root).writeFile("AMP.DAT", "new"); }),
            core::FailureKind::PermissionDenied);
}

TEST_F(DiskSave, AFileSizeLimitIsDiskFullAndLeavesNoPartialFile) {
  put(root / "AMP.DAT", "old");
  // In a child, whose limit the test program does not share: the save must
  // come back with "Disk full", where the signal of the limit used to end
  // the program half-way through the file.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const rlimit limit{100, 100};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    try {
      pc::Disk(root).writeFile("AMP.DAT", std::string(1000, 'x'));
    } catch (const core::RuntimeFailure& f) {
      ::_exit(f.kind() == core::FailureKind::DiskFull ? 0 : 1);
    }
    ::_exit(2);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: another failure, 2: no failure";
  EXPECT_EQ(contents(root / "AMP.DAT"), "old");
  EXPECT_EQ(names(), std::vector<std::string>{"AMP.DAT"});
}

TEST_F(DiskSave, WhatStandsAtANameIsToldAndOnlyAFileIsWrittenOver) {
  using Kind = pc::Standing::Kind;
  std::filesystem::create_directories(base / "elsewhere");
  put(base / "elsewhere" / "theirs.s2p", "theirs");
  put(root / "AMP.s2p", "old");
  put(root / "REAL.s2p", "real");
  std::filesystem::create_symlink("REAL.s2p", root / "LINKED.s2p");
  std::filesystem::create_symlink("nowhere.s2p", root / "GONE.s2p");
  std::filesystem::create_symlink("/dev/full", root / "FULL.s2p");
  std::filesystem::create_symlink(base / "elsewhere" / "theirs.s2p", root / "OUT.s2p");
  ASSERT_EQ(::mkfifo((root / "PIPE.s2p").c_str(), 0644), 0);
  std::filesystem::create_directories(root / "DIR.s2p");
  pc::Disk disk(root);
  const struct {
    const char* name;
    Kind kind;
    const char* what;  // what stands there, for what is not a file
  } cases[] = {
      {"new.s2p", Kind::Nothing, ""},
      {"amp.S2P", Kind::File, ""},
      {"LINKED.s2p", Kind::File, ""},
      {"GONE.s2p", Kind::Other, "a link that leads nowhere"},
      {"FULL.s2p", Kind::Other, "a link that leads out of this folder"},
      {"OUT.s2p", Kind::Other, "a link that leads out of this folder"},
      {"pipe.s2p", Kind::Other, "a FIFO (a named pipe)"},
      {"DIR.s2p", Kind::Other, "a folder"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const pc::Standing at = disk.standingAt(c.name);
    EXPECT_EQ(at.kind, c.kind);
    EXPECT_EQ(at.what, c.what);
    if (c.kind == Kind::Other) {
      EXPECT_EQ(failureOf([&] { disk.writeByOwnName(c.name, "new"); }), core::FailureKind::BadFileName);
    }
  }
  EXPECT_EQ(disk.standingAt("amp.S2P").path, root / "AMP.s2p");
  // Written over: the file, whatever the case of its name, and the file a
  // link of the folder leads to, the link kept.
  disk.writeByOwnName("amp.S2P", "new");
  EXPECT_EQ(contents(root / "AMP.s2p"), "new");
  disk.writeByOwnName("LINKED.s2p", "through");
  EXPECT_TRUE(std::filesystem::is_symlink(root / "LINKED.s2p"));
  EXPECT_EQ(contents(root / "REAL.s2p"), "through");
  // Nothing else was touched.
  EXPECT_EQ(std::filesystem::read_symlink(root / "GONE.s2p"), "nowhere.s2p");
  EXPECT_EQ(std::filesystem::read_symlink(root / "FULL.s2p"), "/dev/full");
  EXPECT_EQ(contents(base / "elsewhere" / "theirs.s2p"), "theirs");
  EXPECT_TRUE(std::filesystem::is_fifo(root / "PIPE.s2p"));
  EXPECT_EQ(names(), (std::vector<std::string>{"AMP.s2p", "DIR.s2p", "FULL.s2p", "GONE.s2p", "LINKED.s2p", "OUT.s2p",
                                               "PIPE.s2p", "REAL.s2p"}));
}

TEST_F(DiskSave, ALongNameKeepsItsTemporaryNameWithinTheLimit) {
  // The file system takes names of up to 255 bytes; the new file written
  // beside the old one has a name of its own, cut to fit, never the target's.
  pc::Disk disk(root);
  for (const std::size_t length : {241u, 242u, 251u, 255u}) {
    const std::string name = std::string(length - 4, 'A') + ".s2p";
    disk.writeByOwnName(name, "one");
    disk.writeByOwnName(name, "two");  // and over the file that is there
    EXPECT_EQ(contents(root / name), "two") << length;
  }
  EXPECT_EQ(names().size(), 4u);  // nothing left beside them
  // A name too long for the file system: refused with the system's reason.
  try {
    disk.writeByOwnName(std::string(256, 'A'), "x");
    ADD_FAILURE() << "a name of 256 bytes was written";
  } catch (const core::RuntimeFailure& f) {
    EXPECT_EQ(f.systemError(), ENAMETOOLONG);
  }
  EXPECT_EQ(names().size(), 4u);
}

TEST(Cp437, BoxDrawingAndSymbolsAsUnicode) {
  EXPECT_EQ(pc::cp437ToUtf8(std::string("\xDA\xC4\xBF\xB3\xC0\xD9", 6)), "┌─┐│└┘");
  EXPECT_EQ(pc::cp437ToUtf8(std::string("\x04\xE6\xF8", 3)), "♦µ°");
}

TEST(Utf8, DecodesOneCharacterAtATime) {
  using Status = pc::Utf8Char::Status;
  struct Case {
    std::string text;
    Status status;
    char32_t cp;
    std::size_t length;
  } cases[] = {
      {"A", Status::Complete, 0x41, 1},
      {"\xC3\xA9x", Status::Complete, 0xE9, 2},               // e acute, then more text
      {"\xE2\x94\x80", Status::Complete, 0x2500, 3},          // a box line
      {"\xF0\x9F\x98\x80", Status::Complete, 0x1F600, 4},    // beyond the first plane
      {"\xE2\x94", Status::Incomplete, 0, 0},                 // the text ends inside it
      {"\xF0", Status::Incomplete, 0, 0},
      {"\x80" "A", Status::Malformed, 0, 1},                   // a continuation byte first
      {"\xF8\x80", Status::Malformed, 0, 1},                   // no character starts so
      {"\xE2" "A", Status::Malformed, 0, 1},                   // not continued
  };
  for (const auto& c : cases) {
    const pc::Utf8Char got = pc::decodeUtf8(c.text);
    EXPECT_EQ(got.status, c.status) << c.text;
    EXPECT_EQ(got.length, c.length) << c.text;
    if (c.status == Status::Complete) {
      EXPECT_EQ(got.cp, c.cp) << c.text;
      std::string encoded;
      pc::appendUtf8(encoded, c.cp);
      EXPECT_EQ(encoded, c.text.substr(0, c.length));
    }
  }
}

TEST(Cp437, EveryByteComesBackFromItsUnicode) {
  // 00h shows blank like 20h and is never typed back; every other byte is.
  std::string bytes;
  for (int b = 1; b < 256; ++b) bytes += static_cast<char>(b);
  EXPECT_EQ(pc::utf8ToCp437(pc::cp437ToUtf8(bytes)), bytes);
  struct Case {
    char32_t cp;
    std::optional<std::uint8_t> byte;
  } cases[] = {
      {U' ', 0x20},   {U'~', 0x7E},    {0x2302, 0x7F},        // the house symbol, not DEL
      {0x263A, 0x01}, {0x2500, 0xC4},  {0x00A0, 0xFF},        // smiley, box line, no-break space
      {0x0000, {}},   {0x0001, {}},    {0x007F, {}},  {0x20AC, {}},  // controls and the euro sign
  };
  for (const auto& c : cases) EXPECT_EQ(pc::unicodeToCp437(c.cp), c.byte) << static_cast<unsigned>(c.cp);
  EXPECT_EQ(pc::utf8ToCp437("\xE2\x82\xAC"), std::nullopt);
  EXPECT_EQ(pc::utf8ToCp437("\xC3"), std::nullopt);
  // Into room of its own, as drawings are converted when compiled: a box
  // line takes one byte of it; text that needs more room is refused.
  constexpr auto intoThree = [](std::string_view text) {
    std::array<char, 3> room{};
    const auto n = pc::utf8ToCp437(text, room);
    return n ? std::optional<std::string>(std::string(room.data(), *n)) : std::nullopt;
  };
  EXPECT_EQ(intoThree("a\xE2\x94\x80" "b"), "a\xC4" "b");
  EXPECT_EQ(intoThree("abcd"), std::nullopt);
  static_assert([] {
    std::array<char, 1> room{};
    return pc::utf8ToCp437("\xE2\x94\x80", room) == 1u;
  }());
}

TEST(KeyText, NamesAndTypedCharactersInOrder) {
  using Kind = pc::KeyPiece::Kind;
  const auto pieces = pc::splitKeyText("a{UP}{}{x");
  ASSERT_EQ(pieces.size(), 4u);
  EXPECT_EQ(pieces[0].kind, Kind::Char);
  EXPECT_EQ(pieces[0].ch, 'a');
  EXPECT_EQ(pieces[1].kind, Kind::Name);
  EXPECT_EQ(pieces[1].name, "UP");
  EXPECT_EQ(pieces[2].kind, Kind::Name);
  EXPECT_EQ(pieces[2].name, "");
  EXPECT_EQ(pieces[3].kind, Kind::Unclosed);
  EXPECT_TRUE(pc::splitKeyText("").empty());

  EXPECT_EQ(pc::keyWordForName("LBRACE"), pc::keyWordForChar('{'));
  EXPECT_EQ(pc::keyWordForName("UP"), pc::key::kUp);
  EXPECT_EQ(pc::keyWordForName("up"), std::nullopt);
  for (const char* name : {"ENTER", "ESC", "TAB", "SHIFTTAB", "BKSP", "SPACE", "UP", "DOWN", "LEFT", "RIGHT", "HOME",
                           "END", "PGUP", "PGDN", "CTRLHOME", "CTRLEND", "CTRLPGUP", "CTRLPGDN", "F1", "SCROLLLOCK",
                           "LBRACE"}) {
    const auto key = pc::keyWordForName(name);
    ASSERT_TRUE(key) << name;
    EXPECT_EQ(pc::nameOfKeyWord(*key), name);
  }
  EXPECT_EQ(pc::nameOfKeyWord(pc::keyWordForChar('a')), std::nullopt);
}

}  // namespace
