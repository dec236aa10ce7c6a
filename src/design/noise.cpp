// Noise figure, noise circles and available-gain circles; the formulas are
// with the declarations.
#include "design/noise.h"

#include "design/interpolation.h"

namespace program {

using twoport::conj;
using twoport::fromPolar;
using twoport::norm;

namespace {

const Complex kOne{1, 0};

}  // namespace

Single noiseFigureDb(const NoisePoint& noise, Complex gammaS) {
  const Single fmin = core::dbToPower(noise.fminDb);
  const Complex gopt = fromPolar(noise.gammaOptMag, noise.gammaOptAng);
  const Single rn = noise.rnOhms / twoport::kReferenceOhms<Single>;
  const Single f = fmin + Single(4) * rn * norm(gammaS - gopt) / ((Single(1) - norm(gammaS)) * norm(kOne + gopt));
  return Single(10) * core::log10(f);
}

std::optional<NoiseNeighbours> noiseNeighbours(const std::vector<NoisePoint>& table, Single frequencyMhz) {
  for (std::size_t i = 0; i < table.size(); ++i) {
    if (table[i].frequency == frequencyMhz) return NoiseNeighbours{i, i};
    if (i + 1 < table.size() && table[i].frequency < frequencyMhz && frequencyMhz < table[i + 1].frequency)
      return NoiseNeighbours{i, i + 1};
  }
  return std::nullopt;
}

std::optional<NoisePoint> noiseAt(const std::vector<NoisePoint>& table, Single frequencyMhz) {
  const auto at = noiseNeighbours(table, frequencyMhz);
  if (!at) return std::nullopt;
  const NoisePoint& a = table[at->lower];
  const NoisePoint& b = table[at->upper];
  if (at->lower == at->upper) return a;
  // t = (f - fa) / (fb - fa): 0 at the lower point, 1 at the upper.
  const Single t = (frequencyMhz - a.frequency) / (b.frequency - a.frequency);
  NoisePoint p;
  p.frequency = frequencyMhz;
  p.fminDb = linearBetween(a.fminDb, b.fminDb, t);
  p.gammaOptMag = linearBetween(a.gammaOptMag, b.gammaOptMag, t);
  p.rnOhms = linearBetween(a.rnOhms, b.rnOhms, t);
  p.gammaOptAng = angleBetween(a.gammaOptAng, b.gammaOptAng, t);
  return p;
}

Circle noiseCircle(const NoisePoint& noise, Single noiseFigureDb) {
  const Single fmin = core::dbToPower(noise.fminDb);
  const Single f = core::dbToPower(noiseFigureDb);
  const Complex gopt = fromPolar(noise.gammaOptMag, noise.gammaOptAng);
  const Single rn = noise.rnOhms / twoport::kReferenceOhms<Single>;
  const Single n = (f - fmin) / (Single(4) * rn) * norm(kOne + gopt);
  const Single onePlusN = Single(1) + n;
  return {gopt / onePlusN, core::sqrt(n * (n + Single(1) - norm(gopt))) / onePlusN};
}

Single availableGain(const SMatrix& s, Complex gammaS) {
  const Complex gout = twoport::outputReflectionOf(s, gammaS);
  return norm(s.s21) * (Single(1) - norm(gammaS)) /
         (norm(kOne - s.s11 * gammaS) * (Single(1) - norm(gout)));
}

std::optional<Circle> availableGainCircle(const SMatrix& s, Single gain) {
  const Complex d = twoport::delta(s);
  const Complex c1 = s.s11 - d * conj(s.s22);
  const Single ga = gain / norm(s.s21);
  const Single den = Single(1) + ga * (norm(s.s11) - norm(d));
  const Single loop = norm(s.s12 * s.s21);  // |S12 S21|^2
  // 2K|S12 S21| without the division by |S12 S21| that K carries.
  const Single twoKLoop = Single(1) - norm(s.s11) - norm(s.s22) + norm(d);
  const Single root = Single(1) - twoKLoop * ga + loop * (ga * ga);
  if (root < Single(0)) return std::nullopt;
  return Circle{ga * conj(c1) / den, core::sqrt(root) / core::abs(den)};
}

Single transducerGain(const SMatrix& s, Complex gammaS, Complex gammaL) {
  const Complex den = (kOne - s.s11 * gammaS) * (kOne - s.s22 * gammaL) - s.s12 * s.s21 * gammaS * gammaL;
  return norm(s.s21) * (Single(1) - norm(gammaS)) * (Single(1) - norm(gammaL)) / norm(den);
}

Single inputVswr(Complex gammaIn, Complex gammaS) {
  return twoport::vswr(twoport::mismatchReflection(gammaIn, gammaS));
}

bool unstableInside(Single centreDistance, Single radius, Single otherPortMag) {
  const bool centreInside = centreDistance < radius;
  const bool centreStable = otherPortMag < Single(1);
  return centreInside != centreStable;
}

}  // namespace program
