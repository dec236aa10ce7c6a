// The hand-off files of a designed amplifier; what each holds is with the
// declarations.
#include "design/handoff.h"

#include <charconv>
#include <cmath>
#include <complex>
#include <numbers>

#include "core/frequency.h"
#include "core/polar.h"
#include "design/response_text.h"
#include "formats/csv.h"
#include "formats/touchstone_write.h"

namespace program {

namespace {

using core::RuntimeFailure;

constexpr std::string_view kEnd = "\r\n";

// A value for a tool that reads numbers at double precision: nine
// significant digits, enough that every single reads back as itself.
std::string siNumber(double v) {
  char buf[32];
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 8);
  return std::string(buf, end);
}

// ------------------------------------------------------------------ SPICE

// The netlist's lines, each ended as SPICE reads them.
class Netlist {
 public:
  void comment(std::string_view text) { line("* " + commentSafe(text)); }
  void line(std::string_view text) {
    text_ += text;
    text_ += '\n';
  }
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

// An element of an L-section between nodes a and b: its value in henries or
// farads, as the response worked its reactance (nH x 1e-9, pF x 1e-12).
void lumpedElement(Netlist& net, const std::string& name, const Element& e, std::string_view a, std::string_view b) {
  const std::string nodes = std::string(a) + " " + std::string(b);
  if (e.kind == ElementKind::Inductor) {
    if (e.value == Single(0)) {
      net.line("V" + name + " " + nodes + " 0");
      return;
    }
    net.line("L" + name + " " + nodes + " " + siNumber(static_cast<double>(e.value.value()) * 1e-9));
    return;
  }
  net.line("C" + name + " " + nodes + " " + siNumber(static_cast<double>(e.value.value()) * 1e-12));
}

void lumpedNetwork(Netlist& net, const LCircuit& c, Side side) {
  const auto text = [](const Element& e) {
    return componentValueText(e.value) + (e.kind == ElementKind::Inductor ? " nH" : " pF");
  };
  // As the response cascades it: the signal meets the 50-ohm end's element
  // first on the input side, the device end's first on the output side.
  const bool shuntFirst = (side == Side::Input) == (c.shuntAt == ShuntAt::FiftyOhms);
  const std::string shuntNode = shuntFirst ? "1" : "2";
  net.comment("series " + text(c.series) + " from node 1 to node 2, shunt " + text(c.shunt) + " across node " +
              shuntNode);
  lumpedElement(net, "SERIES", c.series, "1", "2");
  lumpedElement(net, "SHUNT", c.shunt, shuntNode, "0");
}

// A lossless line from a to b (ground the reference of both ends) whose
// delay gives its electrical length theta at the design frequency f0.
void tLine(Netlist& net, const std::string& name, Single z0, Single theta, Single designHz, std::string_view a,
           std::string_view b) {
  const double delay =
      static_cast<double>(theta.value()) / (2 * std::numbers::pi * static_cast<double>(designHz.value()));
  net.line("T" + name + " " + std::string(a) + " 0 " + std::string(b) + " 0 Z0=" +
           siNumber(static_cast<double>(z0.value())) + " TD=" + siNumber(delay));
}

std::string lineWords(const LineSection& l, const LineDimensions& d, const Medium& m) {
  std::string words = figureText(l.z0) + " ohms, " + figureText(degreesOf(l.theta)) + " deg at the design frequency";
  if (m.kind == Medium::Kind::Microstrip)
    words += ", microstrip " + figureText(d.widthMm) + " mm wide, " +
             figureText(wavelengthsOf(l.theta) * d.wavelengthMm) + " mm long, eeff " + figureText(d.eeff);
  return words;
}

const char* secondLineName(LineNetworkKind kind) {
  switch (kind) {
    case LineNetworkKind::OpenStub: return "open stub";
    case LineNetworkKind::ShortedStub: return "shorted stub";
    case LineNetworkKind::QuarterWave: break;
  }
  return "quarter-wave section";
}

void lineNetwork(Netlist& net, const LineCircuit& c, Side side) {
  const LineNetwork& n = c.network;
  if (c.medium.kind == Medium::Kind::Microstrip) {
    net.comment("Microstrip lines as ideal lossless lines: each of its impedance and its effective");
    net.comment("permittivity at the design frequency, " + figureText(core::mhzFromHz(c.designHz)) +
                " MHz; the dispersion of eeff across the band is left out.");
  }
  // The series line runs from the device end to the junction, where the
  // stub hangs or the quarter-wave section begins; the 50-ohm end is the
  // junction itself for a stub.
  const std::string dev = side == Side::Input ? "2" : "1";
  const std::string fifty = side == Side::Input ? "1" : "2";
  const bool quarter = n.kind == LineNetworkKind::QuarterWave;
  const std::string mid = quarter ? "3" : fifty;
  net.comment("series line " + lineWords(n.series, c.series, c.medium));
  tLine(net, "SERIES", n.series.z0, n.series.theta, c.designHz, dev, mid);
  net.comment(std::string(secondLineName(n.kind)) + " " + lineWords(n.second, c.second, c.medium));
  if (quarter) {
    tLine(net, "QUARTER", n.second.z0, n.second.theta, c.designHz, mid, fifty);
  } else if (n.kind == LineNetworkKind::OpenStub) {
    tLine(net, "STUB", n.second.z0, n.second.theta, c.designHz, mid, "4");
    net.line("RSTUBOPEN 4 0 1e15");
  } else {
    tLine(net, "STUB", n.second.z0, n.second.theta, c.designHz, mid, "0");
  }
}

// ------------------------------------------------------------------ CSV

struct CsvColumn {
  const char* head;
  Figure ResponseRow::*figure;
};
constexpr CsvColumn kCsvColumns[] = {
    {"GT (dB)", &ResponseRow::gtDb},
    {"Input return loss (dB)", &ResponseRow::inRlDb},
    {"Input VSWR", &ResponseRow::inVswr},
    {"Output return loss (dB)", &ResponseRow::outRlDb},
    {"Output VSWR", &ResponseRow::outVswr},
    {"K", &ResponseRow::k},
    {"|Delta|", &ResponseRow::deltaMag},
    {"mu", &ResponseRow::mu},
};

std::string csvFigure(const Figure& f) { return f.ok ? formats::shortestSingle(f.value) : std::string(); }

}  // namespace

std::string commentSafe(std::string_view text) {
  std::string out;
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    out += (u >= 0x20 && u < 0x7f && c != '\\') ? c : '?';
  }
  return out;
}

