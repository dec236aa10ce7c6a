// The hand-off menu: each file asked for by name as the Touchstone save
// asks (shell/flow.h's askNameAndWrite), nothing written over without
// asking, each written beside and renamed when complete.
#include "design/handoff_screens.h"

#include <string>

#include "core/frequency.h"
#include "design/response_text.h"
#include "formats/file_name.h"
#include "formats/touchstone_write.h"
#include "shell/flow.h"
#include "shell/screen_pager.h"

namespace program {

namespace {

using console::AfterInput;

// Repacks the name and refusal from formats::fileNameWithExtension as the FileNameAnswer that
// askNameAndWrite's name check returns. Both strings are moved, not copied.
FileNameAnswer withExtension(std::string_view typed, std::string_view extension) {
  auto chosen = formats::fileNameWithExtension(typed, extension);
  return {std::move(chosen.name), std::move(chosen.refusal)};
}

// The file is built before any name is asked for. A refusal, such as a frequency with no finite
// S-parameters or the writer's own, is shown with "Nothing was written." and no prompt at all.
void writeTouchstone(Program& p, const BuiltAmplifier& amp) {
  auto& out = p.screen();
  const HandoffText file =
      amplifierTouchstone(p.data, amp.input, amp.output, amp.design, p.con.dateText(), p.con.timeText());
  out.line("The amplifier as a Touchstone file: networks and device, MHz, S, MA, 50 ohms.");
  out.newline();
  if (!file.refusal.empty()) {
    out.wrapped(file.refusal);
    out.line("Nothing was written.");
    pauseAtFoot(p);
    return;
  }
  const auto written = askNameAndWrite(
      p, "File name, .s2p added when no extension is given (Enter alone returns)",
      [](std::string_view typed) {
        auto chosen = formats::touchstoneFileName(typed);
        return FileNameAnswer{std::move(chosen.name), std::move(chosen.refusal)};
      },
      [&] { return file.bytes; });
  // An empty answer, Enter alone or no file written, goes straight back to the menu with no pause.
  if (!written) return;
  out.newline();
  // The count is the data set's point count rounded half-even to a whole number, so a fractional
  // count read from a file still shows an integer.
  out.wrappedLine("Wrote ", *written, ": the amplifier at ", std::to_string(core::roundHalfEven(p.data.pointCount)),
                  " frequencies.");
  pauseAtFoot(p);
}

void writeNetlists(Program& p, const BuiltAmplifier& amp) {
  auto& out = p.screen();
  // One band serves both netlists: the data set's lowest and highest frequency and as many points
  // as it holds.
  const SweepBand band = dataSetBand(p.data);
  out.line("The matching networks as SPICE netlists: a subcircuit of each, two 50-ohm");
  out.wrappedLine("ports and an S-parameter sweep of ", std::to_string(band.points), " points from ",
                  figureText(band.fromMhz), " to ", figureText(band.toMhz), " MHz (ngspice -b FILE).");
  std::string wrote;
  for (const Side side : {Side::Input, Side::Output}) {
    const bool input = side == Side::Input;
    const std::string netlist =
        spiceNetlist(input ? amp.input : amp.output, side, band, amp.design, amp.dataSetName);
    out.newline();
    out.line(input ? "The input network, " : "The output network, ", subcircuitName(side), ".");
    const auto written = askNameAndWrite(
        p, "File name, .cir added when no extension is given (Enter alone: not written)",
        [](std::string_view typed) { return withExtension(typed, "cir"); }, [&] { return netlist; });
    // Each network is asked for on its own, so either may be skipped. The names that were written
    // are joined as "A and B".
    if (written) wrote += (wrote.empty() ? "" : " and ") + *written;
  }
  out.newline();
  out.wrapped(wrote.empty() ? std::string("No netlist was written.") : "Wrote " + wrote + ".");
  pauseAtFoot(p);
}

void writeCsv(Program& p, const BuiltAmplifier& amp) {
  auto& out = p.screen();
  out.line("The response table as CSV: a header row with the units, a row per frequency,");
  out.line("every value to full precision, empty where the table has none.");
  out.newline();
  // The noise figure column is added only when the data set carries noise parameters.
  const std::string csv = responseCsv(amp.rows, !p.data.noise.empty());
  const auto written = askNameAndWrite(
      p, "File name, .csv added when no extension is given (Enter alone returns)",
      [](std::string_view typed) { return withExtension(typed, "csv"); }, [&] { return csv; });
  if (!written) return;
  out.newline();
  out.wrappedLine("Wrote ", *written, ": ", std::to_string(amp.rows.size()), " rows.");
  pauseAtFoot(p);
}

}  // namespace

void showHandoffMenu(Program& p, const BuiltAmplifier& amp) {
  auto& con = p.con;
  for (;;) {
    con.cls();
    // The screen is cleared before and after each menu. Only "graph" leaves the loop; each writer
    // comes back here when done.
    const std::string word = con.menuChoice("~W=HANDOFF,NOESC/", AfterInput::NextLine);
    con.cls();
    if (word == "ampts") {
      writeTouchstone(p, amp);
    } else if (word == "netlists") {
      writeNetlists(p, amp);
    } else if (word == "respcsv") {
      writeCsv(p, amp);
    } else if (word == "graph") {
      return;
    }
    // Any other word shows the menu again.
  }
}

}  // namespace program
