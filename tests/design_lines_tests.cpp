// Matching with transmission lines: the single stub and the quarter-wave
// transformer against textbook examples, microstrip against published
// values and formulas, the match at the design frequency, and the networks
// across the band against ngspice's ideal transmission lines.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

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

namespace {

double d(Single s) { return static_cast<double>(s.value()); }
cd toCd(Complex c) { return {d(c.re), d(c.im)}; }
double wl(Single theta) { return d(wavelengthsOf(theta)); }

// Return loss of what a network presents against the conjugate of the
// source: |(Zin - conj(Zs)) / (Zin + Zs)|.
double returnLossDb(Complex zin, Complex source) {
  const cd z = toCd(zin), s = toCd(source);
  return -20 * std::log10(std::abs((z - std::conj(s)) / (z + s)));
}

// ------------------------------------------------------------ single stub

// Pozar, Microwave Engineering, Example 5.2 of the 3rd edition (ZL = 60 -
// j80 ohms, shorted stubs) and of the 4th (ZL = 15 + j10 ohms, open stubs),
// both on 50-ohm lines: the distances and stub lengths in wavelengths as
// the book gives them (to the chart's 0.001 wavelength); the other stub of
// each is the given one a quarter wave shorter or longer.
struct StubCase {
  float loadR, loadX;
  LineNetworkKind kind;
  double d1, l1, d2, l2;
};
const StubCase kPozarStubs[] = {
    {60, -80, LineNetworkKind::ShortedStub, 0.110, 0.095, 0.260, 0.405},
    {60, -80, LineNetworkKind::OpenStub, 0.110, 0.345, 0.260, 0.155},
    {15, 10, LineNetworkKind::OpenStub, 0.044, 0.147, 0.387, 0.353},
    {15, 10, LineNetworkKind::ShortedStub, 0.044, 0.397, 0.387, 0.103},
};

TEST(SingleStub, PozarExamplesBothSolutions) {
  for (const auto& c : kPozarStubs) {
    SCOPED_TRACE(c.loadR);
    const LineSolutions s = singleStubs({c.loadR, c.loadX}, {50, 0}, 50, c.kind);
    ASSERT_EQ(s.networks.size(), 2u) << s.whyNot;
    EXPECT_NEAR(wl(s.networks[0].series.theta), c.d1, 0.0006);
    EXPECT_NEAR(wl(s.networks[0].second.theta), c.l1, 0.0006);
    EXPECT_NEAR(wl(s.networks[1].series.theta), c.d2, 0.0006);
    EXPECT_NEAR(wl(s.networks[1].second.theta), c.l2, 0.0006);
    // The point where the stub sits lies on the unit conductance circle.
    for (const auto& n : s.networks) EXPECT_NEAR(std::real(50.0 / toCd(n.point)), 1.0, 1e-5);
  }
}

TEST(SingleStub, NoSolutionWhenTheCirclesDoNotMeet) {
  // A 60-ohm load (|Gamma| 0.09 on 50-ohm line) cannot reach the 5-ohm
  // source's conductance, 10 times the line's: its circle starts at
  // |Gamma| = 0.82.
  const LineSolutions s = singleStubs({60, 0}, {5, 0}, 50, LineNetworkKind::OpenStub);
  EXPECT_TRUE(s.networks.empty());
  EXPECT_EQ(s.whyNot, "the load's |Gamma| circle never meets the source's conductance circle");
  // The load on the line's own impedance needs no series line at all.
  const LineSolutions same = singleStubs({50, 0}, {50, 0}, 50, LineNetworkKind::OpenStub);
  ASSERT_EQ(same.networks.size(), 1u);
  EXPECT_EQ(d(same.networks[0].series.theta), 0);
}

// ------------------------------------------------------------ quarter wave

// Worked by hand: a 100-ohm load on 50 ohms is real where it is (R = 100,
// Zq = sqrt(5000) = 70.71) and a quarter wave on (R = 25, Zq = 35.36); a
// load of 50 + j50 has Gamma = (1 + 2j) / 5, |Gamma| = 0.4472 at 63.43
// degrees: R = 130.9 ohms 0.0881 wavelength on (Zq = 80.90), and 19.10
// ohms at 0.3381 wavelength (Zq = 30.90).
struct QuarterCase {
  float loadR, loadX;
  double d1, r1, zq1, d2, r2, zq2;
};
const QuarterCase kQuarters[] = {
    {100, 0, 0.0, 100, 70.711, 0.25, 25, 35.355},
    {50, 50, 0.08810, 130.90, 80.902, 0.33810, 19.098, 30.902},
};

TEST(QuarterWave, BothPointsAndTheSections) {
  for (const auto& c : kQuarters) {
    SCOPED_TRACE(c.loadR);
    const LineSolutions s = quarterWaves({c.loadR, c.loadX}, {50, 0}, 50);
    ASSERT_EQ(s.networks.size(), 2u);
    const double expected[2][3] = {{c.d1, c.r1, c.zq1}, {c.d2, c.r2, c.zq2}};
    for (int i = 0; i < 2; ++i) {
      const LineNetwork& n = s.networks[static_cast<std::size_t>(i)];
      EXPECT_NEAR(wl(n.series.theta), expected[i][0], 2e-5);
      EXPECT_NEAR(d(n.point.re), expected[i][1], 0.01);
      EXPECT_NEAR(d(n.second.z0), expected[i][2], 0.002);
      EXPECT_NEAR(wl(n.second.theta), 0.25, 1e-6);
    }
  }
  // A source with reactance cannot be met by a section that presents a
  // resistance.
  const LineSolutions s = quarterWaves({100, 0}, {50, 10}, 50);
  EXPECT_TRUE(s.networks.empty());
  EXPECT_EQ(s.whyNot, "the source has reactance, and a quarter-wave section presents a resistance");
}

// ------------------------------------------------------------ the match

// Every network, ended in its load, presents the source's conjugate within
// 40 dB of return loss: textbook loads, the sample FET's ends at 10 GHz (its
// conjugate S11 and S22), lines of 50 and of 75 ohms, complex sources.
TEST(LineMatch, EveryNetworkPresentsTheSourcesConjugate) {
  const struct {
    Complex load, source;
    float z0;
  } kCases[] = {
      {{60, -80}, {50, 0}, 50},   {{15, 10}, {50, 0}, 50},    {{6.2f, 21.5f}, {50, 0}, 50},
      {{180, -95}, {50, 0}, 50},  {{60, -80}, {50, 0}, 75},   {{30, 40}, {25, -20}, 50},
      {{500, 0}, {50, 0}, 50},    {{0.5f, 3}, {50, 0}, 50},   {{50, 0}, {50, 0}, 50},
  };
  int checked = 0;
  for (const auto& c : kCases) {
    for (const LineSolutions& s : lineSolutions(c.load, c.source, c.z0)) {
      for (const LineNetwork& n : s.networks) {
        EXPECT_GT(returnLossDb(presentedImpedance(n, c.load), c.source), 40)
            << d(c.load.re) << " " << d(c.load.im) << " kind " << static_cast<int>(n.kind);
        ++checked;
      }
    }
  }
  EXPECT_GT(checked, 40);
}

// The chain matrix of the built network at the design frequency agrees:
// the input side (50-ohm source at port 1) ended in the load at port 2.
TEST(LineMatch, ChainMatrixAtTheDesignFrequency) {
  const Complex load{15, 10};
  for (const LineSolutions& s : lineSolutions(load, {50, 0}, 50)) {
    for (const LineNetwork& n : s.networks) {
      Medium m;
      m.eeff = 2.5f;
      const LineCircuit c{n, m, 2e9f, lineDimensions(m, n.series.z0, 2e9f), lineDimensions(m, n.second.z0, 2e9f)};
      const Abcd t = lineCircuitAbcd(c, Side::Input, 2000);
      const cd zin = (toCd(t.m11) * toCd(load) + toCd(t.m12)) / (toCd(t.m21) * toCd(load) + toCd(t.m22));
      EXPECT_LT(std::abs(zin - cd(50, 0)), 0.5);
    }
  }
}

// The sample FET at 10 GHz (examples/FET.s2p) matched conjugately at both
// ports with every pair of line networks, microstrip on RO4350B: at the
// design frequency the amplifier is matched at both ends (return loss above
// 40 dB) and gives the maximum available gain; off it, the match goes.
TEST(LineMatch, AmplifierWithLinesIsMatchedAtTheDesignFrequency) {
  const auto mag = [](double db) { return static_cast<float>(std::pow(10.0, db / 20)); };
  const testing_support::DeviceDeg fet{mag(-3.782), -142.2f, mag(-20.087), 12.2f,
                                       mag(7.121),  40.8f,   mag(-8.024),  -97.8f};
  const auto rectOf = [](float m, float deg) { return std::polar(static_cast<double>(m), deg * M_PI / 180); };
  const cd s11 = rectOf(fet.s11m, fet.s11a), s12 = rectOf(fet.s12m, fet.s12a), s21 = rectOf(fet.s21m, fet.s21a),
           s22 = rectOf(fet.s22m, fet.s22a);
  // The simultaneous conjugate match: Gamma_S = (B1 - sqrt(B1^2 - 4 |C1|^2)) / (2 C1), and Gamma_L alike.
  const cd delta = s11 * s22 - s12 * s21;
  const double b1 = 1 + std::norm(s11) - std::norm(s22) - std::norm(delta);
  const double b2 = 1 + std::norm(s22) - std::norm(s11) - std::norm(delta);
  const cd c1 = s11 - delta * std::conj(s22), c2 = s22 - delta * std::conj(s11);
  const cd gs = (b1 - std::sqrt(b1 * b1 - 4 * std::norm(c1))) / (2.0 * c1);
  const cd gl = (b2 - std::sqrt(b2 * b2 - 4 * std::norm(c2))) / (2.0 * c2);
  const cd zs = 50.0 * (1.0 + gs) / (1.0 - gs), zl = 50.0 * (1.0 + gl) / (1.0 - gl);
  const double k = (1 - std::norm(s11) - std::norm(s22) + std::norm(delta)) / (2 * std::abs(s12 * s21));
  const double gmagDb = 10 * std::log10(std::abs(s21 / s12) * (k - std::sqrt(k * k - 1)));
  const auto single = [](cd z) { return Complex{Single(static_cast<float>(z.real())), Single(static_cast<float>(z.imag()))}; };

  Medium m;
  m.kind = Medium::Kind::Microstrip;
  m.substrate = commonSubstrates()[3];
  const Single f0 = 10e9f;
  const auto built = [&](Complex load) {
    std::vector<LineCircuit> c;
    for (const LineSolutions& s : lineSolutions(load, {50, 0}, 50))
      for (const LineNetwork& n : s.networks)
        c.push_back({n, m, f0, lineDimensions(m, n.series.z0, f0), lineDimensions(m, n.second.z0, f0)});
    return c;
  };
  const auto inputs = built(single(std::conj(zs))), outputs = built(single(std::conj(zl)));
  ASSERT_EQ(inputs.size(), 6u);
  ASSERT_EQ(outputs.size(), 6u);
  const FrequencyPoint at = testing_support::pointOf(fet, 10000);
  const FrequencyPoint off = testing_support::pointOf(fet, 8000);
  for (const auto& in : inputs) {
    for (const auto& out : outputs) {
      const ResponseRow row = responseAt(at, in, out);
      ASSERT_TRUE(row.gtDb.ok && row.inRlDb.ok && row.outRlDb.ok);
      EXPECT_GT(d(row.inRlDb.value), 40);
      EXPECT_GT(d(row.outRlDb.value), 40);
      EXPECT_NEAR(d(row.gtDb.value), gmagDb, 0.01);
      EXPECT_LT(d(responseAt(off, in, out).inRlDb.value), 30);
    }
  }
}

// ------------------------------------------------------------ microstrip

Medium microstripOn(float er, float hMm, float tMm) {
  Medium m;
  m.kind = Medium::Kind::Microstrip;
  m.substrate = {"test", er, hMm, tMm};
  return m;
}

// Pozar, Microwave Engineering, Example 3.7 (3rd edition: 50 ohms on er
// 2.20, 1.27 mm: W = 3.91 mm, eeff 1.87, a quarter wave at 2.5 GHz 21.9 mm)
// and Example 3.7 (4th edition: 50 ohms on er 9.9, 0.5 mm: W = 0.483 mm,
// eeff 6.665, 270 degrees at 10 GHz 8.72 mm). The book's closed forms are
// Wheeler's and Hammerstad's synthesis, good to about 1 %: Hammerstad and
// Jensen's width and static eeff agree to 1 %.
TEST(Microstrip, PozarExamples) {
  const struct {
    float er, h, z0;
    double w, eeff;
  } kCases[] = {{2.2f, 1.27f, 50, 3.91, 1.87}, {9.9f, 0.5f, 50, 0.483, 6.665}};
  for (const auto& c : kCases) {
    const LineDimensions dim = lineDimensions(microstripOn(c.er, c.h, 0), c.z0, 1e6f);
    ASSERT_TRUE(dim.ok);
    EXPECT_NEAR(d(dim.widthMm), c.w, 0.01 * c.w);
    EXPECT_NEAR(d(dim.eeff0), c.eeff, 0.01 * c.eeff);
    EXPECT_TRUE(dim.notes.empty());
  }
  // The physical length of the book's lines from the static eeff.
  const LineDimensions a = lineDimensions(microstripOn(2.2f, 1.27f, 0), 50, 1e6f);
  EXPECT_NEAR(0.25 * d(freeSpaceWavelengthMm(2.5e9f)) / std::sqrt(d(a.eeff0)), 21.9, 0.2);
}

// Hammerstad's synthesis as Pozar gives it (eq. 3.197, and eeff 3.195), a
// published closed form of its own: W/h from A or B, then
// eeff = (er + 1) / 2 + (er - 1) / 2 / sqrt(1 + 12 h / W). The widths agree
// to 1 %, the eeff to 1 % where the simple formula holds (W/h above 0.3).
TEST(Microstrip, WidthsAgreeWithHammerstadSynthesis) {
  for (double er : {2.2, 3.55, 4.4, 9.9}) {
    for (double z0 : {25.0, 50.0, 75.0, 100.0}) {
      SCOPED_TRACE(er * 1000 + z0);
      const double a = z0 / 60 * std::sqrt((er + 1) / 2) + (er - 1) / (er + 1) * (0.23 + 0.11 / er);
      const double b = 377 * M_PI / (2 * z0 * std::sqrt(er));
      double u = 8 * std::exp(a) / (std::exp(2 * a) - 2);
      if (u > 2) u = 2 / M_PI * (b - 1 - std::log(2 * b - 1) + (er - 1) / (2 * er) * (std::log(b - 1) + 0.39 - 0.61 / er));
      const double eeff = (er + 1) / 2 + (er - 1) / 2 / std::sqrt(1 + 12 / u);
      const LineDimensions dim =
          lineDimensions(microstripOn(static_cast<float>(er), 1, 0), Single(static_cast<float>(z0)), 1e6f);
      ASSERT_TRUE(dim.ok);
      EXPECT_NEAR(d(dim.u), u, 0.01 * u);
      if (u > 0.3) {
        EXPECT_NEAR(d(dim.eeff0), eeff, 0.01 * eeff);
      }
      // The width found gives the impedance back.
      EXPECT_NEAR(d(microstripStatic(dim.u, Single(static_cast<float>(er)), 0).z0), z0, 1e-4 * z0);
    }
  }
}

// The common substrates at 50 ohms, with their copper: Hammerstad and
// Jensen's thickness correction against Bahl and Garg's published one
// (the strip widened by t / pi (1 + ln(2 h / t)) for W/h >= 1 / 2 pi) on
// the zero-thickness width: within 1 %.
TEST(Microstrip, ThicknessCorrectionAgreesWithBahlAndGarg) {
  for (const Substrate& s : commonSubstrates()) {
    SCOPED_TRACE(s.name);
    Medium thin = microstripOn(s.er.value(), s.heightMm.value(), 0);
    Medium thick = microstripOn(s.er.value(), s.heightMm.value(), s.copperMm.value());
    const LineDimensions w0 = lineDimensions(thin, 50, 1e6f), wt = lineDimensions(thick, 50, 1e6f);
    ASSERT_TRUE(w0.ok && wt.ok);
    const double t = d(s.copperMm), h = d(s.heightMm);
    const double bahlGarg = d(w0.widthMm) - t / M_PI * (1 + std::log(2 * h / t));
    EXPECT_NEAR(d(wt.widthMm), bahlGarg, 0.01 * bahlGarg);
    EXPECT_LT(d(wt.widthMm), d(w0.widthMm));
  }
}

// Kirschning and Jansen's dispersion: the static eeff at low frequency,
// rising towards er; against Getsinger's published model,
//   eeff(f) = er - (er - eeff0) / (1 + G (f / fp)^2),
//   fp = Z0 / (2 mu0 h), G = 0.6 + 0.009 Z0,
// to 1 % up to f h = 8 GHz mm (beyond, Getsinger's rises faster than the
// measured curves Kirschning and Jansen fitted).
TEST(Microstrip, DispersionAgainstGetsinger) {
  const struct {
    float er, h;
  } kBoards[] = {{9.9f, 0.635f}, {4.4f, 1.6f}, {3.66f, 0.762f}, {3.55f, 0.508f}};
  for (const auto& b : kBoards) {
    const Medium m = microstripOn(b.er, b.h, 0);
    const LineDimensions dim = lineDimensions(m, 50, 1e6f);
    EXPECT_NEAR(d(permittivityAt(m, dim, 1e6f)), d(dim.eeff0), 1e-5);
    double last = d(dim.eeff0);
    for (float ghz : {1.0f, 2.0f, 5.0f, 10.0f, 20.0f, 40.0f}) {
      SCOPED_TRACE(b.er * 1000 + ghz);
      const double e = d(permittivityAt(m, dim, Single(ghz * 1e9f)));
      EXPECT_GT(e, last);
      EXPECT_LT(e, b.er);
      last = e;
      const double fp = 50 / (2 * 4e-7 * M_PI * b.h * 1e-3), g = 0.6 + 0.009 * 50;
      const double getsinger = b.er - (b.er - d(dim.eeff0)) / (1 + g * std::pow(ghz * 1e9 / fp, 2));
      if (ghz * b.h <= 8) {
        EXPECT_NEAR(e, getsinger, 0.01 * getsinger);
      }
    }
  }
}

TEST(Microstrip, ImpossibleLinesAreSaidSo) {
  const Medium fr4 = microstripOn(4.4f, 1.6f, 0.035f);
  // Two ohms need a strip wider than the formulas reach.
  // A tenth of an ohm needs a strip wider than the search reaches; one ohm
  // a strip beyond W/h 100, where the formulas end.
  const LineDimensions none = lineDimensions(fr4, 0.1f, 1e9f);
  EXPECT_FALSE(none.ok);
  ASSERT_EQ(none.notes.size(), 1u);
  EXPECT_EQ(none.notes[0].rfind("no strip on test has 0.1 ohms", 0), 0u) << none.notes[0];
  const LineDimensions wide = lineDimensions(fr4, 1, 1e8f);
  ASSERT_TRUE(wide.ok);
  ASSERT_FALSE(wide.notes.empty());
  EXPECT_NE(wide.notes[0].find("is outside 0.01 to 100, where its formulas hold"), std::string::npos) << wide.notes[0];
  // 150 ohms on 1.6 mm FR-4: W/h below 0.1, 0.06 mm wide.
  const LineDimensions narrow = lineDimensions(fr4, 150, 1e9f);
  ASSERT_TRUE(narrow.ok);
  ASSERT_FALSE(narrow.notes.empty());
  EXPECT_NE(narrow.notes[0].find("where the dispersion formula holds"), std::string::npos) << narrow.notes[0];
  // 10 ohms at 12 GHz on 1.6 mm FR-4: wide enough for a transverse mode.
  const LineDimensions tooWide = lineDimensions(fr4, 10, 12e9f);
  ASSERT_TRUE(tooWide.ok);
  bool transverse = false;
  for (const auto& n : tooWide.notes) transverse = transverse || n.find("transverse mode") != std::string::npos;
  EXPECT_TRUE(transverse);
}

// ------------------------------------------------------------ ngspice

// The line networks between the sample FET's ends at 10 GHz and 50 ohms, as
// a circuit of ideal lines in ngspice (ports of 50 ohms, each line a T
// element of its impedance and the delay of its electrical length at
// 10 GHz), 2 to 12 GHz: S-parameters within 1e-3 of the program's.
TEST(LineMatch, NetworksAcrossTheBandAgreeWithNgspice) {
  const Complex loads[] = {{6.2f, 21.5f}, {180, -95}};
  const Single f0 = 10e9f;
  Medium ideal;
  ideal.eeff = 1;
  int compared = 0;
  for (const Complex& load : loads) {
    for (const LineSolutions& s : lineSolutions(load, {50, 0}, 50)) {
      for (const LineNetwork& n : s.networks) {
        for (Side side : {Side::Input, Side::Output}) {
          const LineCircuit c{n, ideal, f0, lineDimensions(ideal, n.series.z0, f0),
                              lineDimensions(ideal, n.second.z0, f0)};
          const auto delay = [&](Single theta) { return d(theta) / (2 * M_PI * d(f0)); };
          // Nodes: port 1 "p1", port 2 "p2"; the series line runs from the
          // device end to the junction, where the stub hangs (at the 50-ohm
          // port) or the quarter-wave section begins.
          const std::string dev = side == Side::Input ? "p2" : "p1";
          const std::string fifty = side == Side::Input ? "p1" : "p2";
          const bool quarter = n.kind == LineNetworkKind::QuarterWave;
          const std::string mid = quarter ? "mid" : fifty;
          std::ostringstream net;
          net.precision(12);
          net << "line network\n"
              << "V1 p1 0 dc 0 ac 1 portnum 1 z0 50\n"
              << "V2 p2 0 dc 0 ac 0 portnum 2 z0 50\n"
              << "Tseries " << dev << " 0 " << mid << " 0 Z0=" << d(n.series.z0) << " TD=" << delay(n.series.theta) << "\n";
          if (quarter) {
            net << "Tq mid 0 " << fifty << " 0 Z0=" << d(n.second.z0) << " TD=" << delay(n.second.theta) << "\n";
          } else {
            if (n.kind == LineNetworkKind::OpenStub) {
              net << "Tstub " << mid << " 0 stubend 0 Z0=" << d(n.second.z0) << " TD=" << delay(n.second.theta) << "\n"
                  << "Ropen stubend 0 1e15\n";
            } else {
              net << "Tstub " << mid << " 0 0 0 Z0=" << d(n.second.z0) << " TD=" << delay(n.second.theta) << "\n";
            }
          }
          net << ".sp lin 11 2G 12G\n.control\nrun\nset numdgt=12\nprint s_1_1 s_2_1 s_1_2 s_2_2\n.endc\n.end\n";
          const NgspiceRun run = ngspiceS(net.str());
          const auto& tables = run.tables;
          ASSERT_EQ(tables.size(), 4u) << net.str() << run.output;
          for (std::size_t k = 0; k < 11; ++k) {
            const Single mhz = Single(2000 + 1000 * static_cast<int>(k));
            const SMatrix ours = twoport::sFromAbcd(lineCircuitAbcd(c, side, mhz));
            const cd mine[4] = {toCd(ours.s11), toCd(ours.s21), toCd(ours.s12), toCd(ours.s22)};
            for (std::size_t j = 0; j < 4; ++j) {
              ASSERT_EQ(tables[j].size(), 11u) << net.str() << run.output;
              EXPECT_LT(std::abs(mine[j] - tables[j][k]), 1e-3) << "S" << j << " at " << d(mhz) << " MHz\n" << net.str();
            }
          }
          ++compared;
        }
      }
    }
  }
  EXPECT_EQ(compared, 24);
}

}  // namespace
