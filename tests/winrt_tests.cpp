// The resident window runtime: the command scanner, library loading, window
// options, drawing, menus and their keys, and the screen library itself.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <variant>

#include "console/console.h"
#include "pc/cp437.h"
#include "pc/machine.h"
#include "screen_source/library_source.h"
#include "winrt/library.h"
#include "winrt/library_file.h"
#include "winrt/message_frame.h"
#include "winrt/options.h"
#include "winrt/paint.h"
#include "winrt/runtime.h"
#include "winrt/scanner.h"

namespace fs = std::filesystem;
using pc::KeyWord;
using winrt::LineRecord;
using winrt::WindowRecord;
namespace key = pc::key;

namespace {

// ------------------------------------------------------------ building windows

std::vector<KeyWord> typed(std::string_view word) {
  std::vector<KeyWord> keys;
  for (char c : word) keys.push_back(pc::keyWordForChar(static_cast<std::uint8_t>(c)));
  keys.push_back(key::kEnter);
  return keys;
}

LineRecord item(int row, std::string text, std::string word, bool disabled = false, std::string help = "") {
  LineRecord l;
  l.keys = typed(word);
  l.state = disabled ? 1 : 0;
  l.row = static_cast<std::uint8_t>(row);
  l.col = 2;
  l.text = std::move(text);
  l.help = winrt::paddedName(help);
  return l;
}

LineRecord textLine(int row, int col, std::string text) {
  LineRecord l;
  l.row = static_cast<std::uint8_t>(row);
  l.col = static_cast<std::uint8_t>(col);
  l.text = std::move(text);
  l.help = winrt::paddedName("");
  return l;
}

WindowRecord window(std::string name, int top, int left, int width, int height, std::vector<LineRecord> lines,
                    bool menu) {
  WindowRecord w;
  w.name = winrt::paddedName(name);
  w.top = w.defaultTop = static_cast<std::uint8_t>(top);
  w.left = w.defaultLeft = static_cast<std::uint8_t>(left);
  w.width = static_cast<std::uint8_t>(width);
  w.height = static_cast<std::uint8_t>(height);
  w.attr = w.defaultAttr = 0x1F;
  w.border = w.defaultBorder = 2;
  w.barStyle = w.defaultBarStyle = 1;
  w.kind = menu ? winrt::kKindMenu : winrt::kKindText;
  w.lines = std::move(lines);
  for (std::size_t i = 0; i < w.lines.size() && menu; ++i)
    if (w.lines[i].isItem()) {
      w.currentItem = static_cast<std::uint8_t>(i + 1);
      break;
    }
  return w;
}

// A menu of four items, the second disabled, with help windows, and a plain
// window; rows 5-11, columns 11-40 on the screen.
std::vector<WindowRecord> sampleLibrary() {
  return {
      window("MENU", 4, 10, 30, 6,
             {textLine(1, 2, "Pick one"), item(2, "Alpha", "a", false, "HELPA"), item(3, "Beta", "b", true),
              item(4, "Gamma", "gam", false, "HELPG"), item(5, "9 Nine", "nine")},
             true),
      window("PANEL", 15, 10, 30, 3, {textLine(1, 2, "Just text")}, false),
      window("HELPA", 4, 45, 20, 2, {textLine(1, 1, "About alpha")}, false),
      window("HELPG", 4, 45, 20, 2, {textLine(1, 1, "About gamma")}, false),
      window("QUIT", 0, 0, 20, 2, {item(1, "Quit", "q")}, true),
  };
}

// The writer's output for records it must take.
std::vector<std::uint8_t> fileBytes(const std::vector<WindowRecord>& windows) {
  std::string error;
  auto bytes = winrt::encodeLibraryFile(windows, error);
  EXPECT_TRUE(bytes) << error;
  return bytes.value_or(std::vector<std::uint8_t>{});
}
std::vector<std::uint8_t> dataBytes(const std::vector<WindowRecord>& windows) {
  std::string error;
  auto bytes = winrt::encodeWindowData(windows, error);
  EXPECT_TRUE(bytes) << error;
  return bytes.value_or(std::vector<std::uint8_t>{});
}

std::string readText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The screen library the program ships, compiled from its source.
std::vector<WindowRecord> shippedLibrary() {
  return winrt::compileSource(readText(fs::path(DESIGNER_SOURCE_DIR) / "screens" / "kestrelw.txt")).windows;
}

// ------------------------------------------------------------ the test machine

class TempDir {
 public:
  TempDir() {
    std::string pattern = (fs::temp_directory_path() / "winrt-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp");
    path_ = pattern;
  }
  ~TempDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

class Rig {
 public:
  explicit Rig(int libraryKb = 15, std::vector<fs::path> dirs = {})
      : machine(config(dir.path())), runtime(machine, winrt::RuntimeConfig{libraryKb, std::move(dirs)}), con(machine) {
    runtime.install();
  }

  static pc::MachineConfig config(const fs::path& root) {
    pc::MachineConfig c;
    c.diskRoot = root;
    c.printer = std::make_shared<pc::PrinterFile>(root / "printer.txt");
    return c;
  }

