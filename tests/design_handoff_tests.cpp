// The hand-off files of a designed amplifier, each read by the tool it is
// for: every netlist run by ngspice (lumped and line networks) and its
// S-parameters held against the program's network; the Touchstone file of
// the amplifier read by scikit-rf and held against the response table; the
// CSV read by Python's csv module and held against the table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <sstream>
#include <string>
#include <vector>

#include "design/handoff.h"
#include "formats/csv.h"
#include "design/line_screens.h"
#include "design/linematch.h"
#include "design/microstrip.h"
#include "design/response.h"
#include "example_devices.h"
#include "peer_run.h"

using core::Single;
using namespace program;
using cd = std::complex<double>;
using testing_support::NgspiceRun;
using testing_support::ngspiceS;
using testing_support::runPython;
using testing_support::runScikitRf;

namespace {

double d(Single s) { return static_cast<double>(s.value()); }
cd toCd(Complex c) { return {d(c.re), d(c.im)}; }

const HandoffDesign kDesign{"Response of the amplifier: TEST.DAT, designed at 1000 MHz, values as designed",
                            "50-ohm source, shunt 2 pF, series 10 nH, device",
                            "device, series 10 nH, shunt 2 pF, 50-ohm load", "", ""};

// ngspice's S-parameters of the netlist against the program's network at
// the same frequencies of the sweep (evenly spaced over the band), to 1e-4.
void expectNgspiceAgrees(const NetworkCircuit& c, Side side, const SweepBand& band, const std::string& what,
                         const std::vector<int>& compared = {}) {
  const std::string netlist = spiceNetlist(c, side, band, kDesign, "TEST.DAT");
  const NgspiceRun run = ngspiceS(netlist);
  ASSERT_EQ(run.tables.size(), 4u) << what << "\n" << netlist << run.output;
  for (int k = 0; k < band.points; ++k) {
    if (!compared.empty() && std::find(compared.begin(), compared.end(), k) == compared.end()) continue;
    const double mhz = d(band.fromMhz) + (d(band.toMhz) - d(band.fromMhz)) * k / (band.points - 1);
    const twoport::SMatrix ours = twoport::sFromAbcd(networkAbcd(c, side, Single(static_cast<float>(mhz))));
    const cd mine[4] = {toCd(ours.s11), toCd(ours.s21), toCd(ours.s12), toCd(ours.s22)};
    for (std::size_t j = 0; j < 4; ++j) {
      ASSERT_EQ(run.tables[j].size(), static_cast<std::size_t>(band.points)) << what << "\n" << netlist << run.output;
      EXPECT_LT(std::abs(mine[j] - run.tables[j][static_cast<std::size_t>(k)]), 1e-4)
          << what << ": S" << j << " at " << mhz << " MHz\n"
          << netlist;
    }
  }
}

// L-sections of both arrangements on both sides, 400 to 1600 MHz; one with
// an inductance of zero (a wire).
TEST(Handoff, LumpedNetlistsAgreeWithNgspice) {
  const Element l{ElementKind::Inductor, 12.5f}, c{ElementKind::Capacitor, 3.3f}, wire{ElementKind::Inductor, 0};
  const struct {
    LCircuit circuit;
    const char* what;
  } kCases[] = {
      {{ShuntAt::Device, l, c}, "series L, shunt C at the device"},
      {{ShuntAt::FiftyOhms, c, l}, "series C, shunt L at 50 ohms"},
      {{ShuntAt::FiftyOhms, wire, c}, "a wire in series, shunt C"},
  };
  const SweepBand band{7, 400, 1600};
  for (const auto& k : kCases)
    for (const Side side : {Side::Input, Side::Output})
      expectNgspiceAgrees(k.circuit, side, band, std::string(k.what) + (side == Side::Input ? ", input" : ", output"));
}

// Every line network of both kinds of stub and the quarter-wave
// transformer between a device end and 50 ohms at 2 GHz, ideal lines,
// across 0.5 to 3.5 GHz; in microstrip on FR-4 the ideal line of the
// design frequency's permittivity: the same at 2 GHz.
TEST(Handoff, LineNetlistsAgreeWithNgspice) {
  const Single f0 = 2e9f;
  Medium ideal;
  Medium fr4;
  fr4.kind = Medium::Kind::Microstrip;
  fr4.substrate = {"FR-4", 4.4f, 1.6f, 0.035f};
  int kinds[3] = {0, 0, 0};
  for (const Medium& m : {ideal, fr4}) {
    for (const LineSolutions& s : lineSolutions({18, -25}, {50, 0}, 50)) {
      for (const LineNetwork& n : s.networks) {
        const LineCircuit c{n, m, f0, lineDimensions(m, n.series.z0, f0), lineDimensions(m, n.second.z0, f0)};
        const bool strip = m.kind == Medium::Kind::Microstrip;
        ++kinds[static_cast<int>(n.kind)];
        for (const Side side : {Side::Input, Side::Output}) {
          const std::string what = std::string(lineNetworkName(n.kind)) + (strip ? " in microstrip" : " ideal");
          if (strip) {
            expectNgspiceAgrees(c, side, {7, 500, 3500}, what, {3});
            const std::string net = spiceNetlist(c, side, {7, 500, 3500}, kDesign, "T");
            EXPECT_NE(net.find("dispersion of eeff across the band is left out"), std::string::npos);
          } else {
            expectNgspiceAgrees(c, side, {7, 500, 3500}, what);
          }
        }
      }
    }
  }
  for (const int k : kinds) EXPECT_GT(k, 0);
}

// A name cannot carry an element or a control line into the netlist: every
// line of it is printable ASCII, and the subcircuit holds only plain SPICE
// elements (no ngspice-only syntax, for KiCad's simulator).
TEST(Handoff, NetlistCommentsCannotInject) {
  HandoffDesign evil = kDesign;
  evil.title = "amp\nV9 1 0 dc 5\r.end\x1b[2J\\";
  const std::string net =
      spiceNetlist(LCircuit{ShuntAt::Device, {ElementKind::Inductor, 5}, {ElementKind::Capacitor, 1}}, Side::Input,
                   {3, 100, 300}, evil, "X\n.include /etc/passwd");
  std::istringstream in(net);
  std::string line;
  bool inSubckt = false;
  while (std::getline(in, line)) {
    for (const char ch : line) EXPECT_TRUE(ch >= 0x20 && ch < 0x7f && ch != '\\') << line;
    EXPECT_NE(line.rfind("V9", 0), 0u) << line;
    EXPECT_NE(line.rfind(".include", 0), 0u) << line;
    if (line.rfind(".ends", 0) == 0) inSubckt = false;
    if (inSubckt && !line.empty() && line[0] != '*') {
      EXPECT_NE(std::string("LCTRV").find(line[0]), std::string::npos) << line;
    }
    if (line.rfind(".subckt", 0) == 0) {
      EXPECT_EQ(line, ".subckt AMP_INPUT_MATCH 1 2 0");
      inSubckt = true;
    }
  }
  EXPECT_NE(net.find("\n* amp?V9 1 0 dc 5?.end?[2J?\n"), std::string::npos) << net;
}

// ---------------------------------------------------------------- CSV

// The cells themselves (quoting, the formula guard) are the shared CSV
// writer's, tested with it; here the numbers the response table gives.
TEST(Handoff, CsvNumbers) {
  // Numbers stay numbers, a negative one included, to the single's last digit.
  EXPECT_EQ(formats::shortestSingle(Single(-12.5f)), "-12.5");
  EXPECT_EQ(formats::shortestSingle(Single(0.1f)), "0.1");
  EXPECT_EQ(formats::shortestSingle(Single(1.2345678f)), "1.2345678");
}

// The design example's device at three frequencies, the L-networks of its
// simultaneous match at the middle one.
struct Amplifier {
  DataSet data;
  NetworkCircuit input, output;
  std::vector<ResponseRow> rows;
};
Amplifier exampleAmplifier() {
  using testing_support::kDesignExample;
  using testing_support::pointOf;
  Amplifier a;
  a.data.pointCount = 3;
  a.data.fileName = "TEST.DAT";
  a.data.point(1) = pointOf(kDesignExample, 800);
  a.data.point(2) = pointOf(kDesignExample, 1000);
  a.data.point(3) = pointOf({0.45f, -75, 0.06f, 35, 3.4f, 90, 0.55f, -40}, 1200);
  // The networks turn 50 ohms into 20 - j15 at the input and 60 + j40 at
  // the output, at 1 GHz.
  const Single omega = Single(2) * core::kPi * Single(1e9f);
  const auto firstWorking = [](const CircuitOptions& options) {
    for (const CircuitOption& o : options)
      if (o.works) return o.circuit;
    ADD_FAILURE() << "no circuit works";
    return LCircuit{};
  };
  a.input = firstWorking(circuitOptions(20, 15, omega));
  a.output = firstWorking(circuitOptions(60, -40, omega));
  for (int k = 1; k <= 3; ++k) a.rows.push_back(responseAt(a.data.point(k), a.input, a.output));
  return a;
}

// Python's csv module reads the file: the header's units, and every value
// equal to the table's single (as a double), a faulted one empty.
TEST(Handoff, CsvReadByPythonEqualsTheTable) {
  Amplifier a = exampleAmplifier();
  a.rows[1].k = Figure{false, 0, "Division by zero"};
  a.rows[2].nfDb = Figure{true, 2.5f, ""};
  const std::string csv = responseCsv(a.rows, true);
  const std::string out = runPython(R"(
import csv, sys
rows = list(csv.reader(sys.stdin, strict=True))
print(len(rows), len(rows[0]))
print("|".join(rows[0]))
for r in rows[1:]:
    print(" ".join(repr(float(c)) if c not in ("", "yes", "no") else ("<" + c + ">") for c in r))
)",
                                      csv);
  std::istringstream in(out);
  std::string line;
  std::getline(in, line);
  EXPECT_EQ(line, "4 11");
  std::getline(in, line);
  EXPECT_EQ(line,
            "Frequency (MHz)|GT (dB)|Input return loss (dB)|Input VSWR|Output return loss (dB)|Output VSWR|K|"
            "|Delta||mu|Conditionally stable (mu <= 1)|NF (dB)");
  for (const ResponseRow& r : a.rows) {
    std::getline(in, line);
    std::istringstream cells(line);
    std::string cell;
    std::vector<std::string> got;
    while (cells >> cell) got.push_back(cell);
    ASSERT_EQ(got.size(), 11u) << line;
    const Figure* figures[] = {&r.gtDb, &r.inRlDb, &r.inVswr, &r.outRlDb, &r.outVswr, &r.k, &r.deltaMag, &r.mu};
    // Each number reads back as the very single of the table.
    const auto single = [](const std::string& text) { return static_cast<float>(std::stod(text)); };
    EXPECT_EQ(single(got[0]), r.frequencyMhz.value());
    for (std::size_t i = 0; i < 8; ++i) {
      if (figures[i]->ok) {
        EXPECT_EQ(single(got[i + 1]), figures[i]->value.value()) << line;
      } else {
        EXPECT_EQ(got[i + 1], "<>") << line;
      }
    }
    EXPECT_EQ(got[9], r.conditional ? "<yes>" : "<no>");
    EXPECT_EQ(got[10], r.nfDb.ok ? "2.5" : "<>");
  }
}

