// The screens of the amplifier's response: the guard, the choice of the
// circuits and of the component values, the table and the graph.
#include "design/response_screens.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "core/frequency.h"
#include "design/handoff_screens.h"
#include "design/design_text.h"
#include "design/interpolation.h"
#include "design/line_screens.h"
#include "design/response.h"
#include "design/response_graph.h"
#include "design/response_text.h"
#include "shell/flow.h"
#include "shell/screen_pager.h"

namespace program {

namespace {

using console::AfterInput;
using console::LineOutput;
using console::Using;

// ------------------------------------------------------------------ texts

std::string elementText(const Element& e) {
  return componentValueText(e.value) + (e.kind == ElementKind::Inductor ? " nH" : " pF");
}

// The circuit in the order the signal meets it.
std::string signalPath(const LCircuit& c, Side side) {
  const std::string series = "series " + elementText(c.series), shunt = "shunt " + elementText(c.shunt);
  if (side == Side::Input) {
    return "50-ohm source, " + (c.shuntAt == ShuntAt::FiftyOhms ? shunt + ", " + series : series + ", " + shunt) +
           ", device";
  }
  return "device, " + (c.shuntAt == ShuntAt::Device ? shunt + ", " + series : series + ", " + shunt) +
         ", 50-ohm load";
}

const char* seriesName(ValueSeries s) {
  switch (s) {
    case ValueSeries::AsDesigned: return "values as designed";
    case ValueSeries::E12: return "E12 values";
    case ValueSeries::E24: return "E24 values";
  }
  return "";
}

std::string dataSetName(const DataSet& data) { return data.fileName.empty() ? "the data set" : data.fileName; }

// `built` says what the networks were built from: a series of values, or
// lines of a characteristic impedance.
std::string titleOf(std::string_view opening, std::string_view name, Single mhz, std::string_view built) {
  return std::string(opening) + std::string(name) + ", designed at " + figureText(mhz) + " MHz, " + std::string(built);
}

// The graph has one row for its title: the table's where it fits, else a
// shorter opening, and the data set's name cut to fit with "..." after it.
std::string graphTitle(const std::string& name, Single mhz, std::string_view series) {
  constexpr std::size_t kWidth = LineOutput::kWidth;
  std::string title = titleOf("Response of the amplifier: ", name, mhz, series);
  if (title.size() <= kWidth) return title;
  title = titleOf("Response: ", name, mhz, series);
  if (title.size() <= kWidth) return title;
  const std::size_t keep = name.size() - std::min(name.size(), title.size() - kWidth + 3);
  return titleOf("Response: ", name.substr(0, keep) + "...", mhz, series);
}

// -------------------------------------------------------------- the guard

bool sameDevice(const WorkingDevice& d, const FrequencyPoint& pt) {
  return d.s11Mag == pt.s11Mag && d.s11Ang == pt.s11Ang && d.s12Mag == pt.s12Mag && d.s12Ang == pt.s12Ang &&
         d.s21Mag == pt.s21Mag && d.s21Ang == pt.s21Ang && d.s22Mag == pt.s22Mag && d.s22Ang == pt.s22Ang;
}

// The data set's point the design was made from: the design frequency, and
// exactly the S-parameters the working device holds (for a device
// interpolated between two points, exactly the interpolated ones: 1 then).
// 0, after telling how to design from a data set, when there is none.
int designPoint(Program& p, DesignFlow flow) {
  const auto& d = p.device;
  const auto& data = p.data;
  const Single mhz = core::mhzFromHz(d.frequency);
  std::vector<std::string> why;
  if (!data.loaded()) {
    why = {"No data set is loaded: the device of this design was typed in by hand."};
  } else if (data.holds != SlotContent::S) {
    why = notSParametersLines(data, "The response");
  } else if (d.interpolated) {
    // Interpolated at the design frequency: the data set must still give
    // that device there. (Its own MHz, not the hertz turned back, which
    // need not come back to the same single.)
    const auto between = deviceAt(data, d.interpolatedMhz);
    if (between && core::hzFromMhz(d.interpolatedMhz) == d.frequency && sameDevice(d, *between)) return 1;
    why = {"The device of this design is not the data set's interpolated at " + figureText(mhz) + " MHz:",
           "the data set has changed since."};
  } else {
    for (int k = 1; Single(k) <= data.pointCount; ++k) {
      const FrequencyPoint& pt = data.point(k);
      // Device entry turned the point's MHz into hertz just so.
      if (core::hzFromMhz(pt.frequency) != d.frequency) continue;
      if (sameDevice(d, pt)) return k;
      why = {"The device of this design is not the data set's at " + figureText(mhz) + " MHz:",
             "it was typed in by hand, or the data set has changed since."};
      break;
    }
    if (why.empty()) why = {"The design frequency, " + figureText(mhz) + " MHz, is not in " + dataSetName(data) + "."};
  }
  auto& out = p.screen();
  out.line("The response across frequency needs the device's S-parameters at every");
  out.line("frequency of its data set.");
  out.newline();
  for (const auto& l : why) out.wrapped(l);
  out.newline();
  if (flow == DesignFlow::Gain) {
    out.line("To design from a data set: choose the RF amplifier design in the main menu,");
    out.line("then \"Yes, choose one of the data set's frequencies\" in the device window,");
    out.line("and one of its frequencies.");
  } else {
    out.line("To design from a data set: choose the low-noise amplifier design in the");
    out.line("main menu, then \"Yes, choose one of the data set's frequencies\" in the");
    out.line("device window, and one of its frequencies.");
  }
  pauseAtFoot(p);
  return 0;
}

// ------------------------------------------------------------ the circuits

constexpr const char* kCircuitNames[] = {
    "shunt at the device, network",
    "shunt at the device, dual network",
    "shunt at 50 ohms, network",
    "shunt at 50 ohms, dual network",
};

bool anyWorks(const CircuitOptions& options) {
  for (const auto& o : options)
    if (o.works) return true;
  return false;
}

// One network's four circuits with their element values, the chosen one
// (1 to 4) marked.
void showOptions(LineOutput& out, const CircuitOptions& options, int chosen) {
  for (std::size_t i = 0; i < options.size(); ++i) {
    const CircuitOption& o = options[i];
    out.column(3);
    out.text(static_cast<int>(i) + 1 == chosen ? ">" : " ");
    out.column(5);
    out.text(std::to_string(i + 1));
    out.column(8);
    out.text(kCircuitNames[i]);
    out.column(42);
    if (!o.works) {
      out.wrapped(o.whyNot, std::string(41, ' '));
      continue;
    }
    out.text("series " + elementText(o.circuit.series));
    out.column(61);
    out.line("shunt " + elementText(o.circuit.shunt));
  }
}

void showCircuits(Program& p, const DesignNetworks& n, Single mhz, int inputChosen, int outputChosen) {
  auto& out = p.screen();
  p.con.cls();
  out.wrappedLine("The L-networks of this design at ", figureText(mhz), " MHz, as the network item designs them");
  out.newline();
  out.wrappedLine("Input network from the 50-ohm source; it presents ",
           impedanceText(n.inputEndR, -n.inputEndX), " to the device");
  showOptions(out, n.input, inputChosen);
  out.newline();
  out.wrappedLine("Output network to the 50-ohm load; it presents ", impedanceText(n.outputEndR, -n.outputEndX),
           " to the device");
  showOptions(out, n.output, outputChosen);
  out.newline();
}

// Asked again, without a message, until the number of a circuit that works.
int askCircuit(Program& p, const char* prompt, const CircuitOptions& options) {
  for (;;) {
    const Single v = p.con.inputNumber(prompt);
    for (int i = 1; i <= 4; ++i)
      if (v == Single(i) && options[static_cast<std::size_t>(i - 1)].works) return i;
  }
}

LCircuit rounded(const LCircuit& c, ValueSeries series) {
  return {c.shuntAt, roundedElement(c.series, series), roundedElement(c.shunt, series)};
}

// ---------------------------------------------------------------- the table

// The columns after the frequency, one space before each: label, unit,
// template, the value, and its name at the foot.
struct Column {
  const char* label;
  const char* unit;
  std::string_view tmpl;
  Figure ResponseRow::*figure;
  const char* name;
};
constexpr Column kColumns[] = {
    {"GT", "dB", "####.##", &ResponseRow::gtDb, "GT"},
    {"In RL", "dB", "####.##", &ResponseRow::inRlDb, "input return loss"},
    {"VSWR", "", "####.##", &ResponseRow::inVswr, "input VSWR"},
    {"Out RL", "dB", "####.##", &ResponseRow::outRlDb, "output return loss"},
    {"VSWR", "", "####.##", &ResponseRow::outVswr, "output VSWR"},
    {"K", "", "###.###", &ResponseRow::k, "K"},
    {"|Delta|", "", "###.###", &ResponseRow::deltaMag, "|Delta|"},
    {"mu", "", "###.###", &ResponseRow::mu, "mu"},
};
constexpr std::string_view kFrequencyField = "######.#";

// A text right-aligned in a field of the template's width.
void rightAligned(LineOutput& out, std::string_view text, std::string_view tmpl) {
  out.spaces(static_cast<int>(tmpl.size() - text.size()));
  out.text(text);
}

// The noise figure follows the stability mark, where the data set gives
// noise parameters.
constexpr Column kNoiseColumn{"NF", "dB", "##.##", &ResponseRow::nfDb, "NF"};

void printColumnHeads(LineOutput& out, bool noise) {
  rightAligned(out, "Freq", kFrequencyField);
  for (const auto& c : kColumns) {
    out.spaces(1);
    rightAligned(out, c.label, c.tmpl);
  }
  if (noise) {
    out.spaces(2);
    rightAligned(out, kNoiseColumn.label, kNoiseColumn.tmpl);
  }
  out.newline();
  // The units as far as the last column that has one.
  std::size_t last = 0;
  for (std::size_t i = 0; i < std::size(kColumns); ++i)
    if (!std::string_view(kColumns[i].unit).empty()) last = i;
  rightAligned(out, "MHz", kFrequencyField);
  for (std::size_t i = 0; i <= last; ++i) {
    out.spaces(1);
    rightAligned(out, kColumns[i].unit, kColumns[i].tmpl);
  }
  if (noise) {
    for (std::size_t i = last + 1; i < std::size(kColumns); ++i) out.spaces(1 + static_cast<int>(kColumns[i].tmpl.size()));
    out.spaces(2);
    rightAligned(out, kNoiseColumn.unit, kNoiseColumn.tmpl);
  }
  out.newline();
}

// A faulted value is a dash in its field, a value not given a blank, a
// value too wide for its field its cap; a conditionally stable frequency is
// marked after mu.
void printField(LineOutput& out, const Figure& f, std::string_view tmpl) {
  if (f.ok) {
    out.text(fieldText(tmpl, f.value));
  } else {
    rightAligned(out, f.fault.empty() ? "" : "-", tmpl);
  }
}

// Whether a value of the row stands capped in its field.
bool capped(const Figure& f, std::string_view tmpl) { return f.ok && !fitsField(tmpl, f.value); }
bool anyCapped(const ResponseRow& r) {
  return !fitsField(kFrequencyField, r.frequencyMhz) || capped(r.nfDb, kNoiseColumn.tmpl) ||
         std::any_of(std::begin(kColumns), std::end(kColumns),
                     [&](const Column& c) { return capped(r.*c.figure, c.tmpl); });
}

void printRow(LineOutput& out, const ResponseRow& r, bool noise) {
  out.text(fieldText(kFrequencyField, r.frequencyMhz));
  for (const auto& c : kColumns) {
    out.spaces(1);
    printField(out, r.*c.figure, c.tmpl);
  }
  if (r.conditional) out.text("*");
  if (noise && (r.nfDb.ok || !r.nfDb.fault.empty())) {
    out.spaces(r.conditional ? 1 : 2);
    printField(out, r.nfDb, kNoiseColumn.tmpl);
  }
  out.newline();
}

// The foot: what the marks mean, where the noise figure is given, and each
// reason a value has none with the values and frequencies it struck.
std::vector<std::string> footLines(const std::vector<ResponseRow>& rows, const std::vector<NoisePoint>& noise) {
  struct Fault {
    std::string reason, columns, frequencies;
  };
  std::vector<Fault> faults;
  bool conditional = false, noiseMissing = false, capped = false;
  for (const auto& r : rows) {
    conditional = conditional || r.conditional;
    capped = capped || anyCapped(r);
    noiseMissing = noiseMissing || (!r.nfDb.ok && r.nfDb.fault.empty());
    // The values of one frequency that share a reason.
    struct Shared {
      std::string reason, columns;
      std::size_t count;
    };
    std::vector<Shared> here;
    const auto note = [&](const Column& c) {
      const Figure& f = r.*c.figure;
      if (f.ok || f.fault.empty()) return;
      auto it = std::find_if(here.begin(), here.end(), [&](const Shared& h) { return h.reason == f.fault; });
      if (it == here.end()) {
        here.push_back({f.fault, c.name, 1});
      } else {
        it->columns += std::string(", ") + c.name;
        ++it->count;
      }
    };
    for (const auto& c : kColumns) note(c);
    for (const auto& h : here) {
      const std::string columns = h.count == std::size(kColumns) ? "every value" : h.columns;
      auto it = std::find_if(faults.begin(), faults.end(),
                             [&](const Fault& f) { return f.reason == h.reason && f.columns == columns; });
      if (it == faults.end()) {
        faults.push_back({h.reason, columns, figureText(r.frequencyMhz)});
      } else {
        it->frequencies += ", " + figureText(r.frequencyMhz);
      }
    }
    here.clear();
    note(kNoiseColumn);
    for (const auto& h : here) {
      auto it = std::find_if(faults.begin(), faults.end(),
                             [&](const Fault& f) { return f.reason == h.reason && f.columns == h.columns; });
      if (it == faults.end()) {
        faults.push_back({h.reason, h.columns, figureText(r.frequencyMhz)});
      } else {
        it->frequencies += ", " + figureText(r.frequencyMhz);
      }
    }
  }
  std::vector<std::string> lines;
  if (conditional) lines.push_back("* mu <= 1: conditionally stable; some passive source or load makes it oscillate");
  if (capped) lines.push_back("> and <: a value beyond what its column holds (>9999: more than 9999)");
  if (!noise.empty() && noiseMissing) {
    lines.push_back("NF only where the data set gives noise parameters, " + figureText(noise.front().frequency) +
                    " to " + figureText(noise.back().frequency) + " MHz");
  }
  for (const auto& f : faults)
    lines.push_back("- " + f.columns + " at " + f.frequencies + " MHz: " + f.reason);
  return lines;
}

// The lines after the first of a heading or a note broken between words.
constexpr std::string_view kContinued = "  ";

// The heading's lines, each broken between words where it is longer than
// a line (a long file name), the medium of lines under the title where it
// is asked for; the number of lines printed.
int printHeading(LineOutput& out, const ResponseHeading& h, bool withMedium) {
  int n = out.wrapped(h.title, kContinued);
  if (!h.interpolation.empty()) n += out.wrapped(h.interpolation, kContinued);
  if (withMedium && !h.medium.empty()) n += out.wrapped(h.medium, kContinued);
  return n + out.wrapped(h.input, kContinued) + out.wrapped(h.output, kContinued);
}

// On the screen the heading takes five lines, as the data set's listing
// does, so the pages break where the listing's do; a heading broken into
// more lines leaves as many fewer rows for the first page.
void showTable(Program& p, const ResponseHeading& h, const std::vector<ResponseRow>& rows,
               const std::vector<NoisePoint>& noise) {
  auto& out = p.screen();
  p.con.cls();
  const int headingLines = printHeading(out, h, false);
  printColumnHeads(out, !noise.empty());
  // Esc or q at a pause leaves the table for the graph.
  ScreenPager pager(headingLines - 3, PagerLeave::EscOrQ);
  const auto leftAfter = [&] {
    if (pager.afterRow(p)) return false;
    p.con.cls();
    return true;
  };
  for (const auto& r : rows) {
    printRow(out, r, !noise.empty());
    if (leftAfter()) return;
  }
  // The medium of lines goes under the table, where the heading's five
  // lines leave it no room.
  auto foot = footLines(rows, noise);
  if (!h.medium.empty()) foot.insert(foot.begin(), "Lines: " + h.medium);
  if (!foot.empty()) {
    out.newline();
    if (leftAfter()) return;
  }
  for (const auto& l : foot) {
    for (int i = out.wrapped(l, kContinued); i > 0; --i)
      if (leftAfter()) return;
  }
  finishScreenTable(p, PagerLeave::EscOrQ);
}

// ---------------------------------------------------------------- lines

struct BuiltLines {
  LineCircuit input, output;
};

// The line networks of both ends, numbered as the line matching screens
// number them (only those that can be made in the medium), and the one to
// build for each; nothing, after saying why, when an end has none.
std::optional<BuiltLines> chooseLines(Program& p, const DesignNetworks& n, Single mhz) {
  ensureLineSetup(p);
  const LineSetup& s = p.matching.lines;
  const Complex fifty{twoport::kReferenceOhms<Single>, 0};
  const Single hz = core::hzFromMhz(mhz);
  const auto input = buildableLines(s, {n.inputEndR, n.inputEndX}, fifty, hz);
  const auto output = buildableLines(s, {n.outputEndR, n.outputEndX}, fifty, hz);
  auto& out = p.screen();
  p.con.cls();
  out.line("The line networks of this design at ", figureText(mhz), " MHz, lines of ", figureText(s.z0), " ohms,");
  out.line(lineSetupText(s));
  const auto list = [&](const char* title, const std::vector<LineCircuit>& built, Side side) {
    out.newline();
    out.line(title);
    for (std::size_t i = 0; i < built.size(); ++i) {
      out.column(3);
      out.text(std::to_string(i + 1));
      out.column(6);
      out.line(lineSignalPath(built[i], side));
    }
  };
  list("Input network from the 50-ohm source", input, Side::Input);
  list("Output network to the 50-ohm load", output, Side::Output);
  out.newline();
  if (input.empty() || output.empty()) {
    out.line("No line network can be made for the ", input.empty() ? "input" : "output",
             " network in this medium: the amplifier cannot be built with lines.");
    pauseAtFoot(p);
    return std::nullopt;
  }
  const auto ask = [&](const char* prompt, std::size_t count) {
    for (;;) {
      const Single v = p.con.inputNumber(prompt);
      for (std::size_t i = 1; i <= count; ++i)
        if (v == Single(static_cast<int>(i))) return i - 1;
    }
  };
  const std::size_t i = ask("Line network to build for the input", input.size());
  const std::size_t o = ask("Line network to build for the output", output.size());
  return BuiltLines{input[i], output[o]};
}

}  // namespace

void printResponseTable(LineOutput& out, const ResponseHeading& h, const std::vector<ResponseRow>& rows,
                        const std::vector<NoisePoint>& noise) {
  printHeading(out, h, true);
  out.newline();
  printColumnHeads(out, !noise.empty());
  for (const auto& r : rows) printRow(out, r, !noise.empty());
  const auto foot = footLines(rows, noise);
  if (!foot.empty()) out.newline();
  for (const auto& l : foot) out.wrapped(l, kContinued);
}

void showAmplifierResponse(Program& p, DesignFlow flow) {
  auto& con = p.con;
  const auto& data = p.data;
  con.cls();
  if (designPoint(p, flow) == 0) return;

  const DesignNetworks n = designNetworks(p.design, p.device.frequency);
  const Single mhz = core::mhzFromHz(p.device.frequency);
  auto& r = p.response;
  const NetworkEnds designedFor{n.outputEndR, n.outputEndX, n.inputEndR, n.inputEndX, p.device.frequency};
  // The circuits are asked the first time for a design, and on request.
  bool ask = r.inputCircuit == 0 || r.outputCircuit == 0 || !(r.chosenFor == designedFor);
  ValueSeries series = ValueSeries::AsDesigned;
  bool lines = false;
  for (;;) {
    if (ask) {
      showCircuits(p, n, mhz, 0, 0);
      if (!anyWorks(n.input) || !anyWorks(n.output)) {
        // Lines match where no L-section does (equal resistances at its
        // ends): the amplifier can still be built with them.
        p.screen().line("No circuit works for the ", anyWorks(n.input) ? "output" : "input",
                        " network: the amplifier is built with lines.");
        pauseAtFoot(p);
        lines = true;
        break;
      }
      r.inputCircuit = askCircuit(p, "Circuit to build for the input network (1 to 4)", n.input);
      r.outputCircuit = askCircuit(p, "Circuit to build for the output network (1 to 4)", n.output);
      r.chosenFor = designedFor;
      ask = false;
    }
    showCircuits(p, n, mhz, r.inputCircuit, r.outputCircuit);
    const std::string word = con.menuChoice("~W=RESPVAL,NOESC/", AfterInput::StayOnLine);
    if (word == "exact") {
      series = ValueSeries::AsDesigned;
    } else if (word == "e12") {
      series = ValueSeries::E12;
    } else if (word == "e24") {
      series = ValueSeries::E24;
    } else if (word == "lines") {
      lines = true;
    } else {
      // "circuits" asks again; any other word shows the choice again.
      ask = word == "circuits";
      continue;
    }
    break;
  }

  NetworkCircuit input, output;
  // What was built, named as the table's heading names it.
  HandoffDesign design;
  std::string builtFrom;
  if (lines) {
    const auto built = chooseLines(p, n, mhz);
    if (!built) return;
    input = built->input;
    output = built->output;
    builtFrom = "lines of " + figureText(p.matching.lines.z0) + " ohms";
    design = {titleOf("Response of the amplifier: ", dataSetName(data), mhz, builtFrom),
              lineSignalPath(built->input, Side::Input), lineSignalPath(built->output, Side::Output),
              lineSetupText(p.matching.lines), ""};
  } else {
    const LCircuit in = rounded(n.input[static_cast<std::size_t>(r.inputCircuit - 1)].circuit, series);
    const LCircuit out = rounded(n.output[static_cast<std::size_t>(r.outputCircuit - 1)].circuit, series);
    input = in;
    output = out;
    builtFrom = seriesName(series);
    design = {titleOf("Response of the amplifier: ", dataSetName(data), mhz, builtFrom), signalPath(in, Side::Input),
              signalPath(out, Side::Output), "", ""};
  }
  ResponseHeading heading{design.title, "Input:  " + design.input, "Output: " + design.output, design.medium, ""};
  if (p.device.interpolated) heading.interpolation = design.device = interpolationText(p.device);
  std::vector<ResponseRow> rows;
  for (int k = 1; Single(k) <= data.pointCount; ++k)
    rows.push_back(responseAt(data.point(k), input, output, data.noise));
  // The graph follows the device between the data set's points where they
  // lie far apart on it.
  std::vector<ResponseRow> graphRows = rows;
  {
    std::vector<Single> own;
    for (const auto& row : rows) own.push_back(row.frequencyMhz);
    for (const Single f : finerGrid(own)) {
      if (const auto device = deviceAt(data, f)) {
        graphRows.push_back(responseAt(*device, input, output, data.noise));
        graphRows.back().between = true;
      }
    }
  }

  // Every answer but "n" prints the table as well.
  const std::string answer = con.menuChoice("~W=OUT_PRNT,NOESC/", AfterInput::StayOnLine);
  if (answer != "n") {
    printResponseTable(p.printer(), heading, rows, data.noise);
    p.printer().formFeed();
    p.printer().endJob();
  }
  showTable(p, heading, rows, data.noise);
  const BuiltAmplifier amp{design, dataSetName(data), input, output, rows};
  while (showResponseGraph(p, graphRows, mhz, graphTitle(dataSetName(data), mhz, builtFrom)) == GraphLeft::ToWriteFiles)
    showHandoffMenu(p, amp);
}

}  // namespace program