// ------------------------------------------------------------ Touchstone

AmplifierData amplifierDataSet(const DataSet& device, const NetworkCircuit& input, const NetworkCircuit& output,
                               const HandoffDesign& design) {
  DataSet amp = device;
  amp.noise.clear();
  amp.additions = {"input network, " + design.input, "output network, " + design.output};
  if (!design.medium.empty()) amp.additions.push_back("lines " + design.medium);
  // The count of the points the table has: a fractional count read from an
  // old file would make the writer take one point more, the device's own.
  int count = 0;
  for (int k = 1; Single(k) <= device.pointCount; ++k) {
    const FrequencyPoint& pt = device.point(k);
    FrequencyPoint& to = amp.point(k);
    count = k;
    const auto refused = [&](std::string why) {
      return AmplifierData{std::nullopt, "At " + figureText(pt.frequency) + " MHz the amplifier has no S-parameters (" +
                                             why + "): no Touchstone file can hold it."};
    };
    try {
      const twoport::SMatrixD s = amplifierSInDouble(input, pt, output);
      for (const twoport::ComplexD& v : {s.s11, s.s12, s.s21, s.s22}) {
        if (std::isfinite(v.real()) && std::isfinite(v.imag())) continue;
        // The same steps in singles name the fault, as the table does.
        (void)amplifierS(input, pt, output);
        return refused("Overflow");
      }
      to.s11Mag = core::roundedToSingle(std::abs(s.s11));
      to.s12Mag = core::roundedToSingle(std::abs(s.s12));
      to.s21Mag = core::roundedToSingle(std::abs(s.s21));
      to.s22Mag = core::roundedToSingle(std::abs(s.s22));
      // The program's radians: the degrees of the true angle times its own
      // degree constant, which is what the writer divides by.
      const auto angle = [](const twoport::ComplexD& v) {
        const double degrees = std::arg(v) * (180 / std::numbers::pi);
        return core::roundedToSingle(degrees * static_cast<double>(core::kDegToRad.value()));
      };
      to.s11Ang = angle(s.s11);
      to.s12Ang = angle(s.s12);
      to.s21Ang = angle(s.s21);
      to.s22Ang = angle(s.s22);
    } catch (const RuntimeFailure& e) {
      return refused(e.what());
    }
  }
  amp.pointCount = Single(count);
  return {std::move(amp), {}};
}