// ---------------------------------------------------------- Touchstone

// scikit-rf reads the amplifier's file; its transducer gain, return
// losses, K and |Delta| at 50 ohms agree with the response table.
TEST(Handoff, TouchstoneReadByScikitRfAgreesWithTheTable) {
  const Amplifier a = exampleAmplifier();
  const HandoffText file = amplifierTouchstone(a.data, a.input, a.output, kDesign, "02-03-1992", "14:05:09");
  ASSERT_TRUE(file.refusal.empty()) << file.refusal;
  EXPECT_EQ(file.bytes.rfind("! Response of the amplifier: TEST.DAT", 0), 0u) << file.bytes;
  EXPECT_NE(file.bytes.find("! Added to the device: input network, 50-ohm source, shunt 2 pF"), std::string::npos);
  const std::string out = runScikitRf(R"(
import sys, tempfile, os, numpy
d = tempfile.mkdtemp()
path = os.path.join(d, "amp.s2p")
with open(path, "wb") as f:
    f.write(sys.stdin.buffer.read())
n = skrf.Network(path)
s = n.s
for k in range(len(n.f)):
    s11, s12, s21, s22 = s[k, 0, 0], s[k, 0, 1], s[k, 1, 0], s[k, 1, 1]
    delta = abs(s11 * s22 - s12 * s21)
    print(n.f[k] / 1e6, 20 * numpy.log10(abs(s21)), -20 * numpy.log10(abs(s11)), -20 * numpy.log10(abs(s22)),
          n.stability[k], delta)
)",
                                      file.bytes);
  std::istringstream in(out);
  for (const ResponseRow& r : a.rows) {
    double f, gt, inRl, outRl, k, delta;
    ASSERT_TRUE(in >> f >> gt >> inRl >> outRl >> k >> delta) << out;
    EXPECT_NEAR(f, d(r.frequencyMhz), 1e-6);
    EXPECT_NEAR(gt, d(r.gtDb.value), 1e-4);
    EXPECT_NEAR(inRl, d(r.inRlDb.value), 1e-4 * std::max(1.0, inRl));
    EXPECT_NEAR(outRl, d(r.outRlDb.value), 1e-4 * std::max(1.0, outRl));
    EXPECT_NEAR(k, d(r.k.value), 1e-4 * std::max(1.0, k));
    EXPECT_NEAR(delta, d(r.deltaMag.value), 1e-4);
  }
}

