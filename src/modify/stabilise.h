// Stable by design: the resistors that make the device of the data set
// unconditionally stable over a band, found by trying them all.
//
// A device is unconditionally stable at a frequency when no passive source
// or load makes it oscillate: Edwards and Sinsky's geometric factors
// mu (the load plane) and mu' (the source plane) above 1. The aim here is
// both above a margin (1.05 by default) at every frequency of the band, and
// among the networks that reach it, the highest maximum gain at the design
// frequency: the maximum available gain (MAG) where the stabilised device is
// unconditionally stable there (always so when the design frequency lies in
// the band), else the maximum stable gain (MSG = |S21| / |S12|). Gains the
// same to 1e-4 dB are ranked by the fewest resistors, then the highest
// least mu or mu': the MSG is |Y21| / |Y12|, which no resistor in series
// with or across a port changes, so where it counts, only feedback moves it.
//
// The candidates are resistors of the E24 series from 1 ohm to 10 kilohms
// (97 values): a series or a shunt resistor at the input, the same two at
// the output, a feedback resistor from output to input, and every pair of
// one input and one output resistor: 5 x 97 + 4 x 97 x 97 = 38121 networks.
// Each is worked in double precision with the parts menu's own element
// arithmetic (modify/added_parts.h); the best of each form is then added to
// a copy of the data set exactly as the parts menu adds it, in singles, and
// its figures are taken from that copy, so that what the table shows is
// what adding it gives.
//
// Pure: a data set in, ranked rows out.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "shell/state.h"

namespace program {

// Where a resistor of a stabilising network sits.
enum class ResistorPlace { InputSeries, InputShunt, OutputSeries, OutputShunt, Feedback };

struct PlacedResistor {
  ResistorPlace place;
  Single ohms;
  friend bool operator==(const PlacedResistor&, const PlacedResistor&) = default;
};

// One resistor, or one input and one output resistor (the input one first).
using StabilisingNetwork = std::vector<PlacedResistor>;

// The resistances searched: E24 from 1 ohm to 10 kilohms.
const std::vector<Single>& stabiliserResistances();

// What the user asks for.
struct StabilityAim {
  Single lowerMhz, upperMhz;  // the band to make stable, both ends included
  Single designMhz;           // where the gain counts: a frequency of the data set
  Single margin;              // mu and mu' above it
};
inline constexpr float kDefaultStabilityMargin = 1.05f;

// Why the search cannot run on this data set with this aim, if it cannot:
// no frequency point, slots that do not hold S-parameters, a band that is
// upside down, reaches beyond the data set or holds none of its
// frequencies, a design frequency that is not one of the data set's, a
// margin below 1.
std::optional<std::string> stabilityAimRefusal(const DataSet& data, const StabilityAim& aim);

// The least mu and mu' over the band and where each occurs.
struct BandStability {
  double leastMu = 0, leastMuPrime = 0;
  Single leastMuMhz, leastMuPrimeMhz;
  // Both above the margin at every frequency.
  bool above(double margin) const { return leastMu > margin && leastMuPrime > margin; }
  double least() const { return leastMu < leastMuPrime ? leastMu : leastMuPrime; }
};

// The maximum gain at the design frequency, in dB: MAG, or MSG where the
// two-port is not unconditionally stable there (mu <= 1).
struct MaximumGain {
  double db = 0;
  bool stable = false;  // MAG; else MSG
};

// What a network (or the device alone) gives.
struct StabilisedFigures {
  BandStability band;
  MaximumGain gain;
  std::optional<double> fminDb;  // at the design frequency, where noise parameters reach it
};

struct StabiliserRow {
  StabilisingNetwork network;
  StabilisedFigures figures;
};

struct StabiliserSearch {
  enum class Outcome {
    AlreadyStable,  // the device alone reaches the aim: nothing to add
    Reached,        // rows: the networks that reach it, highest gain first
    NotReached,     // rows: the nearest to it, highest least mu or mu' first
                    // (those that raise it above the device's own)
  };
  Outcome outcome = Outcome::NotReached;
  StabilisedFigures device;
  // The best network of each form (one resistor at each place, each pair
  // of places), ranked.
  std::vector<StabiliserRow> rows;
  std::size_t candidates = 0;  // networks tried
  std::size_t bandPoints = 0;  // frequencies of the band
};

// Runs the search; the aim must have passed stabilityAimRefusal.
StabiliserSearch searchStabilisers(const DataSet& data, const StabilityAim& aim);

// The figures of the data set's device as it stands, for the aim's band and
// design frequency.
StabilisedFigures stabilisedFigures(const DataSet& data, const StabilityAim& aim);

// Adds the network to the data set as the parts menu adds its resistors,
// each to every point in turn (the input resistor first), names it among
// the data set's additions, and gives it the noise parameters of the
// device with the network (stabilisedNoise) in place of the device's own.
// Worked on a copy: a fault leaves the data set as it was.
void addStabilisingNetwork(DataSet& data, const StabilisingNetwork& network);

// The noise parameters of the device with the network, at each frequency
// of the data set that its noise parameters cover (interpolated there as
// the low-noise design interpolates them), by rising frequency: the
// device's noise and each resistor's thermal noise at 290 K, combined as
// correlation matrices (twoport/noise_correlation.h). Empty when the data
// set carries none.
std::vector<NoisePoint> stabilisedNoise(const DataSet& data, const StabilisingNetwork& network);

// The noise parameters of one frequency point's device with the network.
NoisePoint noiseWithNetwork(const FrequencyPoint& point, const NoisePoint& device, const StabilisingNetwork& network);

// "shunt 270 ohms at the input", "series 10 at the output": the network in
// the ranked table's few words ("in shunt 270, out series 10").
std::string networkShortText(const StabilisingNetwork& network);

}  // namespace program