HandoffText amplifierTouchstone(const DataSet& device, const NetworkCircuit& input, const NetworkCircuit& output,
                                const HandoffDesign& design, std::string_view date, std::string_view time) {
  const AmplifierData amp = amplifierDataSet(device, input, output, design);
  if (!amp.data) return {{}, amp.refusal};
  if (const auto why = formats::touchstoneWriteRefusal(*amp.data)) return {{}, *why};
  // The title first, so that the file says what it is before what it was
  // made from.
  std::string bytes = formats::touchstoneFileBytes(*amp.data, date, time);
  std::string heading = "! " + commentSafe(design.title) + std::string(kEnd);
  if (!design.device.empty()) heading += "! " + commentSafe(design.device) + std::string(kEnd);
  bytes.insert(0, heading);
  return {std::move(bytes), {}};
}

// ------------------------------------------------------------------- SPICE

SweepBand dataSetBand(const DataSet& data) {
  SweepBand band{0, 0, 0};
  for (int k = 1; Single(k) <= data.pointCount; ++k) {
    const Single f = data.point(k).frequency;
    if (band.points == 0 || f < band.fromMhz) band.fromMhz = f;
    if (band.points == 0 || f > band.toMhz) band.toMhz = f;
    ++band.points;
  }
  return band;
}

std::string_view subcircuitName(Side side) { return side == Side::Input ? "AMP_INPUT_MATCH" : "AMP_OUTPUT_MATCH"; }

std::string spiceNetlist(const NetworkCircuit& network, Side side, const SweepBand& band,
                         const HandoffDesign& design, std::string_view dataSetName) {
  Netlist net;
  const std::string_view name = subcircuitName(side);
  // The first line of a SPICE deck is its title, whatever it holds.
  net.comment(std::string(side == Side::Input ? "Input" : "Output") +
              " matching network of the amplifier, by designer");
  net.comment(design.title);
  if (!design.device.empty()) net.comment(design.device);
  net.comment("Data set: " + std::string(dataSetName));
  net.comment(side == Side::Input ? "Input:  " + design.input : "Output: " + design.output);
  if (!design.medium.empty()) net.comment("Lines: " + design.medium);
  net.comment(side == Side::Input ? "Port 1 (node 1) the 50-ohm source, port 2 (node 2) the device's input"
                                  : "Port 1 (node 1) the device's output, port 2 (node 2) the 50-ohm load");
  net.line("");
  net.line(".subckt " + std::string(name) + " 1 2 0");
  if (const auto* l = std::get_if<LCircuit>(&network)) {
    lumpedNetwork(net, *l, side);
  } else {
    lineNetwork(net, std::get<LineCircuit>(network), side);
  }
  net.line(".ends " + std::string(name));
  net.line("");
  net.comment("The network between two 50-ohm ports, swept over the data set's band");
  net.line("V1 p1 0 dc 0 ac 1 portnum 1 z0 50");
  net.line("V2 p2 0 dc 0 ac 0 portnum 2 z0 50");
  net.line("X1 p1 p2 0 " + std::string(name));
  const auto hz = [](Single mhz) { return siNumber(static_cast<double>(core::hzFromMhz(mhz).value())); };
  net.line(".sp lin " + std::to_string(band.points) + " " + hz(band.fromMhz) + " " + hz(band.toMhz));
  net.line(".control");
  net.line("run");
  net.line("set numdgt=12");
  net.line("print s_1_1 s_2_1 s_1_2 s_2_2");
  // Without it a batch run ends with a failure status, the analysis done.
  net.line("quit");
  net.line(".endc");
  net.line(".end");
  return net.text();
}

// --------------------------------------------------------------------- CSV

std::string responseCsv(const std::vector<ResponseRow>& rows, bool withNoise) {
  std::string out = formats::csvText("Frequency (MHz)");
  for (const auto& c : kCsvColumns) out += "," + formats::csvText(c.head);
  out += "," + formats::csvText("Conditionally stable (mu <= 1)");
  if (withNoise) out += "," + formats::csvText("NF (dB)");
  out += kEnd;
  for (const auto& r : rows) {
    out += formats::shortestSingle(r.frequencyMhz);
    for (const auto& c : kCsvColumns) out += "," + csvFigure(r.*c.figure);
    out += ",";
    if (r.mu.ok) out += formats::csvText(r.conditional ? "yes" : "no");
    if (withNoise) out += "," + csvFigure(r.nfDb);
    out += kEnd;
  }
  return out;
}

}  // namespace program