  void writeFile(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
    std::ofstream out(dir.path() / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  void send(std::string_view command) { con.sendWindowCommand(command); }
  void keys(std::initializer_list<KeyWord> ks) {
    for (auto k : ks) machine.keyboard.push(k);
  }
  void typeText(std::string_view s) {
    for (char c : s) machine.keyboard.push(pc::keyWordForChar(static_cast<std::uint8_t>(c)));
  }
  // A line as the program reads it: key words up to Enter.
  std::string readWord() {
    std::string word;
    for (;;) {
      const KeyWord k = machine.keyboard.read();
      if (pc::charOf(k) == 0x0D) return word;
      word += static_cast<char>(pc::charOf(k));
    }
  }
  std::string row(int r) const {
    std::string s;
    for (int c = 0; c < 80; ++c) s += static_cast<char>(machine.display.charAt(r, c));
    return s;
  }
  std::string lastMessage() const { return runtime.messages().empty() ? "" : runtime.messages().back(); }
  void load(const std::vector<WindowRecord>& windows) {
    writeFile("SAMPLE.WIN", fileBytes(windows));
    send("~L=SAMPLE/");
    ASSERT_EQ(runtime.windowCount(), windows.size()) << lastMessage();
  }
  void loadSample() { load(sampleLibrary()); }
  // Lets a waiting window take the keys pushed so far; the read then finds
  // the keyboard empty.
  void process() {
    try {
      const KeyWord k = machine.keyboard.read();
      ADD_FAILURE() << "a key reached the program: " << k;
    } catch (const pc::InputEnded&) {
    }
  }

  TempDir dir;
  pc::Machine machine;
  winrt::Runtime runtime;
  console::Console con;
};

// ------------------------------------------------------------ checksum

TEST(Checksum, IsTheBsdSum) {
  const std::vector<std::uint8_t> abc = {0x61, 0x62, 0x63};
  EXPECT_EQ(winrt::bsdChecksum(abc), 0x40AC);  // 61h; rotate, +62h = 8092h; rotate, +63h = 40ACh
  EXPECT_EQ(winrt::bsdChecksum({}), 0);
}

// ------------------------------------------------------------ command scanner

struct ScanCase {
  const char* what;
  std::string input;
  std::uint8_t leftOfCursor;
  bool recognition;
  std::string written;                // characters handed to the BIOS, in order
  std::vector<std::string> commands;  // letter and argument of each command
};

TEST(CommandScanner, PicksCommandsOutOfTheOutput) {
  const std::string longArg(130, 'A');
  const ScanCase cases[] = {
      {"a whole command", "~W=TITLE,NOWAIT/", ' ', true, "", {"WTITLE,NOWAIT"}},
      {"'.' for '=' and a lower-case letter", "~c.all/", ' ', true, "", {"Call"}},
      {"ordinary text around it", "ab~E=ALL/cd", ' ', true, "abcd", {"EALL"}},
      {"a control character ends it", "~C=ALL\r", ' ', true, "", {"CALL"}},
      {"Q is no command letter", "~Q=ABC/", ' ', true, "~Q=ABC/", {}},
      {"no '=' after the letter", "~WX=1/", ' ', true, "~WX=1/", {}},
      {"right of a double quote", "~W=X/", '"', true, "~W=X/", {}},
      {"right of an apostrophe", "~W=X/", '\'', true, "~W=X/", {}},
      {"recognition off: W is text", "~W=TITLE,NOWAIT/", ' ', false, "~W=TITLE,NOWAIT/", {}},
      {"recognition off: E still works", "~E=ALL/", ' ', false, "", {"EALL"}},
      {"cut after 123 characters", "~W=" + longArg + "/", ' ', true, std::string(7, 'A') + "/",
       {"W" + std::string(123, 'A')}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    winrt::CommandScanner scanner;
    scanner.setRecognition(c.recognition);
    std::string written;
    std::vector<std::string> commands;
    for (char ch : c.input) {
      pc::VideoCall call{0x09, static_cast<std::uint8_t>(ch), 0, 0x07, 1};
      auto r = scanner.feed(call, 0, 5, c.leftOfCursor);
      switch (r.outcome) {
        case winrt::CommandScanner::Outcome::PassOn: written += ch; break;
        case winrt::CommandScanner::Outcome::Abandoned:
          for (const auto& h : r.release) written += static_cast<char>(h.call.al);
          break;
        case winrt::CommandScanner::Outcome::Complete:
          commands.push_back(std::string(1, r.command.letter) + r.command.argument);
          break;
        case winrt::CommandScanner::Outcome::Held: break;
      }
    }
    EXPECT_EQ(written, c.written);
    EXPECT_EQ(commands, c.commands);
  }
}

TEST(CommandScanner, NormalisesArguments) {
  const std::pair<std::string, std::string> cases[] = {
      {"rfmainw, help ,noesc", "RFMAINW,HELP,NOESC"},
      {"menu,itm2=Hello World,pos1", "MENU,ITM2=HelloWorld,POS1"},  // text after "=" keeps its case
      {"{a}bc", "{a}bc"},                                           // a key name in braces
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(winrt::normaliseArgument(in), out) << in;
}

TEST(CommandScanner, AbandonedCharactersGoWhereTheyWereMeantToGo) {
  Rig rig;
  auto put = [&](char ch) { rig.machine.video.call({0x09, static_cast<std::uint8_t>(ch), 0, 0x07, 1}); };
  // The program's transport does not move the cursor: of "~Q=ABC/" only the
  // "/" stays visible.
  rig.machine.display.setCursor(3, 10);
  for (char ch : std::string("~Q=ABC/")) put(ch);
  EXPECT_EQ(rig.machine.display.charAt(3, 10), '/');
  EXPECT_EQ(rig.machine.display.cursorCol(), 10);
  // Held characters are written at the cursor position each was sent at.
  rig.machine.display.setCursor(5, 0);
  put('~');
  rig.machine.display.setCursor(5, 7);
  put('x');
  EXPECT_EQ(rig.machine.display.charAt(5, 0), '~');
  EXPECT_EQ(rig.machine.display.charAt(5, 7), 'x');
  EXPECT_EQ(rig.machine.display.cursorCol(), 7);
}

TEST(Runtime, SendingTheMainMenuMakesTwentyTwoBiosCalls) {
  // A hook installed after the runtime sees every call first.
  struct Recorder final : pc::VideoHook {
    void onVideoCall(pc::VideoCall& call, pc::BiosVideo& bios) override {
      calls.push_back(call);
      bios.passOn(call, *this);
    }
    std::vector<pc::VideoCall> calls;
  } recorder;
  Rig rig;
  rig.load(shippedLibrary());
  rig.machine.video.install(&recorder);
  const auto before = rig.machine.video.callCount();
  rig.send("~W=RFMAINW,HELP,NOESC/");
  EXPECT_EQ(rig.machine.video.callCount() - before, 22u);
  ASSERT_EQ(recorder.calls.size(), 22u);
  EXPECT_EQ(recorder.calls.front().al, 0x7E);
  EXPECT_EQ(recorder.calls.back().al, 0x2F);
  for (const auto& c : recorder.calls) {
    EXPECT_EQ(c.ah, 0x09);
    EXPECT_EQ(c.bh << 8 | c.bl, 0x0007);
    EXPECT_EQ(c.cx, 1);
  }
  // The runtime drew the menu straight into video memory, with its help.
  EXPECT_TRUE(rig.runtime.waiting());
  EXPECT_EQ(rig.runtime.openWindows(), 2u);
}

TEST(Runtime, DisableLeavesOnlyEnableRecognised) {
  Rig rig;
  rig.loadSample();
  rig.send("~W=PANEL,NOWAIT/");
  rig.machine.display.setCursor(0, 0);
  rig.send("~D=ALL/");
  EXPECT_FALSE(rig.runtime.recognition());
  EXPECT_EQ(rig.runtime.openWindows(), 0u);
  rig.send("~W=PANEL,NOWAIT/");
  EXPECT_EQ(rig.runtime.openWindows(), 0u);
  EXPECT_EQ(rig.machine.display.charAt(0, 0), '/');  // written as text
  rig.send("~E=ALL/");
  EXPECT_TRUE(rig.runtime.recognition());
  rig.send("~W=PANEL,NOWAIT/");
  EXPECT_EQ(rig.runtime.openWindows(), 1u);
}

// ------------------------------------------------------------ loading

std::vector<std::uint8_t> withChecksum(std::vector<std::uint8_t> file, std::uint16_t sum) {
  file[winrt::kChecksumOffset] = static_cast<std::uint8_t>(sum & 0xFF);
  file[winrt::kChecksumOffset + 1] = static_cast<std::uint8_t>(sum >> 8);
  return file;
}

std::vector<WindowRecord> manyWindows(std::size_t n) {
  std::vector<WindowRecord> ws;
  for (std::size_t i = 0; i < n; ++i) ws.push_back(window("W" + std::to_string(i), 0, 0, 4, 1, {}, false));
  return ws;
}

TEST(LibraryLoading, EachFailureHasItsMessage) {
  const auto good = fileBytes(sampleLibrary());
  auto badSignature = good;
  badSignature[0] = 'X';
  auto oldSignature = good;
  std::copy(winrt::kSignatureWindows.begin(), winrt::kSignatureWindows.end(), oldSignature.begin());
  const auto storedSum = static_cast<std::uint16_t>(good[winrt::kChecksumOffset] | good[winrt::kChecksumOffset + 1] << 8);
  auto badSum = withChecksum(good, static_cast<std::uint16_t>(storedSum + 1));
  auto noSum = withChecksum(good, 0);
  noSum[128 + 8 + 2] ^= 1;  // a changed byte that no checksum guards
  auto longData = good;
  longData[winrt::kDataLengthOffset] = 0xFF;
  longData[winrt::kDataLengthOffset + 1] = 0x7F;

  struct Case {
    const char* what;
    std::string file;  // "" for none
    std::vector<std::uint8_t> bytes;
    std::string command;
    std::string message;  // "" for none
    std::size_t windows;  // in the library afterwards (the sample has 5 first)
  } cases[] = {
      {"no such file", "", {}, "~L=NOSUCH/", "Can Not Find Library On Disk: NOSUCH.WIN", 5},
      {"255 bytes", "SMALL.WIN", std::vector<std::uint8_t>(255, 0), "~L=SMALL/", "Can Not Find Library On Disk: SMALL.WIN", 5},
      {"65536 bytes", "BIG.WIN", std::vector<std::uint8_t>(65536, 0), "~L=BIG/", "Can Not Find Library On Disk: BIG.WIN", 5},
      {"neither signature", "BAD.WIN", badSignature, "~L=BAD/", "Not a Screen or a Library File: BAD.WIN", 0},
      {"the older signature", "OLD.WIN", oldSignature, "~L=OLD/", "", 5},
      {"checksum differs", "SUM.WIN", badSum, "~L=SUM/", "Error Read / Writing File: SUM.WIN", 0},
      {"checksum 0 is not checked", "NOSUM.WIN", noSum, "~L=NOSUM/", "", 5},
      {"data length past the end", "LONG.WIN", longData, "~L=LONG/", "Error Read / Writing File: LONG.WIN", 0},
      {"an extension is kept", "LIB.XYZ", good, "~L=LIB.XYZ/", "", 5},
      {"letters in any case", "lower.win", good, "~L=LOWER/", "", 5},
      {"255 windows", "MANY.WIN", fileBytes(manyWindows(255)), "~L=MANY/", "", 255},
      {"256 windows", "TOOMANY.WIN", fileBytes(manyWindows(256)), "~L=TOOMANY/", "No more than 256 windows are allowed.", 0},
      {"empty argument empties the memory", "", {}, "~L=/", "", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Rig rig;
    rig.loadSample();
    if (!c.file.empty()) rig.writeFile(c.file, c.bytes);
    rig.keys({key::kSpace});  // answers the message, if there is one
    rig.send(c.command);
    EXPECT_EQ(rig.lastMessage(), c.message);
    EXPECT_EQ(rig.runtime.windowCount(), c.windows);
  }
}

TEST(LibraryLoading, AddingRunsTheChainOnAndRespectsTheMemory) {
  Rig rig(2);  // 2 KB of library memory
  auto two = manyWindows(8);
  two.insert(two.begin(), {window("TWO", 0, 0, 10, 2, {}, false), window("ONE", 5, 5, 10, 2, {}, false)});
  rig.writeFile("ONE.WIN", fileBytes({window("ONE", 0, 0, 10, 2, {}, false)}));
  rig.writeFile("TWO.WIN", fileBytes(two));                 // 370 bytes of records
  rig.writeFile("HUGE.WIN", fileBytes(manyWindows(45)));    // 1792 bytes after the header
  rig.send("~L=ONE/");
  rig.send("~L=TWO,A/");
  ASSERT_EQ(rig.runtime.windowCount(), 11u);
  // The first record of a name wins, in chain order.
  EXPECT_EQ(rig.runtime.findWindow("ONE")->top, 0);
  EXPECT_NE(rig.runtime.findWindow("TWO"), nullptr);
  rig.keys({key::kSpace});
  rig.send("~L=HUGE,M/");  // 1792 does not fit in the 1641 bytes left
  EXPECT_EQ(rig.lastMessage(), "Buffer Size Is Too Small For Library: HUGE.WIN");
  EXPECT_EQ(rig.runtime.windowCount(), 11u);
  rig.send("~L=HUGE/");  // replacing, it fits
  EXPECT_EQ(rig.runtime.windowCount(), 45u);
}

TEST(LibraryLoading, LooksInTheLibraryFoldersAfterTheCurrentDirectory) {
  TempDir data;
  {
    std::ofstream out(data.path() / "kestrelw.win", std::ios::binary);
    const auto bytes = fileBytes({window("INDATA", 0, 0, 10, 2, {}, false)});
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  Rig rig(15, {data.path()});
  rig.send("~L=KESTRELW/");
  EXPECT_NE(rig.runtime.findWindow("INDATA"), nullptr);
  // A library in the current directory comes first.
  rig.writeFile("KESTRELW.WIN", fileBytes({window("INCWD", 0, 0, 10, 2, {}, false)}));
  rig.send("~L=KESTRELW/");
  EXPECT_NE(rig.runtime.findWindow("INCWD"), nullptr);
  EXPECT_EQ(rig.runtime.findWindow("INDATA"), nullptr);
}

TEST(LibraryLoading, FoldersAreSearchedInTurnTheProgramsOwnFirst) {
  TempDir first, second;
  const auto bytes = fileBytes({window("ANY", 0, 0, 10, 2, {}, false)});
  for (const auto* d : {&first, &second}) {
    std::ofstream out(d->path() / "LIB.WIN", std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  TempDir cwd;
  const auto found = winrt::findLibrary(pc::Disk(cwd.path()), {first.path(), second.path()}, "lib.win");
  ASSERT_TRUE(std::holds_alternative<winrt::FoundLibrary>(found));
  EXPECT_EQ(std::get<winrt::FoundLibrary>(found).path, first.path() / "LIB.WIN");
  EXPECT_EQ(std::get<winrt::FoundLibrary>(found).size, bytes.size());
  EXPECT_EQ(std::get<winrt::LoadFailure>(winrt::findLibrary(pc::Disk(cwd.path()), {}, "LIB.WIN")),
            winrt::LoadFailure::NotFound);
  // By default the folder of the running program (a build tree), then the
  // data folder as seen from it, which holds wherever an installed tree was
  // put, then where it was installed.
  const auto dirs = winrt::defaultLibraryDirs();
  const auto exe = fs::read_symlink("/proc/self/exe").parent_path();
  ASSERT_GE(dirs.size(), 2u);
  EXPECT_EQ(dirs[0], exe);
  EXPECT_EQ(dirs[1], (exe / ".." / "share" / "designer").lexically_normal());
  EXPECT_EQ(winrt::libraryFileName("KESTRELW"), "KESTRELW.WIN");
  EXPECT_EQ(winrt::libraryFileName("MY.LIB"), "MY.LIB");
}

TEST(LibraryWriter, RefusesWhatTheRecordsCannotHold) {
  // A text line takes 14 bytes besides its text, a window's head 37.
  const auto textOf = [](std::size_t n) { return std::string(n, 'x'); };
  const auto windowOf = [&](std::size_t lines, std::size_t textLength) {
    std::vector<LineRecord> ls(lines, textLine(1, 1, textOf(textLength)));
    return window("BIG", 0, 0, 10, 2, std::move(ls), false);
  };
  WindowRecord manyKeys = window("KEYS", 0, 0, 10, 2, {item(1, "K", "k")}, true);
  manyKeys.lines[0].keys.assign(65536, pc::keyWordForChar('k'));
  WindowRecord longHelp = window("HELP", 0, 0, 10, 2, {textLine(1, 1, "x")}, false);
  longHelp.lines[0].help = "TOOLONGNAME";
  WindowRecord longName = window("NAME", 0, 0, 10, 2, {}, false);
  longName.name = "NINECHARS";
  struct Case {
    const char* what;
    std::vector<WindowRecord> windows;
    const char* error;  // nullptr: written
  } cases[] = {
      {"a text of 255 bytes", {windowOf(1, 255)}, nullptr},
      {"a text of 256 bytes", {windowOf(1, 256)}, "window BIG: a line's text is longer than 255 bytes"},
      {"255 lines", {windowOf(255, 1)}, nullptr},
      {"256 lines", {windowOf(256, 1)}, "window BIG: more than 255 lines"},
      {"65536 keys", {manyKeys}, "window KEYS: an item has more than 65535 keys"},
      {"a help name of 11", {longHelp}, "window HELP: a help window name is longer than 8 characters"},
      {"a name of 9", {longName}, "window NINECHARS: its name is longer than 8 characters"},
      {"a second record beyond 65535", {windowOf(250, 255), windowOf(1, 1)},
       "the records reach beyond the 65535 bytes their offsets can point to"},
  };
  for (const auto& c : cases) {
    std::string error;
    const auto data = winrt::encodeWindowData(c.windows, error);
    EXPECT_EQ(data.has_value(), c.error == nullptr) << c.what;
    if (c.error) {
      EXPECT_EQ(error, c.error) << c.what;
      continue;
    }
    // What is written reads back the same.
    const auto decoded = winrt::decodeWindowData(*data);
    ASSERT_TRUE(decoded) << c.what;
    ASSERT_EQ(decoded->size(), c.windows.size()) << c.what;
    EXPECT_EQ((*decoded)[0].lines.size(), c.windows[0].lines.size()) << c.what;
    EXPECT_EQ((*decoded)[0].lines.back().text, c.windows[0].lines.back().text) << c.what;
  }

  // The largest file the loader takes: 65280 bytes of records, padded to
  // 510 blocks, behind the header. One byte more needs a block more.
  std::vector<WindowRecord> largest = {windowOf(242, 255)};
  largest[0].lines.push_back(textLine(1, 1, textOf(131)));
  std::string error;
  const auto file = winrt::encodeLibraryFile(largest, error);
  ASSERT_TRUE(file) << error;
  EXPECT_EQ(file->size(), 128u + 65280u);
  EXPECT_TRUE(std::holds_alternative<winrt::DecodedFile>(winrt::decodeLibraryFile(*file)));
  largest[0].lines.back().text += 'x';
  EXPECT_FALSE(winrt::encodeLibraryFile(largest, error));
  EXPECT_EQ(error, "the library is larger than a library file can be");
}

// ------------------------------------------------------------ hostile files

// Window-record data with the given bytes patched in, behind a valid header
// without checksum, so that decoding has to walk the records.
std::vector<std::uint8_t> patchedData(const std::function<void(std::vector<std::uint8_t>&)>& patch) {
  auto data = dataBytes(sampleLibrary());
  patch(data);
  return data;
}

void put16(std::vector<std::uint8_t>& d, std::size_t at, std::uint16_t v) {
  d[at] = static_cast<std::uint8_t>(v & 0xFF);
  d[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

TEST(HostileLibraries, AreRefusedWithoutReadingOutsideTheData) {
  const auto plain = dataBytes(sampleLibrary());
  const std::size_t second = plain[8] | plain[9] << 8;  // offset of the second record
  struct Case {
    const char* what;
    std::vector<std::uint8_t> data;
  } cases[] = {
      {"next offset past the data", patchedData([](auto& d) { put16(d, 8, 0xFFF0); })},
      {"a chain that loops", patchedData([&](auto& d) { put16(d, second + 8, static_cast<std::uint16_t>(second)); })},
      {"more lines than the record holds",
       patchedData([](auto& d) {
         d.resize(60);
         put16(d, 8, 0);
       })},
      {"a 16-bit key count larger than the record", patchedData([](auto& d) {
         d[37] = 0xFF;  // the first line record's key count
         put16(d, 38, 0xFFFF);
       })},
      {"a text length past the data", patchedData([](auto& d) {
         put16(d, 8, 0);
         d.resize(37 + 7);  // key count 0, state, row, col, then a length of 200
         d[37] = 0;
         d[41] = 200;
       })},
      {"a line that does not end in 0", patchedData([](auto& d) { d[37 + 5 + 8] = 'X'; })},
      {"a record head cut short", std::vector<std::uint8_t>(20, 0x41)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(winrt::decodeWindowData(c.data).has_value());
    // Through the runtime: its own message, nothing loaded.
    std::vector<std::uint8_t> file(winrt::kHeaderSize, 0);
    std::copy(winrt::kSignatureLibrary.begin(), winrt::kSignatureLibrary.end(), file.begin());
    put16(file, winrt::kDataLengthOffset, static_cast<std::uint16_t>(c.data.size()));
    file.insert(file.end(), c.data.begin(), c.data.end());
    file.resize(std::max<std::size_t>(file.size(), winrt::kMinFileSize), 0);
    Rig rig;
    rig.writeFile("HOSTILE.WIN", file);
    rig.keys({key::kSpace});
    rig.send("~L=HOSTILE/");
    EXPECT_EQ(rig.lastMessage(), "Error Read / Writing File: HOSTILE.WIN");
    EXPECT_EQ(rig.runtime.windowCount(), 0u);
  }
}

TEST(HostileLibraries, DamagedButReadableRecordsAreShownSafely) {
  // Random bytes changed in a library without checksum: whatever decodes is
  // loaded, every window shown and its menu worked; nothing may read or
  // write outside the records or the screen (the sanitizer build checks).
  const auto good = withChecksum(fileBytes(sampleLibrary()), 0);
  std::mt19937 random(1992);
  int loaded = 0;
  for (int round = 0; round < 400; ++round) {
    auto bytes = good;
    for (int k = 0; k < 6; ++k) {
      const std::size_t at = winrt::kHeaderSize + random() % (bytes.size() - winrt::kHeaderSize);
      bytes[at] = static_cast<std::uint8_t>(random());
    }
    Rig rig;
    rig.writeFile("FUZZ.WIN", bytes);
    rig.keys({key::kEsc});  // for a message, if one comes
    rig.send("~L=FUZZ/");
    rig.machine.keyboard.clearBuffer();
    if (rig.runtime.windowCount() == 0) continue;
    ++loaded;
    for (const char* name : {"MENU", "PANEL", "HELPA", "HELPG", "QUIT"}) {
      if (!rig.runtime.findWindow(name)) continue;
      rig.send(std::string("~W=") + name + ",NOESC/");
      rig.keys({key::kDown, key::kEnd, key::kHome, key::kF1, key::kScrollLock, key::kRight, key::kDown,
                key::kScrollLock, key::kSpace, key::kSpace, key::kEnter});
      try {
        for (int guard = 0; guard < 64; ++guard) (void)rig.machine.keyboard.read();
      } catch (const pc::InputEnded&) {
      }
      rig.send("~C=ALL/");
    }
  }
  EXPECT_GT(loaded, 50);
}

// ------------------------------------------------------------ options

TEST(WindowOptions, ChangeTheRecord) {
  struct Case {
    const char* options;
    std::function<void(const WindowRecord&)> check;
    winrt::OptionError error = winrt::OptionError::None;
  } cases[] = {
      {"NOESC", [](const WindowRecord& w) { EXPECT_TRUE(w.flags & winrt::flag::kNoEsc); }},
      {"NOE", [](const WindowRecord& w) { EXPECT_TRUE(w.flags & winrt::flag::kNoEsc); }},
      {"NOESCAPE", [](const WindowRecord& w) { EXPECT_TRUE(w.flags & winrt::flag::kNoEsc); }},
      {"NOESC,ESC", [](const WindowRecord& w) { EXPECT_FALSE(w.flags & winrt::flag::kNoEsc); }},
      {"NOWAIT,PERM,NOHELP,NOMOVE,NOCLEAR",
       [](const WindowRecord& w) { EXPECT_EQ(w.flags, 0x80 | 0x02 | 0x20 | 0x10 | 0x40); }},
      {"NOH,HELP", [](const WindowRecord& w) { EXPECT_EQ(w.flags, 0); }},
      // ROW and COL count from 1; the bottom border stays on row 24 and the
      // right border in column 80.
      {"ROW5", [](const WindowRecord& w) { EXPECT_EQ(w.top, 4); }},
      {"ROW0", [](const WindowRecord& w) { EXPECT_EQ(w.top, 0); }},
      {"ROW22", [](const WindowRecord& w) { EXPECT_EQ(w.top, 23 - 6); }},
      {"COL10", [](const WindowRecord& w) { EXPECT_EQ(w.left, 9); }},
      {"COL75", [](const WindowRecord& w) { EXPECT_EQ(w.left, 80 - 30); }},
      {"BOR3", [](const WindowRecord& w) { EXPECT_EQ(w.border, 3); }},
      {"BOR12", [](const WindowRecord& w) { EXPECT_EQ(w.border, 2); }},  // out of range: ignored
      {"BGR4,FGR14", [](const WindowRecord& w) { EXPECT_EQ(w.attr, 0x4E); }},
      {"FGR16", [](const WindowRecord& w) { EXPECT_EQ(w.attr, 0x1F); }},
      {"BAR2", [](const WindowRecord& w) { EXPECT_EQ(w.barStyle, 2); }},
      {"BAR3", [](const WindowRecord& w) { EXPECT_EQ(w.barStyle, 1); }},
      {"POS3", [](const WindowRecord& w) { EXPECT_EQ(w.currentItem, 4); }},  // third item, fourth line
      {"POS2", [](const WindowRecord& w) { EXPECT_EQ(w.currentItem, 2); }},  // disabled: ignored
      {"POS0", [](const WindowRecord& w) { EXPECT_EQ(w.currentItem, 2); }},
      {"DIS1", [](const WindowRecord& w) { EXPECT_EQ(w.lines[1].state, 1); }},
      {"DIS0", [](const WindowRecord& w) { EXPECT_TRUE(w.lines[4].state && w.lines[1].state && !w.lines[0].state); }},
      {"ENA0", [](const WindowRecord& w) { EXPECT_EQ(w.lines[2].state, 0); }},
      {"ITM1=Hi", [](const WindowRecord& w) { EXPECT_EQ(w.lines[1].text, "Hi   "); }},
      {"ITM1=Omegaxx", [](const WindowRecord& w) { EXPECT_EQ(w.lines[1].text, "Omega"); }},
      {"TXT1=Take", [](const WindowRecord& w) { EXPECT_EQ(w.lines[0].text, "Take    "); }},
      {"RET2", [](const WindowRecord& w) { EXPECT_EQ(w.returnSetting(), 2); }},
      {"RET12", nullptr, winrt::OptionError::OutOfRange},
      {"ROWX", nullptr, winrt::OptionError::Syntax},
      {"XYZ", nullptr, winrt::OptionError::Syntax},
      {"NO", nullptr, winrt::OptionError::Syntax},
      {"ITM1Hi", nullptr, winrt::OptionError::Syntax},
      {"NOWAIT,BGR4,DEF", [](const WindowRecord& w) { EXPECT_EQ(w.flags, 0); EXPECT_EQ(w.attr, 0x1F); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.options);
    WindowRecord w = sampleLibrary()[0];
    const auto result = winrt::applyOptions(w, c.options);
    EXPECT_EQ(result.error, c.error);
    if (c.check) c.check(w);
  }
}

TEST(WindowOptions, AFaultyOptionEndsTheListAndStillShowsTheWindow) {
  WindowRecord w = sampleLibrary()[0];
  const auto result = winrt::applyOptions(w, "NOESC,XYZ,PERM");
  EXPECT_EQ(result.error, winrt::OptionError::Syntax);
  EXPECT_EQ(result.errorAt, 6u);
  EXPECT_EQ(w.flags, winrt::flag::kNoEsc);

  WindowRecord text = sampleLibrary()[1];
  EXPECT_EQ(winrt::applyOptions(text, "RET2").error, winrt::OptionError::OutOfRange);  // not a menu

  struct Case {
    const char* command;
    const char* message;
    std::size_t open;
  } cases[] = {
      {"~W=MENU,NOWAIT,XYZ,PERM/", "Syntax Error In Command -> XYZ,PERM/", 1},
      {"~W=MENU,NOWAIT,RET12/", "Value Out Of Range In Command -> RET12/", 1},
      {"~W=PANEL,NOWAIT,RET2/", "Value Out Of Range In Command -> RET2/", 1},
      {"~W=NOSUCH/", "This Window Is Not In Memory: NOSUCH/", 0},
      {"~W=MENU,SET,NOWAIT/", "", 0},
      {"~C=XX/", "Syntax Error In Command -> XX/", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    Rig rig;
    rig.loadSample();
    rig.keys({key::kSpace});
    rig.send(c.command);
    EXPECT_EQ(rig.lastMessage(), c.message);
    EXPECT_EQ(rig.runtime.openWindows(), c.open);
  }
}

// ------------------------------------------------------------ showing and closing

TEST(Showing, DrawsTheFrameTheLinesAndTheDisabledMark) {
  Rig rig;
  rig.loadSample();
  rig.send("~W=MENU,NOWAIT/");
  // Rows 5-11, columns 11-40: double border, text at column 2 of the window.
  EXPECT_EQ(rig.row(4).substr(10, 30), "\xC9" + std::string(28, '\xCD') + "\xBB");
  EXPECT_EQ(rig.row(5).substr(10, 12), "\xBA Pick one  ");
  EXPECT_EQ(rig.row(7).substr(10, 7), "\xBA\x04" "Beta ");
  EXPECT_EQ(rig.row(10).substr(10, 30), "\xC8" + std::string(28, '\xCD') + "\xBC");
  EXPECT_EQ(rig.machine.display.attrAt(5, 12), 0x1F);
  EXPECT_EQ(rig.runtime.findWindow("MENU")->kind, winrt::kKindMenuShownOnly);
  rig.send("~C=ALL/");
  EXPECT_EQ(rig.runtime.findWindow("MENU")->kind, winrt::kKindMenu);
}

TEST(Showing, RuleLinesMeetTheBorderWithTees) {
  struct Case {
    std::uint8_t border;
    char rule;
    std::uint8_t left, right;
  } cases[] = {
      {1, '\xC4', 0xC3, 0xB4}, {1, '\xCD', 0xC6, 0xB5}, {2, '\xC4', 0xC7, 0xB6}, {2, '\xCD', 0xCC, 0xB9},
      {7, '\xC4', 0xC3, 0xB6}, {8, '\xCD', 0xCC, 0xB9}, {3, '\xC4', 0xDB, 0xDB},  // no tees for style 3
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.border));
    Rig rig;
    auto w = window("RULE", 0, 0, 12, 3, {textLine(1, 1, std::string(10, c.rule))}, false);
    w.border = c.border;
    winrt::drawWindow(rig.machine.display, w);
    EXPECT_EQ(rig.machine.display.charAt(1, 0), c.left);
    EXPECT_EQ(rig.machine.display.charAt(1, 11), c.right);
  }
}

TEST(Showing, CloseRestoresTheScreenAndPermStays) {
  Rig rig;
  rig.loadSample();
  rig.machine.display.poke(6, 15, 'Z', 0x07);
  rig.send("~W=PANEL,NOWAIT/");
  rig.send("~W=MENU,NOWAIT/");
  EXPECT_NE(rig.machine.display.charAt(6, 15), 'Z');
  EXPECT_EQ(rig.runtime.openWindows(), 2u);
  rig.send("~C=LAST/");
  EXPECT_EQ(rig.machine.display.charAt(6, 15), 'Z');
  EXPECT_EQ(rig.runtime.openWindows(), 1u);
  rig.send("~C=ALL/");
  EXPECT_EQ(rig.runtime.openWindows(), 0u);
  EXPECT_EQ(rig.row(16).substr(10, 30), std::string(30, ' '));

  // PERM: drawn, not stacked, not closed.
  rig.send("~W=PANEL,PERM/");
  EXPECT_EQ(rig.runtime.openWindows(), 0u);
  EXPECT_FALSE(rig.runtime.waiting());
  rig.send("~C=ALL/");
  EXPECT_EQ(rig.row(16).substr(12, 9), "Just text");
}

TEST(Showing, AMenuThatDoesNotWaitLeavesTheKeyboardAlone) {
  struct Case {
    const char* what;
    std::function<void(WindowRecord&)> change;
    const char* show;
    std::uint8_t kind;  // while shown
  } cases[] = {
      {"NOWAIT", [](WindowRecord&) {}, "~W=MENU,NOWAIT/", winrt::kKindMenuShownOnly},
      {"current item 0", [](WindowRecord& w) { w.currentItem = 0; }, "~W=MENU/", winrt::kKindMenu},
      {"every item disabled", [](WindowRecord& w) { for (auto& l : w.lines) l.state = 1; }, "~W=MENU/",
       winrt::kKindMenuAllDisabled},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Rig rig;
    auto lib = sampleLibrary();
    c.change(lib[0]);
    rig.load(lib);
    rig.send(c.show);
    EXPECT_FALSE(rig.runtime.waiting());
    EXPECT_EQ(rig.runtime.openWindows(), 1u);
    EXPECT_EQ(rig.runtime.findWindow("MENU")->kind, c.kind);
    rig.keys({pc::keyWordForChar('x')});
    EXPECT_EQ(rig.machine.keyboard.read(), pc::keyWordForChar('x'));
    rig.send("~C=ALL/");
    EXPECT_EQ(rig.runtime.findWindow("MENU")->kind, winrt::kKindMenu);
  }
}

TEST(Showing, AWindowWithoutItemsWaitsForEnterAndSwallowsIt) {
  Rig rig;
  rig.loadSample();
  rig.send("~W=PANEL/");
  EXPECT_TRUE(rig.runtime.waiting());
  rig.keys({pc::keyWordForChar('q'), key::kEnter, pc::keyWordForChar('x')});
  EXPECT_EQ(rig.machine.keyboard.read(), pc::keyWordForChar('x'));
  EXPECT_EQ(rig.runtime.openWindows(), 0u);
}

// ------------------------------------------------------------ operating a menu

TEST(MenuKeys, MoveTheBarAndChoose) {
  struct Case {
    const char* what;
    std::vector<KeyWord> keys;
    std::string word;
  } cases[] = {
      {"Enter takes the current item", {key::kEnter}, "a"},
      {"Up on the first item stays", {key::kUp, key::kEnter}, "a"},
      {"Down skips the disabled item", {key::kDown, key::kEnter}, "gam"},
      {"no wrap at the last item", {key::kDown, key::kDown, key::kDown, key::kEnter}, "nine"},
      {"End", {key::kEnd, key::kEnter}, "nine"},
      {"PgDn", {key::kPgDn, key::kEnter}, "nine"},
      {"Ctrl-End", {key::kCtrlEnd, key::kEnter}, "nine"},
      {"Ctrl-PgDn", {key::kCtrlPgDn, key::kEnter}, "nine"},
      {"Home", {key::kEnd, key::kHome, key::kEnter}, "a"},
      {"PgUp", {key::kEnd, key::kPgUp, key::kEnter}, "a"},
      {"Ctrl-Home", {key::kEnd, key::kCtrlHome, key::kEnter}, "a"},
      {"Ctrl-PgUp", {key::kEnd, key::kCtrlPgUp, key::kEnter}, "a"},
      {"Up skips the disabled item", {key::kEnd, key::kUp, key::kUp, key::kEnter}, "a"},
      {"hot key, lower case", {pc::keyWordForChar('g')}, "gam"},
      {"hot key, capital", {pc::keyWordForChar('G')}, "gam"},
      {"hot key digit", {pc::keyWordForChar('9')}, "nine"},
      {"a disabled item's hot key is ignored", {pc::keyWordForChar('b'), key::kEnter}, "a"},
      {"keys of no item are ignored", {pc::keyWordForChar('z'), key::kTab, key::kLeft, key::kEsc, key::kEnter}, "a"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Rig rig;
    rig.loadSample();
    rig.send("~W=MENU,NOESC/");
    ASSERT_TRUE(rig.runtime.waiting());
    for (auto k : c.keys) rig.machine.keyboard.push(k);
    EXPECT_EQ(rig.readWord(), c.word);
    EXPECT_EQ(rig.runtime.openWindows(), 0u);
    EXPECT_FALSE(rig.runtime.waiting());
  }
}

TEST(MenuKeys, TheBarIsDrawnInExchangedColours) {
  Rig rig;
  rig.loadSample();
  rig.send("~W=MENU,NOESC/");
  // Bar style 1: the whole inner width of the item's row, 1Fh becomes F1h
  // without the blink bit.
  EXPECT_EQ(rig.machine.display.attrAt(6, 11), 0x71);
  EXPECT_EQ(rig.machine.display.attrAt(6, 38), 0x71);
  EXPECT_EQ(rig.machine.display.attrAt(6, 39), 0x1F);  // the border
  rig.keys({key::kDown});
  rig.process();
  EXPECT_EQ(rig.machine.display.attrAt(6, 11), 0x1F);
  EXPECT_EQ(rig.machine.display.attrAt(8, 11), 0x71);
  EXPECT_EQ(rig.runtime.findWindow("MENU")->currentItem, 4);  // remembered for the next showing
}

TEST(MenuKeys, EscClosesOnlyWithoutNoEscAndHandsBackItsKeystroke) {
  {
    Rig rig;
    rig.loadSample();
    rig.send("~W=MENU/");
    rig.keys({key::kEsc, pc::keyWordForChar('x')});
    EXPECT_EQ(rig.machine.keyboard.read(), pc::keyWordForChar('x'));  // closed, nothing chosen
    EXPECT_EQ(rig.runtime.openWindows(), 0u);
  }
  {
    Rig rig;
    auto lib = sampleLibrary();
    lib[0].escKey = key::kF1;
    rig.load(lib);
    rig.send("~W=MENU,NOESC/");
    rig.keys({key::kEsc});
    EXPECT_EQ(rig.machine.keyboard.read(), key::kF1);  // queued; the menu stays
    EXPECT_TRUE(rig.runtime.waiting());
  }
}

TEST(ReturnSettings, BuildTheKeystrokes) {
  struct Case {
    int setting;
    std::vector<KeyWord> keys;
  } cases[] = {
      {0, {pc::keyWordForChar('q'), key::kEnter}},  // the item's own key words
      {1, {0x1051, 0x1675, 0x1769, 0x1474}},
      {2, {0x1051, 0x1675, 0x1769, 0x1474, 0x1C0D}},
      {3, {0x1051, 0x1675, 0x1769, 0x1474, key::kEsc}},
      {4, {0x1051, 0x1675, 0x1769, 0x1474, key::kUp}},
      {5, {0x1051, 0x1675, 0x1769, 0x1474, key::kDown}},
      {6, {0x1051, 0x1675, 0x1769, 0x1474, key::kLeft}},
      {7, {0x1051, 0x1675, 0x1769, 0x1474, key::kRight}},
      {8, {0x1051, 0x1675, 0x1769, 0x1474, key::kTab}},
      {9, {0x1051, 0x1675, 0x1769, 0x1474, key::kPgDn}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.setting);
    Rig rig;
    rig.loadSample();
    rig.send("~W=QUIT,RET" + std::to_string(c.setting) + "/");
    rig.keys({key::kEnter});
    std::vector<KeyWord> got;
    got.push_back(rig.machine.keyboard.read());
    while (rig.runtime.queuedKeys() > 0) got.push_back(rig.machine.keyboard.read());
    EXPECT_EQ(got, c.keys);
  }
}

TEST(ReturnSettings, QueuedKeysComeBeforeTypedOnesAndDisableDropsThem) {
  Rig rig;
  rig.loadSample();
  rig.send("~W=QUIT/");
  rig.keys({key::kEnter, pc::keyWordForChar('z')});
  EXPECT_EQ(rig.machine.keyboard.peek(), pc::keyWordForChar('q'));
  EXPECT_EQ(rig.machine.keyboard.read(), pc::keyWordForChar('q'));
  rig.send("~D=ALL/");
  EXPECT_EQ(rig.runtime.queuedKeys(), 0u);
  EXPECT_EQ(rig.machine.keyboard.read(), pc::keyWordForChar('z'));
}

TEST(MenuKeys, NoCloseLeavesTheMenuWithItsBar) {
  Rig rig;
  rig.loadSample();
  rig.send("~W=MENU,NOC/");
  rig.keys({key::kDown, key::kEnter});
  EXPECT_EQ(rig.readWord(), "gam");
  EXPECT_FALSE(rig.runtime.waiting());
  EXPECT_GE(rig.runtime.openWindows(), 1u);
  EXPECT_EQ(rig.machine.display.attrAt(8, 11), 0x71);
}

TEST(MenuKeys, HelpWindowsFollowTheBarAndF1) {
  Rig rig;
  rig.loadSample();
  rig.send("~W=MENU,HELP,NOESC/");
  EXPECT_EQ(rig.runtime.openWindows(), 2u);
  EXPECT_EQ(rig.row(5).substr(46, 11), "About alpha");
  rig.keys({key::kDown});
  rig.process();
  EXPECT_EQ(rig.row(5).substr(46, 11), "About gamma");
  rig.keys({key::kF1});
  rig.process();
  EXPECT_EQ(rig.runtime.openWindows(), 1u);  // help display off
  EXPECT_EQ(rig.row(5).substr(46, 11), std::string(11, ' '));
  rig.keys({key::kF1, key::kDown});
  rig.process();
  EXPECT_EQ(rig.runtime.openWindows(), 1u);  // "9 Nine" names no help window
  rig.keys({key::kUp, key::kEnter});
  EXPECT_EQ(rig.readWord(), "gam");
  EXPECT_EQ(rig.runtime.openWindows(), 0u);
  EXPECT_EQ(rig.row(5).substr(46, 11), std::string(11, ' '));
}

TEST(MenuKeys, SpaceHidesAndScrollLockMoves) {
  Rig rig;
  rig.loadSample();
  rig.send("~W=MENU,NOESC/");
  rig.keys({key::kSpace, key::kDown, key::kEnter});
  rig.process();
  EXPECT_EQ(rig.row(4).substr(10, 30), std::string(30, ' '));  // hidden
  EXPECT_NE(rig.row(24).find("Press SPACE BAR To Re-Display Window"), std::string::npos);
  EXPECT_EQ(rig.runtime.barLine(), 1u);  // keys other than Space were ignored

  rig.keys({key::kSpace, key::kScrollLock, key::kRight, key::kDown, key::kDown});
  rig.process();
  EXPECT_EQ(rig.row(24).find("Press SPACE"), std::string::npos);
  EXPECT_NE(rig.row(24).find("Use Keypad to Move Window. Press [Scroll-Lock] for Selection Mode."), std::string::npos);
  const WindowRecord* w = rig.runtime.findWindow("MENU");
  EXPECT_EQ(w->top, 6);
  EXPECT_EQ(w->left, 11);
  EXPECT_EQ(w->border, winrt::kMovingBorder);
  EXPECT_EQ(rig.machine.display.charAt(6, 11), 0xDA);  // the light frame
  EXPECT_EQ(rig.row(4).substr(10, 30), std::string(30, ' '));  // the old place is restored

  rig.keys({key::kScrollLock, key::kEnter});
  EXPECT_EQ(rig.readWord(), "a");
  EXPECT_EQ(w->border, 2);
  EXPECT_EQ(rig.row(24), std::string(80, ' '));

  // NOMOVE: Space and Scroll Lock do nothing.
  rig.send("~W=MENU,NOMOVE/");
  rig.keys({key::kSpace, key::kScrollLock, key::kRight, key::kEnter});
  EXPECT_EQ(rig.readWord(), "a");
  EXPECT_EQ(w->left, 11);
}

TEST(Messages, FrameRowsTwelveToFourteenAndRestoreThem) {
  Rig rig;
  rig.machine.display.poke(12, 40, 'Z', 0x07);
  struct Peek final : pc::Host {
    explicit Peek(Rig& r) : rig(r) {}
    void waitForKey(pc::Keyboard& kb) override {
      rows = {rig.row(11), rig.row(12), rig.row(13)};
      attr = rig.machine.display.attrAt(12, 0);
      kb.push(key::kSpace);
    }
    void idle(pc::Keyboard&) override {}
    void pause(int) override {}
    Rig& rig;
    std::vector<std::string> rows;
    std::uint8_t attr = 0;
  } host(rig);
  rig.machine.setHost(&host);
  rig.send("~W=NOSUCH/");
  rig.machine.setHost(nullptr);
  ASSERT_EQ(host.rows.size(), 3u);
  EXPECT_EQ(host.rows[0], "\xDA" + std::string(78, '\xC4') + "\xBF");
  // The message centred, the argument after it.
  const std::string text = "This Window Is Not In Memory:";
  EXPECT_EQ(host.rows[1].substr((80 - text.size()) / 2, text.size() + 8), text + " NOSUCH/");
  EXPECT_EQ(host.rows[2].substr(33, 13), "Press Any Key");
  EXPECT_EQ(host.attr, winrt::message::kAttr);
  EXPECT_EQ(rig.machine.display.charAt(12, 40), 'Z');
}

// ------------------------------------------------------------ the screen library

TEST(ScreenLibrary, CompilesAndDumpsBackToTheSameRecords) {
  const auto source = winrt::compileSource(readText(fs::path(DESIGNER_SOURCE_DIR) / "screens" / "kestrelw.txt"));
  for (const auto& e : source.errors) ADD_FAILURE() << "line " << e.line << ": " << e.message;
  const auto bytes = fileBytes(source.windows);
  EXPECT_EQ(bytes.size() % 128, 0u);
  EXPECT_LT(bytes.size() - 128, 15u * 1024);  // fits the runtime's default library memory
  const auto decoded = winrt::decodeLibraryFile(bytes);
  ASSERT_TRUE(std::holds_alternative<winrt::DecodedFile>(decoded));
  const auto again = winrt::compileSource(winrt::dumpSource(std::get<winrt::DecodedFile>(decoded).windows));
  ASSERT_TRUE(again.errors.empty());
  EXPECT_EQ(fileBytes(again.windows), bytes);
}

TEST(ScreenLibrary, EveryMenuHandsBackItsWordsWithEnter) {
  const auto source = winrt::compileSource(readText(fs::path(DESIGNER_SOURCE_DIR) / "screens" / "kestrelw.txt"));
  ASSERT_TRUE(source.errors.empty());
  const std::pair<std::string, std::set<std::string>> menus[] = {
      {"RFMAINW", {"m", "r", "d", "noise", "q"}},
      {"GET_S_P", {"n", "y"}},
      {"GMAG_LOW", {"g", "s"}},
      {"ENDMENU", {"a", "b", "c", "d", "lines", "resp", "e", "f", "g"}},
      {"RESPVAL", {"exact", "e12", "e24", "circuits", "lines"}},
      {"NOISEEND", {"a", "b", "d", "lines", "resp", "f", "g"}},
      {"OUT_PRNT", {"y", "n"}},
      {"MATCHEND", {"r", "e", "q", "lines"}},
      {"LINEMED", {"ideal", "fr4thick", "fr4thin", "ro4003", "alumina", "ro4350", "typed"}},
      {"LINEEND", {"path", "lineprint", "medium", "linez0", "linedone"}},
      {"DATAMENU",
       {"c", "g", "gg", "k", "con", "add", "e", "pconvert", "l", "s", "ts", "tsave", "plot", "circle", "stab", "t"}},
      {"CREATE", {"d", "r"}},
      {"EDITDAT", {"m", "a", "r", "d"}},
      {"LIST", {"s", "p", "csv"}},
      {"CHOOSE_F", {"y", "n", "f"}},
      {"PARTMENU", {"base_r", "series_r", "shunt_r", "emitter_r", "feedback", "return"}},
      {"CONVMENU", {"StoY", "YtoS", "StoZ", "ZtoS", "StoABCD", "ABCDtoS", "return"}},
  };
  auto find = [&](std::string_view name) -> const WindowRecord* {
    for (const auto& w : source.windows)
      if (w.name == winrt::paddedName(name)) return &w;
    return nullptr;
  };
  for (const auto& [name, words] : menus) {
    SCOPED_TRACE(name);
    const WindowRecord* w = find(name);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isMenu());
    EXPECT_EQ(w->returnSetting(), 0);
    std::set<std::string> got;
    std::set<std::uint8_t> hotKeys;
    for (const auto& l : w->lines) {
      if (!l.isItem()) continue;
      ASSERT_EQ(l.keys.back(), key::kEnter);
      std::string word;
      for (std::size_t i = 0; i + 1 < l.keys.size(); ++i) word += static_cast<char>(pc::charOf(l.keys[i]));
      got.insert(word);
      const auto hot = winrt::hotKeyOf(l.text);
      EXPECT_NE(hot, 0) << l.text;
      EXPECT_TRUE(hotKeys.insert(hot).second) << "hot key shared: " << l.text;
    }
    EXPECT_EQ(got, words);
  }
  for (const char* name : {"TITLE", "INTRORF", "SIGNOFF", "MATCHTLE", "DATTITLE"}) {
    ASSERT_NE(find(name), nullptr) << name;
    EXPECT_FALSE(find(name)->isMenu()) << name;
  }
  // Every main-menu item explains itself in a help window.
  for (const auto& l : find("RFMAINW")->lines)
    if (l.isItem()) {
      EXPECT_NE(find(l.help), nullptr) << l.text;
    }
}

TEST(ScreenLibrary, SourceErrorsNameTheirLine) {
  const std::pair<std::string, std::string> cases[] = {
      {"window lower\nend\n", "line 1: expected: window NAME [menu], NAME up to 8 capitals, digits or _"},
      {"window A\n  size 10 3\n  at 23 1\nend\n", "line 1: window A reaches below row 24"},
      {"window A\n  size 10 3\n  text 1 5 \"too long\"\nend\n", "line 1: a line of A runs into its right border"},
      {"window A menu\n  size 20 3\n  item 1 2 \"X\"\nend\n", "line 3: an item needs keys"},
      {"window A menu\n  size 20 3\n  item 1 2 \"X\" keys \"{NOPE}\"\nend\n", "line 3: unknown key {NOPE}"},
      {"window A\n  size 20 3\n  text 1 1 \"x\" help B\nend\n", "line 3: help window B is not in the library"},
      {"window A\n  size 20 3\n  colour pink on blue\nend\n", "line 3: unknown colour"},
      {"window A\n  size 20 3\n", "line 1: window A has no 'end'"},
  };
  for (const auto& [source, error] : cases) {
    SCOPED_TRACE(source);
    const auto r = winrt::compileSource(source);
    ASSERT_FALSE(r.errors.empty());
    EXPECT_EQ("line " + std::to_string(r.errors[0].line) + ": " + r.errors[0].message, error);
  }
}

}  // namespace
