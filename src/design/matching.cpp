// L-network matching from the main menu and the network display it shares
// with the design flow.
#include "design/matching.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "core/frequency.h"
#include "core/polar.h"
#include "design/design_text.h"
#include "design/line_screens.h"
#include "pc/cp437.h"
#include "pc/screen_size.h"
#include "shell/entry.h"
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

constexpr bool rowsConvert() {
  for (auto row : kCircuitRows) {
    std::array<char, pc::kScreenCols> bytes{};
    if (!pc::utf8ToCp437(row, bytes)) return false;
  }
  return true;
}
static_assert(rowsConvert(), "every drawing row fits the screen in characters of the PC");

// The rows in the characters of the PC, converted when the program is
// compiled: looking each box-drawing character up in the code page at every
// display of the networks is most of the work of showing them.
struct CircuitRow {
  std::array<char, pc::kScreenCols> bytes{};
  std::size_t size = 0;
  std::string_view text() const { return {bytes.data(), size}; }
};
constexpr auto kCircuitBytes = [] {
  std::array<CircuitRow, std::size(kCircuitRows)> rows{};
  for (std::size_t i = 0; i < rows.size(); ++i) {
    rows[i].size = *pc::utf8ToCp437(kCircuitRows[i], rows[i].bytes);
  }
  return rows;
}();

void drawCircuits(Program& p) {
  int row = 1;
  for (const auto& r : kCircuitBytes) {
    const std::string_view s = r.text();
    // Each row is printed from its leftmost character.
    const auto first = s.find_first_not_of(' ');
    p.con.locate(row++, static_cast<int>(first) + 1);
    p.screen().line(s.substr(first));
  }
}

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
    p.matching.keepSource = true;
    con.cls();
    return Next{matchingEntry};
  }
  if (word == "q") {
    con.cls();
    return Next{mainMenu};
  }
  if (word == "lines") {
    // The same load and source matched with lines, at the same frequency.
    const auto& m = p.matching;
    calledOperation(p, [&] {
      showLineMatching(p, {"Line matching", {m.matchLoadR, m.matchLoadX}, {m.matchSourceR, m.matchSourceX},
                           p.device.frequency});
    });
    con.cls();
  }
  return Next{matchEndMenu};
}

// The ranges of a typed load or source impedance, ohms.
constexpr Single kMinResistance = 0.1f, kMaxResistance = 10000;
constexpr Single kMaxReactance = 10000;

// The load, then (unless it is kept) the source, then the frequency.
Next matchingEntry(Program& p) {
  auto& m = p.matching;
  auto& con = p.con;
  for (;;) {
    do {
      con.locate(10, 1);
      m.matchLoadR = con.inputNumber("Load Z real part (ohms)");
    } while (!inRange(m.matchLoadR, kMinResistance, kMaxResistance));
    m.matchLoadX = askInRange(p, "Load Z reactive part (+/-ohms)", -kMaxReactance, kMaxReactance);
    if (m.keepSource) break;

    m.matchSourceR = askInRange(p, "Source Z real part (ohms)", kMinResistance, kMaxResistance);
    m.matchSourceX = askInRange(p, "Source Z reactive part (+/-ohms)", -kMaxReactance, kMaxReactance);
    if (!(m.matchSourceR == m.matchLoadR && m.matchSourceX == m.matchLoadX)) break;
    // The message goes as soon as it came: the load is asked for again.
    p.screen().line("No matching is needed ..");
    con.cls();
  }
  Single mhz;
  do {
    mhz = con.inputNumber("Frequency to be used for C or L calculation (MHz)");
  } while (!frequencyInRange(mhz));
  p.device.frequency = core::hzFromMhz(mhz);
  // A frequency of its own: no longer the interpolated device's.
  p.device.interpolated = false;

  showNetworks(p);
  return Next{matchEndMenu};
}

}  // namespace

void showNetworks(Program& p) {
  auto& m = p.matching;
  auto& con = p.con;
  auto& out = p.screen();
  auto& prn = p.printer();
  if (!m.keepSource) {
    // Every answer but "n" sends the results to the printer too.
    m.toPrinter = con.menuChoice("~W=OUT_PRNT,NOESC/", console::AfterInput::StayOnLine) != "n";
  }
  const Single mhz = core::mhzFromHz(p.device.frequency);
  if (m.toPrinter) {
    prn.line("Load Z is ", m.matchLoadR, " j", m.matchLoadX);
    prn.line("Source Z is ", m.matchSourceR, " j", m.matchSourceX);
    prn.line("Frequency is ", mhz, " MHz");
    interpolationLine(p.device, prn);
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
  if (p.device.interpolated) {
    // The top left corner is clear of the circuits.
    con.locate(1, 1);
    out.put(kInterpolatedMark);
  }

  // Each arrangement is a called operation: equal resistances at its two
  // ends abandon it alone, and the display goes on.
  if (m.toPrinter) prn.line("This is the L network with the shunt element at the load.");
  calledOperation(p, [&] {
    solveAndShow(p, m.matchLoadR, m.matchLoadX, m.matchSourceR, m.matchSourceX, omega, {2, 26, 41}, m.toPrinter);
  });
  if (m.toPrinter) {
    prn.newline();
    prn.newline();
    prn.line("This is the L network with the shunt element at the source.");
  }
  calledOperation(p, [&] {
    solveAndShow(p, m.matchSourceR, m.matchSourceX, m.matchLoadR, m.matchLoadX, omega, {13, 41, 26}, m.toPrinter);
  });
  if (m.toPrinter) {
    for (int i = 0; i < 3; ++i) prn.newline();
    prn.endJob();
  }
}

Next lNetworkMatching(Program& p) {
  p.con.cls();
  p.con.sendWindowCommand("~W=MATCHTLE,NOWAIT/");
  p.matching.keepSource = false;
  return matchingEntry(p);
}

}  // namespace program
