// The finished amplifier across frequency: a 50-ohm source, the input
// L-network, the device with its measured S-parameters, the output L-network
// and a 50-ohm load, evaluated at every frequency of the data set.
//
// The networks are the ones the network display designs at the design
// frequency, built from ideal inductors and capacitors whose values stay
// fixed while the frequency moves: that is what shows how the gain and the
// match hold up across the band, and whether the amplifier stays stable
// with its networks in place.
//
// The two-port algebra (chain matrices, cascades, the stability figures,
// return loss and VSWR) is twoport/network.h's: a matched port (S11 = 0) or
// a pure reactance is the normal case here, so it is plain complex algebra
// rather than the classic polar steps. Far from the design frequency the
// networks reflect nearly everything (|S11| and |S22| of the amplifier
// within 1e-5 of 1), where 1 - |S11|^2 and 1 - |S11| are all K, mu and the
// VSWR rest on and single precision leaves nothing of them: the amplifier's
// figures come from its cascade in double precision, each rounded once to a
// single. The same cascade in checked singles runs beside it and gives the
// reason where the interpreter would have stopped (division by zero,
// overflow, the logarithm of zero).
#pragma once

#include <array>
#include <string>
#include <variant>
#include <vector>

#include "design/linematch.h"
#include "design/lnetwork.h"
#include "design/microstrip.h"
#include "shell/state.h"
#include "twoport/network.h"

