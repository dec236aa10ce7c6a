// Number formats, print positions, prompted input and the other console rules.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <vector>

#include "console/exact_decimal.h"
#include "console/format.h"
#include "console/text_fields.h"
#include "test_support.h"

using console::formatUsing;
using console::freeFormat;
using core::Single;
using testing_support::TestPc;

namespace {

Single bits(std::uint32_t b) { return Single(std::bit_cast<float>(b)); }

TEST(ExactDecimal, EveryDigitOfTheValueAsHeld) {
  // The expansions worked out as m * 2^e in exact decimal arithmetic.
  struct Case {
    Single value;
    const char* digits;
    int firstExponent;
  } cases[] = {
      {1, "1", 0},
      {-0.5f, "5", -1},  // the sign is not the expansion's
      {0.1f, "100000001490116119384765625", -1},  // 13421773 * 2^-27
      {1.1f, "110000002384185791015625", 0},
      {16777216, "16777216", 7},  // 2^24, the first integer past m
      {bits(0x7F7FFFFF), "34028234663852885981170418348451692544", 38},  // the largest single
      {bits(0x00800000),  // the smallest normal, 2^-126
       "11754943508222875079687365372222456778186655567720875215087517062784172594547271728515625", -38},
      {bits(0x007FFFFF),  // the largest subnormal: 112 digits, the most any single has
       "1175494210692441075487029444849287348827052428745893333857174530571588870475618904265502351336181163787841796875",
       -38},
      {bits(0x00000001),  // the smallest single, 2^-149
       "140129846432481707092372958328991613128026194187651577175706828388979108268586060148663818836212158203125",
       -45},
  };
  for (const auto& c : cases) {
    const console::ExactDecimal d = console::exactDecimal(c.value.value());
    EXPECT_EQ(d.digits, c.digits) << c.value;
    EXPECT_EQ(d.firstExponent, c.firstExponent) << c.value;
  }
}

// The same expansion as the C library prints it with more digits than any
// single has, trailing zeros taken off.
console::ExactDecimal printedExpansion(float v) {
  char buf[200];
  std::snprintf(buf, sizeof buf, "%.120e", static_cast<double>(v));
  console::ExactDecimal d;
  const char* p = buf;
  for (; *p != 'e'; ++p)
    if (*p >= '0' && *p <= '9') d.digits += *p;
  d.firstExponent = std::atoi(p + 1);
  while (d.digits.back() == '0') d.digits.pop_back();
  return d;
}

TEST(ExactDecimal, AgreesWithTheCLibraryAtEveryExponent) {
  // Every exponent field, subnormals included, with the extreme and the
  // patterned fractions and a fixed pseudo-random sample of the others.
  std::vector<std::uint32_t> fractions = {1, 2, 3, 0x7FFFFF, 0x7FFFFE, 0x400000, 0x400001, 0x555555, 0x2AAAAA};
  std::uint32_t seed = 12345;
  while (fractions.size() < 128) {
    seed = seed * 1664525u + 1013904223u;
    fractions.push_back(seed >> 9);
  }
  for (std::uint32_t exponent = 0; exponent < 255; ++exponent) {
    for (std::uint32_t fraction : fractions) {
      const float v = std::bit_cast<float>(exponent << 23 | fraction);
      const console::ExactDecimal ours = console::exactDecimal(v), printed = printedExpansion(v);
      ASSERT_EQ(ours.digits, printed.digits) << std::hex << (exponent << 23 | fraction);
      ASSERT_EQ(ours.firstExponent, printed.firstExponent) << std::hex << (exponent << 23 | fraction);
    }
  }
}

TEST(FreeFormat, SevenDigitsAreTheExactValueRoundedHalfUp) {
  // The C library's exact digits, rounded half up to seven here, beside
  // sevenDigits: at every exponent field, and at the ties a single can
  // hold. It works them out for every single from about 1e-20 up to 2^127.
  auto expected = [](float v) {
    console::ExactDecimal d = printedExpansion(v);
    if (d.digits.size() <= 7) return console::ExactDecimal{d.digits + std::string(7 - d.digits.size(), '0'),
                                                           d.firstExponent};
    const bool up = d.digits[7] >= '5';
    d.digits.resize(7);
    if (up) {
      int i = 6;
      while (i >= 0 && d.digits[static_cast<std::size_t>(i)] == '9') d.digits[static_cast<std::size_t>(i--)] = '0';
      if (i < 0) {
        d.digits = "1000000";
        ++d.firstExponent;
      } else {
        ++d.digits[static_cast<std::size_t>(i)];
      }
    }
    return d;
  };
  std::vector<float> values = {1234567.5f, 0.5f, 9999999.5f, 999999.5f, 1e-6f, 1e7f, 9999999.f, 1000000.f,
                               0.1f, 0.3f, 2.5e-6f, 8.5f, 9.9999995f, 1e-7f, 3.4e38f, 1.4e-45f};
  std::uint32_t seed = 777;
  for (std::uint32_t exponent = 1; exponent < 255; ++exponent) {
    for (int k = 0; k < 400; ++k) {
      seed = seed * 1664525u + 1013904223u;
      values.push_back(std::bit_cast<float>(exponent << 23 | seed >> 9));
    }
  }
  for (const float v : values) {
    for (const float signed_ : {v, -v}) {
      const auto got = console::sevenDigits(signed_);
      if (std::fabs(signed_) >= 1e-19f && std::fabs(signed_) < 0x1p127f) {
        ASSERT_TRUE(got.has_value()) << signed_;
      }
      if (!got) continue;
      const console::ExactDecimal want = expected(signed_);
      ASSERT_EQ(got->digits, want.digits) << signed_;
      ASSERT_EQ(got->firstExponent, want.firstExponent) << signed_;
    }
  }
}

TEST(FreeFormat, SevenDigitsRoundedHalfUpFromTheExactValue) {
  struct Case {
    Single value;
    const char* text;
  } cases[] = {
      {0, " 0"},
      {50, " 50"},
      {-2.5f, "-2.5"},
      {0.55f, " .55"},
      {-0.25f, "-.25"},
      {Single(1) / Single(3), " .3333333"},
      {3.1415925f, " 3.141593"},
      {100, " 100"},  // fixed form with e > 0: the digits, then e zeros
      {0.1f, " .1"},
      {-0.001f, "-.001"},
      {1234567, " 1234567"},  // n + e = 7: still fixed
      {1234568.5f, " 1234569"},  // an exact tie rounds up, not to even
      {12345678, " 1.234568E+07"},  // n + e = 8: exponent form
      {10000000, " 1E+07"},
      {1e7f, " 1E+07"},
      {0.0000001f, " .0000001"},  // e = -7: still fixed
      {0.00000015f, " 1.5E-07"},  // e = -8: exponent form
      {0.01234567f, " 1.234567E-02"},
      {9999999.0f, " 9999999"},
      {99999992.0f, " 9.999999E+07"},
      {bits(0x00000001), " 1.401298E-45"},  // the smallest single
      {bits(0x7F7FFFFF), " 3.402823E+38"},
  };
  for (const auto& c : cases) EXPECT_EQ(freeFormat(c.value), c.text) << c.value;
  // In running text the same digits stand without the sign position's blank.
  for (const auto& c : cases) {
    EXPECT_EQ(console::plainNumber(c.value), std::string_view(c.text).substr(c.text[0] == ' ' ? 1 : 0)) << c.value;
  }
}

TEST(FreeFormat, AValueIsChosenByTypingWhatALibraryShowed) {
  // 1234567891 Hz is the single 1234.5679 MHz, listed as 1234.568: typing
  // the listed text, or the value itself, chooses it; other digits do not.
  const Single listed(static_cast<float>(1234567891.0 / 1e6));
  ASSERT_EQ(freeFormat(listed), " 1234.568");
  ASSERT_NE(listed, Single(1234.568f));
  const Single bigger = bits(0x749DC5AF);  // shows as 1E+32, is not the single nearest 1E+32
  ASSERT_EQ(freeFormat(bigger), " 1E+32");
  ASSERT_NE(bigger, Single(1e32f));
  const struct {
    Single typed, listed;
    bool matches;
  } cases[] = {
      {1234.568f, listed, true},         {listed, listed, true},  {1234.567f, listed, false},
      {1234.5681f, listed, false},       {1e32f, bigger, true},   {100, 100, true},
      {100.0001f, 100, false},           {0.5f, 0.5f, true},
      {0.3333333f, Single(1) / Single(3), true},   {Single(1) / Single(3), 0.3333333f, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(console::typedMatchesShown(c.typed, c.listed), c.matches) << c.typed << " for " << c.listed;
}

TEST(FormatUsing, TheSixTemplates) {
  const char* const templates[] = {"#####.#", "#####.##", "######.###", "#######.##", "##.##^^^^", "##.#^^^^"};
  struct Row {
    Single value;
    const char* fields[6];
  } rows[] = {
      {12.34f, {"   12.3", "   12.34", "    12.340", "     12.34", " 1.23E+01", " 1.2E+01"}},
      {-12.34f, {"  -12.3", "  -12.34", "   -12.340", "    -12.34", "-1.23E+01", "-1.2E+01"}},
      {0.5f, {"    0.5", "    0.50", "     0.500", "      0.50", " 5.00E-01", " 5.0E-01"}},
      {0.06f, {"    0.1", "    0.06", "     0.060", "      0.06", " 6.00E-02", " 6.0E-02"}},
      {0, {"    0.0", "    0.00", "     0.000", "      0.00", " 0.00E+00", " 0.0E+00"}},
      {2400.5f, {" 2400.5", " 2400.50", "  2400.500", "   2400.50", " 2.40E+03", " 2.4E+03"}},
      {99999.96f, {"%100000.0", "99999.96", " 99999.961", "  99999.96", " 1.00E+05", " 1.0E+05"}},
  };
  for (const auto& r : rows)
    for (int t = 0; t < 6; ++t) EXPECT_EQ(formatUsing(templates[t], r.value), r.fields[t]) << templates[t] << " " << r.value;
}

TEST(FormatUsing, RoundingOverflowAndSign) {
  struct Case {
    const char* tmpl;
    Single value;
    const char* text;
  } cases[] = {
      {"#####.#", 2.25f, "    2.3"},          // exact tie: half up
      {"#####.##", 0.125f, "    0.13"},
      {"##.#^^^^", 1.25f, " 1.3E+00"},
      {"######.###", 123456.7f, "123456.703"},  // digits of the value as held
      {"#####.#", 123456.7f, "%123456.7"},      // 1 position too many: fixed after "%"
      {"#####.#", 1234567890.0f, "% 1234.6E+06"},  // 5 or more too many: exponent form
      {"#####.#", 0.04f, "    0.0"},
      {"##.##^^^^", -0.5f, "-5.00E-01"},
      {"#####.##", -9999.5f, "-9999.50"},         // the sign takes a position
      {"#####.##", -99999.5f, "%-99999.50"},
      {"#.##", -0.5f, "-.50"},                     // no room left for the 0
      {"##.##^^^^", 9.999f, " 1.00E+01"},          // the carry moves the exponent
  };
  for (const auto& c : cases) EXPECT_EQ(formatUsing(c.tmpl, c.value), c.text) << c.tmpl << " " << c.value;
}

TEST(TextToNumber, ReadsAsMuchAsIsANumber) {
  struct Case {
    const char* text;
    float value;
  } cases[] = {
      {"  12.5", 12.5f}, {"1 2", 12}, {"-3e2", -300}, {"2.5D-1", 0.25f}, {"1.5abc", 1.5f}, {"abc", 0},
      {"", 0},          {"\t\n7", 7}, {".5", 0.5f},  {"-", 0},          {"1e", 1},
  };
  for (const auto& c : cases) EXPECT_EQ(console::textToNumber(c.text).value(), c.value) << c.text;
  EXPECT_THROW(console::textToNumber("1E39"), core::RuntimeFailure);
}

TEST(PrintPosition, ZonesFittingAndWrap) {
  TestPc pc;
  auto& out = pc.con.screen();
  // A zone move from columns 43-56 goes to 57; from 57 on it starts a new line.
  out.put("x");
  out.zone();
  EXPECT_EQ(out.position(), 15);
  out.column(43);
  out.zone();
  EXPECT_EQ(out.position(), 57);
  out.zone();
  EXPECT_EQ(out.position(), 1);
  EXPECT_EQ(pc.machine.display.cursorRow(), 1);
  // An item that does not fit in the rest of the line starts a new one.
  out.column(75);
  out.number(Single(123456));  // " 123456 " is 8 wide
  EXPECT_EQ(pc.row(3), " 123456");
  // Column() past the position starts a new line first.
  out.column(5);
  out.put("ab");
  out.column(3);
  EXPECT_EQ(pc.machine.display.cursorRow(), 4);
  EXPECT_EQ(out.position(), 3);
  // Exactly 80 characters and a line end make one line, not two.
  pc.con.cls();
  out.line(std::string(80, '*'));
  EXPECT_EQ(pc.machine.display.cursorRow(), 1);
}

// Messages broken between words: each line within the width, the spaces
// between the words of a line as written, a continuation opened by the
// indent, a last word not left alone on its line; only a word longer than a
// whole line is cut.
TEST(WrapWords, BetweenWordsWithinTheWidth) {
  const std::string a70(70, 'a'), b20(20, 'b'), c90(90, 'c');
  const struct {
    const char* name;
    std::string text, indent;
    std::size_t width;
    std::vector<std::string> lines;
  } cases[] = {
      {"fits", "Illegal function call", "", 80, {"Illegal function call"}},
      {"exactly the width", std::string(80, 'x'), "", 80, {std::string(80, 'x')}},
      {"at the last space that fits", a70 + " of 1 or more", "", 80, {a70 + " of 1", "or more"}},
      {"inner spaces kept", "Fmin=  1  dB    Gopt= .5 at  90  deg", "", 20, {"Fmin=  1  dB", "Gopt= .5 at  90  deg"}},
      {"continuation indented", a70 + " in this folder.", "  ", 80, {a70 + " in", "  this folder."}},
      {"the last word not alone", "There is no file " + std::string(52, 'n') + " in this folder.", "", 80,
       {"There is no file " + std::string(52, 'n') + " in", "this folder."}},
      {"the last word alone where the line above has one word", a70 + " " + b20, "", 80, {a70, b20}},
      {"opening blanks kept", "  " + a70 + " " + b20, "  ", 80, {"  " + a70, "  " + b20}},
      {"a word longer than a line is cut", "- " + c90 + " end", "  ", 80,
       {"-", "  " + std::string(78, 'c'), "  " + std::string(12, 'c') + " end"}},
      {"blanks at a break are dropped", a70 + "     " + b20, "", 80, {a70, b20}},
      {"nothing", "", "", 80, {""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto lines = console::wrapWords(c.text, c.width, c.indent);
    EXPECT_EQ(lines, c.lines);
    for (const auto& l : lines) EXPECT_LE(l.size(), c.width) << l;
  }
}

// On the screen and the printer alike: what fits prints as line() prints
// it, numbers in PRINT's free form; what does not is broken between words.
TEST(WrapWords, PrintedPiecesAsPrintWouldPrintThem) {
  TestPc pc;
  auto& out = pc.con.screen();
  out.wrappedLine("Noise parameters from the data set, interpolated between ", Single(2000), " and ", Single(4000),
                  " MHz:");
  EXPECT_EQ(pc.row(1), "Noise parameters from the data set, interpolated between  2000  and  4000  MHz:");
  out.wrappedLine("Noise parameters from the data set, interpolated between ", Single(75500), " and ",
                  Single(76000), " MHz:");
  EXPECT_EQ(pc.row(2), "Noise parameters from the data set, interpolated between  75500  and");
  EXPECT_EQ(pc.row(3), "76000  MHz:");
  EXPECT_EQ(out.wrapped(std::string(75, 'a') + " of 1 or more", "  "), 2);
  EXPECT_EQ(pc.row(4), std::string(75, 'a') + " of 1");
  EXPECT_EQ(pc.row(5), "  or more");
  EXPECT_EQ(out.position(), 1);
}

TEST(PrintPosition, RowsOneToTwentyFourScroll) {
  TestPc pc;
  for (int i = 1; i <= 30; ++i) pc.con.screen().line("line", Single(i));
  EXPECT_EQ(pc.row(1), "line 8");
  EXPECT_EQ(pc.row(24), "");
  EXPECT_EQ(pc.row(23), "line 30");
  pc.con.locate(25, 1);
  pc.con.screen().put("bottom");
  EXPECT_EQ(pc.row(25), "bottom");
  EXPECT_THROW(pc.con.locate(26, 1), core::RuntimeFailure);
  EXPECT_THROW(pc.con.locate(1, 81), core::RuntimeFailure);
}

TEST(PromptedInput, SplitsCheckAndRedo) {
  struct Case {
    const char* typed;  // lines typed until one is accepted
    int count;
    std::vector<float> values;
    int redos;
  } cases[] = {
      {"0.5,-30", 2, {0.5f, -30}, 0},
      {"0.5 , -30", 2, {0.5f, -30}, 0},
      {",5", 2, {0, 5}, 0},
      {"", 1, {0}, 0},                    // Enter alone gives 0
      {"1\n1,2", 2, {1, 2}, 1},           // too few fields
      {"1,2,3\n4,5", 2, {4, 5}, 1},       // too many
      {"abc\n7", 1, {7}, 1},
      {"1.5x\n2", 1, {2}, 1},
      {"1 2", 1, {12}, 0},                // blanks inside a number are ignored
  };
  for (const auto& c : cases) {
    TestPc pc;
    std::string typed = c.typed;
    for (std::size_t start = 0;;) {
      const auto nl = typed.find('\n', start);
      pc.type(typed.substr(start, nl == std::string::npos ? std::string::npos : nl - start));
      if (nl == std::string::npos) break;
      start = nl + 1;
    }
    const auto values = pc.con.inputNumbers("Q", c.count);
    ASSERT_EQ(values.size(), c.values.size()) << c.typed;
    for (std::size_t i = 0; i < values.size(); ++i) EXPECT_EQ(values[i].value(), c.values[i]) << c.typed;
    int redos = 0;
    for (const auto& l : pc.screen()) redos += l == "Redo from start";
    EXPECT_EQ(redos, c.redos) << c.typed;
  }
}

TEST(PromptedInput, OverflowAndText) {
  TestPc pc;
  pc.type("1E40");
  pc.type("2");
  EXPECT_EQ(pc.con.inputNumber("N").value(), 2.0f);
  EXPECT_EQ(pc.row(1), "N? 1E40");
  EXPECT_EQ(pc.row(2), "Overflow");
  EXPECT_EQ(pc.row(3), "Redo from start");
  EXPECT_EQ(pc.row(4), "N? 2");

  TestPc t;
  t.type("  \"a, b\" ");
  EXPECT_EQ(t.con.inputText("OK (y/n) "), "a, b");
  EXPECT_EQ(t.row(1), "OK (y/n) ?   \"a, b\"");
  t.type("y  ");
  EXPECT_EQ(t.con.inputText("T"), "y");
  t.type("y,n");
  t.type("n");
  EXPECT_EQ(t.con.inputText("T"), "n");
}

TEST(LineInput, EchoEditingAndCursor) {
  TestPc pc;
  pc.type("ab", false);
  pc.machine.keyboard.push(pc::key::kBackspace);
  pc.type("c,\"d\"");
  EXPECT_EQ(pc.con.lineInput("", console::AfterInput::StayOnLine), "ac,\"d\"");
  EXPECT_EQ(pc.row(1), "ac,\"d\"");
  EXPECT_EQ(pc.machine.display.cursorCol(), 6);
  pc.type(std::string(300, 'x'));
  EXPECT_EQ(pc.con.lineInput("", console::AfterInput::NextLine).size(), 255u);  // DOS line limit
  EXPECT_EQ(pc.machine.display.cursorCol(), 0);
}

TEST(WindowCommands, OneBiosCallPerCharacterAndTheCursorStays) {
  TestPc pc;
  pc.con.locate(5, 10);
  const auto before = pc.machine.video.callCount();
  pc.con.sendWindowCommand("~W=RFMAINW,HELP,NOESC/");
  EXPECT_EQ(pc.machine.video.callCount() - before, 22u);
  // Without a runtime the BIOS writes each character in place: only the "/" stays.
  EXPECT_EQ(pc.row(5), "         /");
  EXPECT_EQ(pc.machine.display.attrAt(4, 9), 0x07);
  EXPECT_EQ(pc.machine.display.cursorRow(), 4);
  EXPECT_EQ(pc.machine.display.cursorCol(), 9);
}

TEST(KeyPolling, EmptyOrdinaryOrExtended) {
  TestPc pc;
  EXPECT_EQ(pc.con.inkey(), "");
  pc.machine.keyboard.push(pc::keyWordForChar('+'));
  pc.machine.keyboard.push(pc::key::kRight);
  EXPECT_EQ(pc.con.inkey(), "+");
  EXPECT_EQ(pc.con.inkey(), std::string("\0M", 2));
}

TEST(DateAndTime, ClassicForms) {
  pc::MachineConfig c = testing_support::testConfig();
  c.fixedClock = pc::Clock::parse("1992-02-03 14:05:09");
  TestPc pc(c);
  EXPECT_EQ(pc.con.dateText(), "02-03-1992");
  EXPECT_EQ(pc.con.timeText(), "14:05:09");
}

class DirectoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = std::filesystem::temp_directory_path() / ("designer-dir-" + std::to_string(::getpid()));
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root);
  }
  void TearDown() override { std::filesystem::remove_all(root); }
  void touch(const std::string& name) { std::ofstream(root / name) << "x"; }
  std::filesystem::path root;
};

TEST_F(DirectoryTest, ListingOfFourEntriesALine) {
  for (const char* n : {"AMP.DAT", "fet.dat", "B.DAT", "C.DAT", "LONGERNAME.DAT", "notes.txt"}) touch(n);
  std::filesystem::create_directories(root / "old.dat");
  TestPc pc(testing_support::testConfig(root));
  pc.con.listDirectory("*.dat");
  const auto s = pc.screen();
  EXPECT_EQ(s[0], "C:\\");
  EXPECT_EQ(s[1], "AMP     .DAT      B       .DAT      C       .DAT      LONGERNAME.DAT");
  EXPECT_EQ(s[2], "fet     .dat      old     .dat<DIR>");
  EXPECT_NE(s[3].find(" Bytes free"), std::string::npos);
  EXPECT_THROW(pc.con.listDirectory("*.xyz"), core::RuntimeFailure);
}

TEST_F(DirectoryTest, NamesMatchWhateverTheCase) {
  touch("amp.dat");
  pc::Disk disk(root);
  EXPECT_TRUE(disk.exists("AMP.DAT"));
  EXPECT_EQ(disk.readFile("Amp.Dat"), "x");
  EXPECT_THROW(disk.readFile("../amp.dat"), core::RuntimeFailure);  // never another folder
  disk.writeFile("AMP.DAT", "new");
  EXPECT_EQ(disk.readFile("amp.dat"), "new");
  EXPECT_FALSE(std::filesystem::exists(root / "AMP.DAT"));  // the existing file was replaced
  disk.remove("*.DAT");
  EXPECT_FALSE(disk.exists("amp.dat"));
  EXPECT_THROW(disk.remove("*.DAT"), core::RuntimeFailure);
}

TEST_F(DirectoryTest, OwnNamesLongMixedCaseAndOnlyInTheFolder) {
  touch("BFP640_VCE2V_IC10mA+[1].s2p");
  std::ofstream(root.parent_path() / ("designer-outside-" + std::to_string(::getpid()))) << "secret";
  std::filesystem::create_symlink(root.parent_path() / ("designer-outside-" + std::to_string(::getpid())),
                                  root / "LINK.s2p");
  pc::Disk disk(root);
  // Names no DOS would take are still the files' own.
  EXPECT_EQ(disk.readByOwnName("bfp640_vce2v_ic10ma+[1].S2P", 100), "x");
  EXPECT_EQ(disk.findByOwnName("BFP640_VCE2V_IC10mA+[1].s2p")->filename(), "BFP640_VCE2V_IC10mA+[1].s2p");
  EXPECT_FALSE(disk.findByOwnName("nothing.s2p"));
  EXPECT_EQ(disk.readByOwnName("BFP640_VCE2V_IC10mA+[1].s2p", 0), std::nullopt);  // longer than allowed
  for (const char* name : {"../x.s2p", "sub/x.s2p", "sub\\x.s2p", "..", ".", "", "LINK.s2p"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(testing_support::failureOf([&] { (void)disk.readByOwnName(name, 100); }), core::FailureKind::BadFileName);
  }
  EXPECT_EQ(testing_support::failureOf([&] { (void)disk.readByOwnName("gone.s2p", 100); }),
            core::FailureKind::FileNotFound);
  // Written over the file of that name whatever its case; a link leading out
  // of the folder is neither followed nor replaced.
  disk.writeByOwnName("bfp640_vce2v_ic10ma+[1].s2p", "new");
  EXPECT_EQ(disk.readByOwnName("BFP640_VCE2V_IC10mA+[1].s2p", 100), "new");
  EXPECT_FALSE(std::filesystem::exists(root / "bfp640_vce2v_ic10ma+[1].s2p"));
  EXPECT_EQ(testing_support::failureOf([&] { disk.writeByOwnName("LINK.s2p", "mine"); }),
            core::FailureKind::BadFileName);
  EXPECT_TRUE(std::filesystem::is_symlink(root / "LINK.s2p"));
  std::ifstream outside(root.parent_path() / ("designer-outside-" + std::to_string(::getpid())));
  std::string kept;
  outside >> kept;
  EXPECT_EQ(kept, "secret");
  std::filesystem::remove(root.parent_path() / ("designer-outside-" + std::to_string(::getpid())));
}

TEST(TextFields, NumbersAcrossLinesCommasAndSpaces) {
  console::TextFieldReader r(" 3, 10, 20\r\n 1000\r\n .5,-45\r\n1.5 2.5\nabc,7\r\n");
  const float expected[] = {3, 10, 20, 1000, 0.5f, -45, 1.5f, 2.5f};
  for (float e : expected) EXPECT_EQ(r.number().value(), e);
  EXPECT_EQ(r.text(), "abc");
  EXPECT_EQ(r.number().value(), 7.0f);
  EXPECT_TRUE(r.atEnd());
  EXPECT_THROW(r.number(), core::RuntimeFailure);  // input past end
}

}  // namespace
