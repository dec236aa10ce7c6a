// The program-wide records. Every part of the program reads and writes them
// directly, as the classic program's shared variables; they live for the
// whole run and are never rebuilt, only overwritten field by field.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "core/failure.h"
#include "core/single.h"
#include "smith/chart_geometry.h"
#include "twoport/complex.h"

namespace program {

using core::Single;

// One frequency point of a data set: MHz, and the four S-parameters as
// magnitude and angle in radians, in the file order S11, S12, S21, S22.
struct FrequencyPoint {
  Single frequency;
  Single s11Mag, s11Ang;
  Single s12Mag, s12Ang;
  Single s21Mag, s21Ang;
  Single s22Mag, s22Ang;
};

// The one device the design flow works on. Angles in radians once entry is
// complete; `frequency` in hertz and S11 in rectangular form after the
// common tail of device entry.
struct WorkingDevice {
  Single s11Mag, s11Ang, s22Mag, s22Ang, s12Mag, s12Ang, s21Mag, s21Ang;
  Single frequency;
  Single s11Re, s11Im;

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
  Single inputReflMag, inputReflAng;
  Single inStabCentre, inStabRadius;
};

// The device's noise parameters at one frequency, as data sheets and network
// analysers give them: the minimum noise figure, the source reflection that
// reaches it (angle in radians) and the effective noise resistance in ohms.
struct NoisePoint {
  Single frequency;  // MHz
  Single fminDb;
  Single gammaOptMag, gammaOptAng;
  Single rnOhms;
};

// What the four slots of every frequency point hold. Entry and the file reads
// give S-parameters; the conversions menu turns them into Y, Z or ABCD
// values (in polar form) and back. Unknown: a conversion stopped part-way
// at a fault, leaving points of two forms, or read the slots as a form they
// did not hold.
enum class SlotContent { S, Y, Z, Abcd, Unknown };

// The one data set: a bias point and up to 400 frequency points in slots
// 1..pointCount (slot 0 is never used). The count is a real, as read or typed.
struct DataSet {
  static constexpr int kCapacity = 400;
  Single pointCount;
  Single biasVoltage;
  Single biasCurrent;  // mA
  std::string fileName;
  std::array<FrequencyPoint, kCapacity + 1> points{};
  // Noise parameters by rising frequency, where the source of the data set
  // carried them; empty otherwise.
  std::vector<NoisePoint> noise;
  SlotContent holds = SlotContent::S;

  // Point at a real-valued index, rounded as the interpreter rounded
  // subscripts; "Subscript out of range" outside 0..400.
  FrequencyPoint& point(Single index);
  const FrequencyPoint& point(Single index) const;
  bool loaded() const { return pointCount > Single(0); }
  // At least one frequency point, so that a typed frequency can be found in
  // it; a fractional count below 1 is loaded but holds none.
  bool holdsPoints() const { return pointCount >= Single(1); }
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

// The values of L-network matching.
struct MatchingState {
  Single matchLoadR, matchLoadX;
  Single matchSourceR, matchSourceX;
  // "Another load" for the same source: the source is not asked for again,
  // and the printer answer of the last display is kept.
  bool keepSource = false;
  // The results go to the printer as well as to the screen.
  bool toPrinter = true;
};

}  // namespace program