namespace program {

using twoport::Abcd;
using twoport::Complex;
using twoport::SMatrix;

// ---------------------------------------------------------------- elements

enum class ElementKind { Inductor, Capacitor };

// One ideal element: an inductance in nH or a capacitance in pF.
struct Element {
  ElementKind kind;
  Single value;
};

// The element of an L-network value as the solver gives it: V >= 0 an
// inductance in uH, V < 0 a capacitance in pF carried as a negative number.
Element elementFromValue(Single v);

// The reactance of an element at a frequency in MHz, with w = 2 pi f:
//   inductor   X = w L          (L in nH: w L 1E-9)
//   capacitor  X = -1 / (w C)   (C in pF: -1 / (w C 1E-12))
// A capacitance of zero divides by zero.
Single reactanceOhms(const Element& e, Single frequencyMhz);

// ------------------------------------------------------- standard values

// Component values as designed, or rounded to the nearest value of the E12
// or E24 series of standard parts.
enum class ValueSeries { AsDesigned, E12, E24 };

// The nearest value of the series. The series are spaced evenly on a
// logarithmic scale (E12: ratio 10^(1/12) from one to the next), so the
// border between neighbours a and b lies at their geometric mean sqrt(a b);
// a value from sqrt(8.2 x 10) = 9.06 up rounds to 10 of the next decade in
// E12. Zero stays zero (no part at all); a negative value has no nearest
// value ("Illegal function call").
Single nearestStandardValue(Single value, ValueSeries series);
Element roundedElement(const Element& e, ValueSeries series);

// Every value of the E12 or E24 series from `lowest` to `highest` inclusive,
// rising: the stock of standard parts a search may choose from (E24 from 1
// ohm to 10 kilohms: 1.0, 1.1, ... 9.1, 10, ... 9100, 10000, 97 values).
std::vector<Single> standardValuesBetween(ValueSeries series, Single lowest, Single highest);

// ---------------------------------------------------------------- circuits

// Where an L-network's shunt element sits: across the device's port, or
// across the 50-ohm end (the source for the input network, the load for the
// output network).
enum class ShuntAt { Device, FiftyOhms };

struct LCircuit {
  ShuntAt shuntAt;
  Element series, shunt;
};

// One of the four circuits the network display offers for a network:
// shunt element at the device end (first arrangement) or at the 50-ohm end
// (second), each as the network or the dual network.
struct CircuitOption {
  bool works = false;
  std::string whyNot;  // when it does not work
  LCircuit circuit{};
};
using CircuitOptions = std::array<CircuitOption, 4>;

// The four circuits between the 50-ohm end and the device end, whose
// impedance (`deviceEndR`, `deviceEndX`) is what the network display takes
// as its load; omega = 2 pi f in radians per second. Solved as the display
// solves them: the shunt element at the load (the device end), then at the
// source (50 + j0). An arrangement whose equations have no real solution
// "will not work"; one that faults (equal resistances at its ends) does not
// work either, with the fault as the reason.
CircuitOptions circuitOptions(Single deviceEndR, Single deviceEndX, Single omega);

// The two networks of a design, exactly as the end menu's network item sets
// them up at the design frequency (`frequencyHz`):
//   output network: load = conj(ZL), the conjugate of the design's load,
//   input network:  load = conj(ZS), the conjugate of the match impedance,
// each against a 50 + j0 source. A lossless network that turns 50 ohms into
// conj(Z) at one end presents Z there when its other end sees 50 ohms.
struct DesignNetworks {
  Single outputEndR, outputEndX;  // the output network's load
  Single inputEndR, inputEndX;    // the input network's load
  CircuitOptions output, input;
};
DesignNetworks designNetworks(const DesignState& s, Single frequencyHz);

// ------------------------------------------------------------- two-ports

// Which network a circuit is built as. Signal flows from port 1 to port 2:
// the input network from the 50-ohm source (port 1) to the device input
// (port 2); the output network from the device output (port 1) to the
// 50-ohm load (port 2).
enum class Side { Input, Output };

// ABCD of the circuit at a frequency: the series impedance Z = jX is
// [1 Z; 0 1], the shunt admittance Y = 1/(jX) is [1 0; Y 1], multiplied in
// the order the signal meets them.
Abcd circuitAbcd(const LCircuit& c, Side side, Single frequencyMhz);

// A line network as built: the network designed at `designHz`, in a
// medium, with each line's dimensions there. Across the band the lines keep
// their impedance and physical length (lossless); the electrical length of
// each follows the frequency and the medium's effective permittivity:
//   theta(f) = theta0 (f / f0) sqrt(eeff(f) / eeff(f0)),
// for microstrip the dispersed eeff of its width at every frequency.
struct LineCircuit {
  LineNetwork network;
  Medium medium;
  Single designHz;
  LineDimensions series, second;
};

// The electrical length of a line of the circuit at a frequency in MHz.
Single lineThetaAt(const LineCircuit& c, const LineSection& line, const LineDimensions& d, Single frequencyMhz);

// ABCD of a line network: a line [cos t, j Z0 sin t; j sin t / Z0, cos t],
// the stub [1 0; Y 1], the quarter-wave section a line. Its device end is
// the end of the series line away from the stub (the network's load end):
// port 2 on the input side, port 1 on the output side.
Abcd lineCircuitAbcd(const LineCircuit& c, Side side, Single frequencyMhz);

// Either kind of network the amplifier can be built with.
using NetworkCircuit = std::variant<LCircuit, LineCircuit>;
Abcd networkAbcd(const NetworkCircuit& c, Side side, Single frequencyMhz);

// The device's S-parameters at one frequency point.
SMatrix deviceS(const FrequencyPoint& point);

// Input network, device, output network, against 50 ohms at both ends, in
// checked singles.
SMatrix amplifierS(const NetworkCircuit& input, const FrequencyPoint& point, const NetworkCircuit& output);
// The same cascade in double precision, the one the response's figures
// come from (each element's reactance and each line's length still its
// single figure).
twoport::SMatrixD amplifierSInDouble(const NetworkCircuit& input, const FrequencyPoint& point,
                                     const NetworkCircuit& output);

// ------------------------------------------------------------- figures

// One value of the response table: a number, or the reason it has none (no
// reason: nothing to give, such as a noise figure outside the band of the
// noise parameters).
struct Figure {
  bool ok = false;
  Single value;
  std::string fault;
};

// The amplifier at one frequency: gain, match at both ports, stability of
// the whole amplifier, and its noise figure where the noise table (rising
// frequencies) covers the frequency. A fault in one value leaves the others
// computed; a fault in the cascade itself leaves every value of the cascade
// with that reason.
//
// The noise figure is the device's at the source reflection the input
// network presents to it (S22 of that network with the 50-ohm source on its
// port 1), the noise parameters interpolated between the table's nearest
// frequencies: lossless networks add no noise of their own, in front of the
// device or behind it.
struct ResponseRow {
  Single frequencyMhz;
  Figure gtDb, inRlDb, inVswr, outRlDb, outVswr, k, deltaMag, mu, nfDb;
  // mu <= 1: some passive source or load would make it oscillate here.
  bool conditional = false;
  // A frequency between the data set's points, the device interpolated
  // there: the graph's finer grid (the table keeps the data set's own).
  bool between = false;
};
ResponseRow responseAt(const FrequencyPoint& point, const NetworkCircuit& input, const NetworkCircuit& output,
                       const std::vector<NoisePoint>& noise = {});

}  // namespace program
