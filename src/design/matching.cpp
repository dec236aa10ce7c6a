// L-network matching from the main menu and the network display it shares
// with the design flow.
#include "design/matching.h"

#include <cstdint>
#include <string>
#include <string_view>

#include "core/polar.h"
#include "shell/flow.h"

namespace program {

namespace {

// The two circuit drawings, rows 1 to 22 of the text screen from column 1,
// in the box-drawing characters of the PC character set. The first
// arrangement has its series box on the source side and its shunt box on the
// load side; the second the other way round.
constexpr std::string_view kCircuitRows[] = {
    "                       ┌───────────┐",                                 // 1  series box, top
    "                       │           │",                                 // 2  series value X(2)
    "                   ────┤           ├────────┬────────",                // 3  upper line through it
    "                       │           │        │",                        // 4  dual series value X(4)
    "                       └───────────┘  ┌─────┴─────┐",                  // 5  shunt box hangs from the line
    "         SOURCE                       │           │        LOAD",      // 6  shunt value X(1)
    "                                      │           │",                  // 7  "will not work" lands here
    "                                      │           │",                  // 8  dual shunt value X(3)
    "                                      └─────┬─────┘",                  // 9  shunt box, bottom
    "                                            │",                        // 10 down to the lower line
    "                   ─────────────────────────┴────────",                // 11 lower line
    "                                      ┌───────────┐",                  // 12 second: series box, top
    "                                      │           │",                  // 13 series value X(2)
    "                   ──────────┬────────┤           ├──",                // 14 upper line through it
    "                             │        │           │",                  // 15 dual series value X(4)
    "                       ┌─────┴─────┐  └───────────┘",                  // 16 shunt box on the source side
    "         SOURCE        │           │                       LOAD",      // 17 shunt value X(1)
    "                       │           │",                                 // 18 "will not work" lands here
    "                       │           │",                                 // 19 dual shunt value X(3)
    "                       └─────┬─────┘",                                 // 20 shunt box, bottom
    "                             │",                                       // 21 down to the lower line
    "                   ──────────┴──────────────────────",                 // 22 lower line
};
static_assert(std::size(kCircuitRows) == 22);

// The box-drawing characters of the drawings and their code page 437 codes.
struct BoxChar {
  std::string_view utf8;
  std::uint8_t cp437;
};
constexpr BoxChar kBoxChars[] = {
    {"│", 179},  // vertical line
    {"┤", 180},  // vertical with a branch to the left
    {"┐", 191},  // top-right corner
    {"└", 192},  // bottom-left corner
    {"┴", 193},  // horizontal with a branch up
    {"┬", 194},  // horizontal with a branch down
    {"├", 195},  // vertical with a branch to the right
    {"─", 196},  // horizontal line
    {"┘", 217},  // bottom-right corner
    {"┌", 218},  // top-left corner
};

// A drawing row in code page 437; 0 marks a character the table lacks.
constexpr std::string toCp437(std::string_view row) {
  std::string out;
  for (std::size_t i = 0; i < row.size();) {
    if (static_cast<unsigned char>(row[i]) < 0x80) {
      out += row[i++];
      continue;
    }
    char code = 0;
    for (const auto& b : kBoxChars)
      if (row.substr(i, b.utf8.size()) == b.utf8) code = static_cast<char>(b.cp437);
    out += code;
    i += 3;
  }
  return out;
}
constexpr bool rowsConvert() {
  for (auto row : kCircuitRows) {
    const std::string s = toCp437(row);
    if (s.size() > 80 || s.find('\0') != std::string::npos) return false;
  }
  return true;
}
static_assert(rowsConvert(), "every drawing row fits the screen in known characters");

void drawCircuits(Program& p) {
  int row = 1;
  for (auto text : kCircuitRows) {
    const std::string s = toCp437(text);
    // Each row is printed from its leftmost character.
    const auto first = s.find_first_not_of(' ');
    p.con.locate(row++, static_cast<int>(first) + 1);
    p.screen().line(std::string_view(s).substr(first));
  }
}

bool inRange(Single v, Single lo, Single hi) { return v >= lo && v <= hi; }

// Where one arrangement's values go: the base row, the series element's
// column and the shunt element's column.
struct Placement {
  int row, seriesCol, shuntCol;
};

void solveAndShow(Program& p, Single endAR, Single endAX, Single endBR, Single endBX, Single omega,
                  const Placement& at, bool toPrinter) {
  const LNetwork n = solveLNetwork(endAR, endAX, endBR, endBX, omega);
  auto& out = p.screen();
  auto& prn = p.printer();
  if (!n.works) {
    p.con.locate(at.row + 5, 5);
    out.line("This L network will not work for this source and load.");
    if (toPrinter) prn.line("This L network will not work for this source and load.");
    return;
  }
  // The series value and its dual in the series box, the shunt value and its
  // dual in the shunt box.
  const struct {
    int row, col, index;
  } kValues[] = {{at.row, at.seriesCol, 1}, {at.row + 4, at.shuntCol, 0},
                 {at.row + 2, at.seriesCol, 3}, {at.row + 6, at.shuntCol, 2}};
  for (const auto& v : kValues) {
    p.con.locate(v.row, v.col);
    out.line(console::Using{"##.##^^^^", n.v[static_cast<std::size_t>(v.index)]});
  }
  if (toPrinter) {
    prn.line("Capacitance in pF and inductance in uH.");
    prn.line("Series element (ohms) X2=", n.x[1], " C or L value (- is C)=", n.v[1]);
    prn.line("Shunt element (ohms) X1=", n.x[0], " C or L value (- is C)=", n.v[0]);
    prn.line("Dual network series element (ohms) X2=", n.x[3], " C or L value=", n.v[3]);
    prn.line("Dual network shunt element (ohms) X1=", n.x[2], " C or L value=", n.v[2]);
  }
}

Next matchingEntry(Program& p);

// MATCHEND: again, a new load with the same source, or the main menu.
Next matchEndMenu(Program& p) {
  auto& con = p.con;
  con.sendWindowCommand("~W=MATCHEND,NOESC/");
  con.locate(23, 1);
  const std::string word = con.lineInput("", console::AfterInput::NextLine);
  con.sendWindowCommand("~C=ALL/");
  if (word == "r") return Next{lNetworkMatching};
  if (word == "e") {
    p.matching.keepSource = 1;
    con.cls();
    return Next{matchingEntry};
  }
  if (word == "q") {
    con.cls();
    return Next{mainMenu};
  }
  return Next{matchEndMenu};
}

// The load, then (unless it is kept) the source, then the frequency; all
// bounds inclusive.
Next matchingEntry(Program& p) {
  auto& m = p.matching;
  auto& con = p.con;
  for (;;) {
    do {
      con.locate(10, 1);
      m.matchLoadR = con.inputNumber("Load Z real part (ohms)");
    } while (!inRange(m.matchLoadR, 0.1f, 10000));
    do {
      m.matchLoadX = con.inputNumber("Load Z reactive part (+/-ohms)");
    } while (!inRange(m.matchLoadX, -10000, 10000));
    if (m.keepSource == Single(1)) break;

    do {
      m.matchSourceR = con.inputNumber("Source Z real part (ohms)");
    } while (!inRange(m.matchSourceR, 0.1f, 10000));
    do {
      m.matchSourceX = con.inputNumber("Source Z reactive part (+/-ohms)");
    } while (!inRange(m.matchSourceX, -10000, 10000));
    if (!(m.matchSourceR == m.matchLoadR && m.matchSourceX == m.matchLoadX)) break;
    // The message goes as soon as it came: the load is asked for again.
    p.screen().line("No matching is needed ..");
    con.cls();
  }
  Single mhz;
  do {
    mhz = con.inputNumber("Frequency to be used for C or L calculation (MHz)");
  } while (!inRange(mhz, 10, 100000));
  p.device.frequency = mhz * Single(1000000);

  showNetworks(p);
  return Next{matchEndMenu};
}

}  // namespace

void showNetworks(Program& p) {
  auto& m = p.matching;
  auto& con = p.con;
  auto& out = p.screen();
  auto& prn = p.printer();
  if (m.keepSource != Single(1)) {
    m.printerAnswer = con.menuChoice("~W=OUT_PRNT,NOESC/", console::AfterInput::StayOnLine);
  }
  // Every answer but "n" sends the results to the printer too.
  const bool toPrinter = m.printerAnswer != "n";
  const Single mhz = p.device.frequency / Single(1000000);
  if (toPrinter) {
    prn.line("Load Z is ", m.matchLoadR, " j", m.matchLoadX);
    prn.line("Source Z is ", m.matchSourceR, " j", m.matchSourceX);
    prn.line("Frequency is ", mhz, " MHz");
  }
  con.sendWindowCommand("~C=ALL/");
  con.cls();
  const Single omega = Single(2) * core::kPi * p.device.frequency;

  drawCircuits(p);
  for (int row : {8, 19}) {
    con.locate(row, 58);
    out.line(m.matchLoadR, " j", m.matchLoadX);
  }
  for (int row : {8, 19}) {
    con.locate(row, 8);
    out.line(m.matchSourceR, " j", m.matchSourceX);
  }
  con.locate(12, 5);
  out.line("Frequency is ", mhz, " MHz");
  con.locate(13, 5);
  out.line("Units are -pF and +uH");

  // Each arrangement is a called operation: equal resistances at its two
  // ends abandon it alone, and the display goes on.
  if (toPrinter) prn.line("This is the L network with the shunt element at the load.");
  calledOperation(p, [&] {
    solveAndShow(p, m.matchLoadR, m.matchLoadX, m.matchSourceR, m.matchSourceX, omega, {2, 26, 41}, toPrinter);
  });
  if (toPrinter) {
    prn.newline();
    prn.newline();
    prn.line("This is the L network with the shunt element at the source.");
  }
  calledOperation(p, [&] {
    solveAndShow(p, m.matchSourceR, m.matchSourceX, m.matchLoadR, m.matchLoadX, omega, {13, 41, 26}, toPrinter);
  });
  if (toPrinter) {
    for (int i = 0; i < 3; ++i) prn.newline();
    prn.endJob();
  }
  if (p.fromDesign == Single(1)) p.fromDesign = 0;
}

Next lNetworkMatching(Program& p) {
  p.con.cls();
  p.con.sendWindowCommand("~W=MATCHTLE,NOWAIT/");
  p.matching.keepSource = 0;
  return matchingEntry(p);
}

}  // namespace program
