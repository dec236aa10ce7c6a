// Matching with transmission lines at one frequency: the single stub (a
// series line from the load, then a shunt stub, open or shorted) and the
// quarter-wave transformer (a series line from the load to where the
// impedance is real, then a quarter-wave section). Pure arithmetic on
// singles, beside the L-network solver; the media that turn electrical
// lengths into millimetres are design/microstrip.h's.
//
// Every line is lossless and held by its characteristic impedance Z0 and
// its electrical length theta = beta l at the design frequency, in radians.
// A line of Z0 ending in Z presents
//   Zin = Z0 (Z cos theta + j Z0 sin theta) / (Z0 cos theta + j Z sin theta),
// and along it the reflection coefficient (to Z0) only turns:
//   Gamma(d) = Gamma_L e^(-j 2 beta d),
// so the series line moves the load on its constant-|Gamma| circle.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "core/single.h"
#include "twoport/complex.h"

namespace program {

using core::Single;
using twoport::Complex;

enum class LineNetworkKind { OpenStub, ShortedStub, QuarterWave };

// One line: characteristic impedance (ohms) and electrical length at the
// design frequency (radians, 0 up to pi: a line half a wavelength longer
// does the same at that frequency).
struct LineSection {
  Single z0;
  Single theta;
};

// One network, from the load: the series line, then the stub (shunt, at the
// end of the series line away from the load) or the quarter-wave section
// (in series). `point` is the impedance at the end of the series line: on
// the source's conductance circle for a stub, real for a quarter-wave.
struct LineNetwork {
  LineNetworkKind kind;
  LineSection series, second;
  Complex point;
};

// The solutions of one kind: up to two networks, or why there is none.
struct LineSolutions {
  LineNetworkKind kind;
  std::vector<LineNetwork> networks;
  std::string whyNot;
};

// Single stub of line impedance z0 between `load` and `source` (ohms): the
// network, with the load at its far end, presents conj(source).
//
// With y = Z0 Y the admittance normalised to the line and the target
// y_t = Z0 / conj(Zs), the series line must reach Re y(d) = g_t. With
// Gamma(d) = rho e^(j phi):
//   Re y = (1 - rho^2) / (1 + 2 rho cos phi + rho^2) = g_t
//   cos phi = ((1 - rho^2) / g_t - 1 - rho^2) / (2 rho),
// two points phi = +/- acos(.), beta d = (phi_L - phi) / 2 taken in 0..pi;
// none when |cos phi| > 1: the load's |Gamma| circle never meets the
// conductance circle of the source. There the stub adds b_s = Im y_t - b(d):
//   open stub     y = j tan(beta l)    beta l = atan(b_s)
//   shorted stub  y = -j cot(beta l)   beta l = atan(-1 / b_s)
// each taken in 0..pi. The solutions come in order of the series line's
// length. A load equal to z0 (rho = 0) needs no series line: one solution
// when its conductance is the source's.
LineSolutions singleStubs(Complex load, Complex source, Single z0, LineNetworkKind stub);

// Quarter-wave transformer: the series line of z0 turns the load to the two
// points where its impedance is real,
//   Gamma(d) = rho (phase 0):  R = Z0 (1 + rho) / (1 - rho),  beta d = phi_L / 2
//   Gamma(d) = -rho (phase pi): R = Z0 (1 - rho) / (1 + rho),  beta d = (phi_L - pi) / 2
// (0..pi), then a quarter-wave section (theta = pi/2) of Zq = sqrt(R Rs)
// turns R into Zq^2 / R = Rs. A source with reactance cannot be met: the
// section presents a resistance.
LineSolutions quarterWaves(Complex load, Complex source, Single z0);

// The three kinds in the order the screens show them: open stubs, shorted
// stubs, quarter-wave transformers.
std::array<LineSolutions, 3> lineSolutions(Complex load, Complex source, Single z0);

// What a line of z0 and electrical length theta presents, ended in z.
Complex lineInputImpedance(Complex z, Single z0, Single theta);

// The admittance of a stub of z0 and electrical length theta: open,
// j tan(theta) / Z0; shorted, -j cot(theta) / Z0.
Complex stubAdmittance(LineNetworkKind kind, Single z0, Single theta);

// What the network, ended at the load's side in `load`, presents at the
// source's side.
Complex presentedImpedance(const LineNetwork& n, Complex load);

// theta in degrees and in wavelengths (theta / 2 pi).
Single degreesOf(Single theta);
Single wavelengthsOf(Single theta);

}  // namespace program
