// The program-wide records. Every part of the program reads and writes them
// directly, as the classic program's shared variables; they live for the
// whole run and are never rebuilt, only overwritten field by field.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "core/failure.h"
#include "core/single.h"
#include "records/records.h"
#include "smith/chart_geometry.h"
#include "twoport/complex.h"

namespace program {

using core::Single;

// The data set's records (records/records.h), under the program's names.
using records::DataSet;
using records::FrequencyPoint;
using records::NoisePoint;
using records::SlotContent;

// The one device the design flow works on. Angles in radians once entry is
// complete; `frequency` in hertz and S11 in rectangular form after the
// common tail of device entry.
struct WorkingDevice {
  Single s11Mag, s11Ang, s22Mag, s22Ang, s12Mag, s12Ang, s21Mag, s21Ang;
  Single frequency;
  Single s11Re, s11Im;
  // The data set's device at a frequency (`interpolatedMhz`) between two of
  // its points (`lowerMhz`, `upperMhz`), interpolated there: every screen
  // and report of its design says so. False for a point of the data set or
  // a device typed in. (Editing the data set borrows `frequency` for the
  // frequency typed, as the classic program did; the note keeps its own.)
  bool interpolated = false;
  Single interpolatedMhz, lowerMhz, upperMhz;

  // The four S-parameters of a frequency point; the frequency is left alone.
  void takeSParameters(const FrequencyPoint& point) {
    s11Mag = point.s11Mag;
    s11Ang = point.s11Ang;
    s12Mag = point.s12Mag;
    s12Ang = point.s12Ang;
    s21Mag = point.s21Mag;
    s21Ang = point.s21Ang;
    s22Mag = point.s22Mag;
    s22Ang = point.s22Ang;
  }
};

// Results of the design flow: stability figures and Gmag first, then the
// chosen gain, the circles, the picked load and the input match.
struct DesignState {
  Single deltaMag, deltaAng;
  Single kFactor, b1, b2;
  Single c1Re, c1Im, c1Ang;
  Single c2Re, c2Im, c2Ang;
  Single gmag;
  Single loadR, loadX;
  Single matchImpedanceMag, matchImpedanceAng;
  // The design stopped at Gmag (a conjugate match, no gain circle).
  bool gmagChosen = false;

  Single desiredGain;
  Single gainCircleCentre, gainCircleRadius;
  Single outStabCentre, outStabRadius;
  Single loadReflMag, loadReflAng;
  // The load was picked with a key beyond the classic ones (a coarse step,
  // the readout, the circle, a typed point): the summary then tells the
  // gain it reaches where that is not the gain asked for.
  bool loadDriven = false;
  Single inputReflMag, inputReflAng;
  Single inStabCentre, inStabRadius;
};

// Where the noise parameters of a low-noise design came from.
enum class NoiseOrigin { Typed, DataSet };

// The low-noise design: the device's noise parameters at the design
// frequency, the source picked in the source plane and what follows from it
// once the output is matched conjugately. Reflections in rectangular form.
struct LowNoiseState {
  NoisePoint noise;
  NoiseOrigin origin = NoiseOrigin::Typed;
  Single lowerMhz, upperMhz;  // the noise frequencies of the data set used
  bool picked = false;        // a source has been picked for this device
  twoport::Complex gammaS, gammaOut, gammaL, gammaIn;
  Single noiseFigureDb;
  Single availableGain, transducerGain;  // power ratios
};

// The design that the response's circuits were chosen for: the load each of
// its two L-networks is designed for (the output network's first, as it is
// designed first; DesignNetworks' ends) and the frequency in hertz.
struct NetworkEnds {
  Single outputEndR, outputEndX;
  Single inputEndR, inputEndX;
  Single frequency;
  friend bool operator==(const NetworkEnds&, const NetworkEnds&) = default;
};

// The amplifier's response across frequency: the circuit built for each of
// the design's two L-networks (1 to 4 in the order of the network display,
// 0 before the first choice), and the network ends and frequency they were
// chosen for, so that a changed design is asked again.
struct ResponseState {
  int inputCircuit = 0, outputCircuit = 0;
  NetworkEnds chosenFor{};
};

// Matching with lines: the characteristic impedance of the lines and the
// medium they are made in (an ideal line of a typed effective permittivity,
// or microstrip on a substrate), asked at the first line matching of a run
// and kept for the next and for the response across the band.
struct LineSetup {
  bool chosen = false;
  Single z0 = 50;
  bool microstrip = false;
  Single eeff = 1;
  std::string substrate;  // its name
  Single er = 1, heightMm = 1, copperMm = 0;
};

// The values of L-network matching.
struct MatchingState {
  Single matchLoadR, matchLoadX;
  Single matchSourceR, matchSourceX;
  // "Another load" for the same source: the source is not asked for again,
  // and the printer answer of the last display is kept.
  bool keepSource = false;
  // The results go to the printer as well as to the screen.
  bool toPrinter = true;
  LineSetup lines;
};

}  // namespace program