// A frequency where the cascade has no value refuses the whole file.
TEST(Handoff, TouchstoneRefusedWhereTheAmplifierHasNoValue) {
  Amplifier a = exampleAmplifier();
  // A shunt inductance of zero shorts the port: no chain matrix there.
  const LCircuit shorted{ShuntAt::Device, {ElementKind::Inductor, 5}, {ElementKind::Inductor, 0}};
  const HandoffText file = amplifierTouchstone(a.data, shorted, a.output, kDesign, "d", "t");
  EXPECT_TRUE(file.bytes.empty());
  EXPECT_EQ(file.refusal.rfind("At 800 MHz the amplifier has no S-parameters (", 0), 0u) << file.refusal;
}

// A design for the device interpolated between two points says so under
// its title in both files, as every screen and report of it does.
TEST(Handoff, AnInterpolatedDeviceIsNamedInTheFiles) {
  Amplifier a = exampleAmplifier();
  HandoffDesign design = kDesign;
  design.device = "Device interpolated at 1234 MHz between the data set's 1000 and 1500 MHz";
  const HandoffText file = amplifierTouchstone(a.data, a.input, a.output, design, "d", "t");
  EXPECT_EQ(file.bytes.rfind("! " + design.title + "\r\n! " + design.device + "\r\n", 0), 0u) << file.bytes;
  const std::string net = spiceNetlist(a.input, Side::Input, {3, 100, 300}, design, "T");
  EXPECT_NE(net.find("\n* " + design.title + "\n* " + design.device + "\n"), std::string::npos) << net;
}

// A fractional count (an old file's) gives the table three rows: the file
// holds those three, not a fourth point of the device alone.
TEST(Handoff, TouchstoneHoldsTheTablesFrequencies) {
  Amplifier a = exampleAmplifier();
  a.data.pointCount = 3.5f;
  a.data.point(4) = testing_support::pointOf(testing_support::kDesignExample, 1400);
  const HandoffText file = amplifierTouchstone(a.data, a.input, a.output, kDesign, "d", "t");
  ASSERT_TRUE(file.refusal.empty()) << file.refusal;
  EXPECT_NE(file.bytes.find("\n       1200 "), std::string::npos) << file.bytes;
  EXPECT_EQ(file.bytes.find("\n       1400 "), std::string::npos) << file.bytes;
}

}  // namespace
