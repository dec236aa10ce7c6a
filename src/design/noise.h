// Noise and available gain of a two-port in the source plane: what a
// low-noise design trades against each other when it picks the source.
//
// A noisy two-port is described by four noise parameters at each frequency:
// the minimum noise figure Fmin, the source reflection Gopt that reaches it,
// and the effective noise resistance Rn, which says how fast the noise figure
// grows as the source moves away from Gopt. Rn is normalised to the 50-ohm
// reference of the S-parameters (twoport::kReferenceOhms). The available
// gain depends on the source only, so both families of circles live in the
// same plane and the designer picks a source between them; the load then
// matches the output conjugately.
//
// Pure functions of singles through the checked complex type: a division by
// zero or a square root of a negative faults at the operation, as everywhere
// else in the program.
#pragma once

#include <optional>
#include <vector>

#include "shell/state.h"
#include "twoport/network.h"

namespace program {

using twoport::Complex;
using twoport::SMatrix;

// The noise figure in dB with the source reflection Gs:
//   F = Fmin + 4 (Rn/Z0) |Gs - Gopt|^2 / ((1 - |Gs|^2) |1 + Gopt|^2),
// F and Fmin as power ratios. A source on the rim (|Gs| = 1) divides by zero.
Single noiseFigureDb(const NoisePoint& noise, Complex gammaS);

// The noise parameters at `frequencyMhz`, between the two nearest frequencies
// of a table in rising frequency: Fmin (in dB), |Gopt| and Rn linearly in
// frequency; the angle of Gopt along the shorter way round, so that 170 and
// -170 degrees meet at 180, not at 0. A frequency of the table gives its own
// point; nothing outside the band the table covers.
std::optional<NoisePoint> noiseAt(const std::vector<NoisePoint>& table, Single frequencyMhz);

// The two table entries noiseAt interpolates between (the same entry twice
// at a frequency of the table); nothing outside the band.
struct NoiseNeighbours {
  std::size_t lower, upper;
};
std::optional<NoiseNeighbours> noiseNeighbours(const std::vector<NoisePoint>& table, Single frequencyMhz);

// A circle in the reflection plane.
struct Circle {
  Complex centre;
  Single radius;
};

// The sources with the noise figure F (dB), F >= Fmin:
//   N = (F - Fmin) / (4 Rn/Z0) |1 + Gopt|^2,
//   centre Gopt / (1 + N),  radius sqrt(N (N + 1 - |Gopt|^2)) / (1 + N).
// The circles shrink to Gopt as F comes down to Fmin.
Circle noiseCircle(const NoisePoint& noise, Single noiseFigureDb);

// The available gain with the source Gs, a power ratio:
//   GA = |S21|^2 (1 - |Gs|^2) / (|1 - S11 Gs|^2 (1 - |Gout|^2)),
// Gout = twoport::outputReflectionOf(S, Gs).
// Negative for a source that makes |Gout| > 1.
Single availableGain(const SMatrix& s, Complex gammaS);

// The sources with the available gain GA (a power ratio), with
// Delta = S11 S22 - S12 S21, C1 = S11 - Delta conj(S22), ga = GA / |S21|^2
// and D = 1 + ga (|S11|^2 - |Delta|^2):
//   centre ga conj(C1) / D,
//   radius sqrt(1 - 2K|S12 S21| ga + |S12 S21|^2 ga^2) / |D|,
// with 2K|S12 S21| written as 1 - |S11|^2 - |S22|^2 + |Delta|^2, so that a
// unilateral device needs no K. Nothing when no source gives that gain (the
// root's argument is negative: above Gmag of a stable device).
std::optional<Circle> availableGainCircle(const SMatrix& s, Single gain);

// The transducer gain of the device between the source Gs and the load GL:
//   GT = |S21|^2 (1 - |Gs|^2)(1 - |GL|^2) / |(1 - S11 Gs)(1 - S22 GL) - S12 S21 Gs GL|^2.
// With GL = conj(Gout) it equals the available gain.
Single transducerGain(const SMatrix& s, Complex gammaS, Complex gammaL);

// The VSWR the source sees at the amplifier's input, from the mismatch
// between Gin and the conjugate of Gs: twoport::vswr of
// twoport::mismatchReflection(Gin, Gs). A source and an input that both
// reflect less than they receive (|Gs| < 1, |Gin| < 1) always have one.
Single inputVswr(Complex gammaIn, Complex gammaS);

// Which side of a stability circle is unstable. The input stability circle
// bounds the sources that make |Gout| = 1; at the chart centre (Gs = 0) Gout
// is S22, so the side holding the centre is stable when |S22| < 1 and
// unstable otherwise. `otherPortMag` is |S22| for the input circle (|S11| for
// the output circle); the centre lies inside when the circle's centre is
// nearer to it than the radius.
bool unstableInside(Single centreDistance, Single radius, Single otherPortMag);

}  // namespace program
