// The stabiliser's search: the formulas and the search space are with the
// declarations.
#include "modify/stabilise.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <limits>
#include <numeric>
#include <utility>

#include "console/format.h"
#include "dataset/dataset.h"
#include "design/noise.h"
#include "design/response.h"
#include "modify/added_parts.h"
#include "twoport/noise_correlation.h"
#include "twoport/renormalise.h"

namespace program {

namespace {

using twoport::ComplexD;
using twoport::Matrix2;
using twoport::SMatrixD;
using Chain = std::array<ComplexD, 4>;

constexpr double kNoValue = -std::numeric_limits<double>::infinity();
// Gains closer than this are the same gain: far below what the table
// shows, far above the rounding of the parts menu's singles.
constexpr double kSameGainDb = 1e-4;

Matrix2<ComplexD> matrixOf(const Chain& a) { return {a[0], a[1], a[2], a[3]}; }
Chain chainOf(const Matrix2<ComplexD>& m) { return {m.m11, m.m12, m.m21, m.m22}; }
SMatrixD sOf(const Matrix2<ComplexD>& m) { return {m.m11, m.m12, m.m21, m.m22}; }
SMatrixD sOfPoint(const FrequencyPoint& p) { return twoport::sMatrixFromPolar<ComplexD>(polarSlots(p)); }

bool isInput(ResistorPlace place) { return place == ResistorPlace::InputSeries || place == ResistorPlace::InputShunt; }

CascadeElement cascadeElementOf(ResistorPlace place) {
  switch (place) {
    case ResistorPlace::InputSeries:
      return CascadeElement::InputSeries;
    case ResistorPlace::InputShunt:
      return CascadeElement::InputShunt;
    case ResistorPlace::OutputSeries:
      return CascadeElement::OutputSeries;
    case ResistorPlace::OutputShunt:
    case ResistorPlace::Feedback:
      break;
  }
  return CascadeElement::OutputShunt;
}

Addition additionOf(ResistorPlace place) {
  switch (place) {
    case ResistorPlace::InputSeries:
      return Addition::BaseR;
    case ResistorPlace::InputShunt:
      return Addition::InputShuntR;
    case ResistorPlace::OutputSeries:
      return Addition::SeriesR;
    case ResistorPlace::OutputShunt:
      return Addition::ShuntR;
    case ResistorPlace::Feedback:
      break;
  }
  return Addition::Feedback;
}

// A resistor added as the parts menu adds it; feedback is R alone, which
// the parts menu takes from an inductance below 0.
void addResistorToPoint(FrequencyPoint& point, const PlacedResistor& r) {
  const bool feedback = r.place == ResistorPlace::Feedback;
  addToPoint(point, additionOf(r.place), r.ohms, feedback ? Single(-1) : Single(0));
}

// ------------------------------------------------------------ the forms

// The forms of network searched: each place alone, then each pair of an
// input and an output resistor.
struct Form {
  ResistorPlace first;
  std::optional<ResistorPlace> second;
};
constexpr Form kForms[] = {
    {ResistorPlace::InputSeries, {}},
    {ResistorPlace::InputShunt, {}},
    {ResistorPlace::OutputSeries, {}},
    {ResistorPlace::OutputShunt, {}},
    {ResistorPlace::Feedback, {}},
    {ResistorPlace::InputSeries, ResistorPlace::OutputSeries},
    {ResistorPlace::InputSeries, ResistorPlace::OutputShunt},
    {ResistorPlace::InputShunt, ResistorPlace::OutputSeries},
    {ResistorPlace::InputShunt, ResistorPlace::OutputShunt},
};

// A candidate: the form and the resistances' places in the value list.
struct Candidate {
  const Form* form;
  std::size_t first, second;
};

StabilisingNetwork networkOf(const Candidate& c, const std::vector<Single>& values) {
  StabilisingNetwork n{{c.form->first, values[c.first]}};
  if (c.form->second) n.push_back({*c.form->second, values[c.second]});
  return n;
}

// ------------------------------------------------ the device, prepared

// One frequency of the device, in the forms the elements need.
struct Prepared {
  Chain abcd;
  std::optional<Chain> y;  // none where I + S is singular
};

Prepared prepare(const FrequencyPoint& point) {
  const SMatrixD s = sOfPoint(point);
  Prepared w{chainOf(twoport::abcdFromS(s)), std::nullopt};
  if (const auto y = twoport::yFromS(Matrix2<ComplexD>{s.s11, s.s12, s.s21, s.s22})) w.y = chainOf(*y);
  return w;
}

// The device with a candidate network, by the parts menu's element
// arithmetic on complex numbers; nothing where the network has no
// S-parameters.
std::optional<SMatrixD> withNetwork(const Prepared& w, const Form& form, double r1, double r2) {
  if (form.first == ResistorPlace::Feedback) {
    if (!w.y) return std::nullopt;
    Chain y = *w.y;
    addFeedbackConductance(y, r1);
    const auto s = twoport::sFromY(matrixOf(y));
    if (!s) return std::nullopt;
    return sOf(*s);
  }
  Chain a = addCascadeResistor(w.abcd, cascadeElementOf(form.first), r1);
  if (form.second) a = addCascadeResistor(a, cascadeElementOf(*form.second), r2);
  return twoport::sFromAbcd(matrixOf(a));
}

// The lesser of mu and mu'; not a number compares as failing.
double leastFactor(const SMatrixD& s) {
  const double mu = twoport::muFactor(s), muPrime = twoport::muPrimeFactor(s);
  if (!std::isfinite(mu) || !std::isfinite(muPrime)) return kNoValue;
  return std::min(mu, muPrime);
}

MaximumGain maximumGainOf(const SMatrixD& s) {
  MaximumGain g;
  g.stable = twoport::muFactor(s) > 1;
  const double ratio = g.stable ? twoport::maximumAvailableGain(s) : twoport::maximumStableGain(s);
  g.db = ratio > 0 && std::isfinite(ratio) ? 10 * std::log10(ratio) : kNoValue;
  return g;
}

// ---------------------------------------------------------- the figures

// The points of the data set in the band, by number, in the data set's order.
std::vector<int> bandPoints(const DataSet& data, const StabilityAim& aim) {
  std::vector<int> out;
  for (int k = 1; Single(k) <= data.pointCount; ++k) {
    const Single f = data.point(k).frequency;
    if (f >= aim.lowerMhz && f <= aim.upperMhz) out.push_back(k);
  }
  return out;
}

BandStability bandStabilityOf(const std::vector<FrequencyPoint>& band) {
  BandStability b;
  b.leastMu = b.leastMuPrime = std::numeric_limits<double>::infinity();
  for (const FrequencyPoint& p : band) {
    const SMatrixD s = sOfPoint(p);
    double mu = twoport::muFactor(s), muPrime = twoport::muPrimeFactor(s);
    if (!std::isfinite(mu)) mu = kNoValue;
    if (!std::isfinite(muPrime)) muPrime = kNoValue;
    if (mu < b.leastMu) {
      b.leastMu = mu;
      b.leastMuMhz = p.frequency;
    }
    if (muPrime < b.leastMuPrime) {
      b.leastMuPrime = muPrime;
      b.leastMuPrimeMhz = p.frequency;
    }
  }
  return b;
}

NoisePoint noisePointOf(Single mhz, const twoport::NoiseParameters<ComplexD>& n) {
  const double fminDb = 10 * std::log10(n.fmin);
  const double mag = std::abs(n.gammaOpt), ang = std::arg(n.gammaOpt);
  if (!std::isfinite(fminDb) || !std::isfinite(mag) || !std::isfinite(ang) || !std::isfinite(n.rnOhms))
    throw core::RuntimeFailure(core::FailureKind::Overflow, "noise parameters of the stabilised device");
  const auto single = [](double v) { return Single(static_cast<float>(v)); };
  return {mhz, single(fminDb), single(mag), single(ang), single(n.rnOhms)};
}

// The figures of the data set's device with a network (none: the device
// alone), its resistors added to the band's points and the design point
// as the parts menu adds them.
StabilisedFigures figuresWith(const DataSet& data, const StabilityAim& aim, const StabilisingNetwork& network) {
  const auto withParts = [&](FrequencyPoint p) {
    for (const PlacedResistor& r : network) addResistorToPoint(p, r);
    return p;
  };
  std::vector<FrequencyPoint> band;
  for (const int k : bandPoints(data, aim)) band.push_back(withParts(data.point(k)));
  const FrequencyPoint& designPoint = data.point(findFrequency(data, aim.designMhz));
  StabilisedFigures f;
  f.band = bandStabilityOf(band);
  f.gain = maximumGainOf(sOfPoint(withParts(designPoint)));
  if (const auto n = noiseAt(data.noise, aim.designMhz)) {
    f.fminDb = network.empty() ? static_cast<double>(n->fminDb.value())
                               : static_cast<double>(noiseWithNetwork(designPoint, *n, network).fminDb.value());
  }
  return f;
}

// A pair is worth its second resistor only where it does better than a
// resistor of either of its places alone: "in series 47, out shunt 10k"
// after "in series 47" is the same network with a part that does nothing.
template <class Better>
void dropPairsNoBetterThanTheirResistors(std::vector<StabiliserRow>& rows, Better better) {
  std::vector<StabiliserRow> kept;
  for (const StabiliserRow& row : rows) {
    const bool worthIt = row.network.size() < 2 || std::none_of(rows.begin(), rows.end(), [&](const StabiliserRow& alone) {
                           return alone.network.size() == 1 &&
                                  (alone.network[0].place == row.network[0].place ||
                                   alone.network[0].place == row.network[1].place) &&
                                  !better(row, alone);
                         });
    if (worthIt) kept.push_back(row);
  }
  rows = std::move(kept);
}

}  // namespace

const std::vector<Single>& stabiliserResistances() {
  static const std::vector<Single> values = standardValuesBetween(ValueSeries::E24, 1, 10000);
  return values;
}

std::optional<std::string> stabilityAimRefusal(const DataSet& data, const StabilityAim& aim) {
  using console::plainNumber;
  if (!data.holdsPoints()) return "The data set holds no frequency point: there is no device to make stable.";
  switch (data.holds) {
    case SlotContent::S:
      break;
    case SlotContent::Y:
      return "The data set holds Y-parameters now (the conversion StoY): convert back with\nYtoS first.";
    case SlotContent::Z:
      return "The data set holds Z-parameters now (the conversion StoZ): convert back with\nZtoS first.";
    case SlotContent::Abcd:
      return "The data set holds ABCD parameters now (the conversion StoABCD): convert back\nwith ABCDtoS first.";
    case SlotContent::Unknown:
      return "The data set's values are no longer S-parameters: a conversion stopped part-way,\n"
             "or read them as a form they did not hold. Read or type the data set again.";
  }
  Single lowest = data.point(1).frequency, highest = lowest;
  for (int k = 2; Single(k) <= data.pointCount; ++k) {
    lowest = std::min(lowest, data.point(k).frequency);
    highest = std::max(highest, data.point(k).frequency);
  }
  const std::string covers = "The data set covers " + plainNumber(lowest) + " to " + plainNumber(highest) + " MHz.";
  if (aim.lowerMhz > aim.upperMhz)
    return "The band's lower frequency, " + plainNumber(aim.lowerMhz) + " MHz, lies above its upper, " +
           plainNumber(aim.upperMhz) + " MHz.";
  if (aim.lowerMhz < lowest || aim.upperMhz > highest)
    return "The band " + plainNumber(aim.lowerMhz) + " to " + plainNumber(aim.upperMhz) +
           " MHz reaches beyond the data set: stability can be checked\nonly at its frequencies. " + covers;
  if (bandPoints(data, aim).empty())
    return "No frequency of the data set lies from " + plainNumber(aim.lowerMhz) + " to " +
           plainNumber(aim.upperMhz) + " MHz.";
  if (findFrequency(data, aim.designMhz) == 0) {
    // The data set's frequencies nearest to it on either side.
    std::optional<Single> below, above;
    for (int k = 1; Single(k) <= data.pointCount; ++k) {
      const Single f = data.point(k).frequency;
      if (f < aim.designMhz && (!below || f > *below)) below = f;
      if (f > aim.designMhz && (!above || f < *above)) above = f;
    }
    std::string nearest = below && above ? "the nearest are " + plainNumber(*below) + " and " + plainNumber(*above)
                                         : "the nearest is " + plainNumber(below ? *below : *above);
    return plainNumber(aim.designMhz) + " MHz is not a frequency of the data set; " + nearest + " MHz.";
  }
  if (aim.margin < Single(1))
    return "A margin below 1 is refused: mu = 1 is the edge of stability itself, and the\n"
           "aim is mu and mu' above the margin.";
  return std::nullopt;
}

StabilisedFigures stabilisedFigures(const DataSet& data, const StabilityAim& aim) { return figuresWith(data, aim, {}); }

StabiliserSearch searchStabilisers(const DataSet& data, const StabilityAim& aim) {
  StabiliserSearch result;
  const double margin = aim.margin.value();
  result.device = stabilisedFigures(data, aim);
  const std::vector<int> band = bandPoints(data, aim);
  result.bandPoints = band.size();
  if (result.device.band.above(margin)) {
    result.outcome = StabiliserSearch::Outcome::AlreadyStable;
    return result;
  }

  std::vector<Prepared> prepared;
  for (const int k : band) prepared.push_back(prepare(data.point(k)));
  const Prepared design = prepare(data.point(findFrequency(data, aim.designMhz)));
  const std::vector<Single>& values = stabiliserResistances();
  const auto ohms = [&](std::size_t i) { return static_cast<double>(values[i].value()); };

  // The band's frequencies in the order they are tried: the device's least
  // stable first, then each frequency that stopped a candidate moves to the
  // front, where the next candidate, much like it, most likely fails too.
  std::vector<std::size_t> order(band.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  {
    std::vector<double> least(band.size());
    for (std::size_t i = 0; i < band.size(); ++i) least[i] = leastFactor(sOfPoint(data.point(band[i])));
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return least[a] < least[b]; });
  }
  // The least of mu and mu' over the band, given up as soon as it comes to
  // `bound` or below: kNoValue then.
  const auto leastOverBand = [&](const Candidate& c, double bound) {
    double least = std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i < order.size(); ++i) {
      const auto s = withNetwork(prepared[order[i]], *c.form, ohms(c.first), ohms(c.second));
      const double f = s ? leastFactor(*s) : kNoValue;
      if (!(f > bound)) {
        std::rotate(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(i),
                    order.begin() + static_cast<std::ptrdiff_t>(i) + 1);
        return kNoValue;
      }
      least = std::min(least, f);
    }
    return least;
  };
  // The figures a network really gives once added as the parts menu adds
  // it; nothing where adding it faults.
  const auto verified = [&](const StabilisingNetwork& network) -> std::optional<StabilisedFigures> {
    try {
      return figuresWith(data, aim, network);
    } catch (const core::RuntimeFailure&) {
      return std::nullopt;
    }
  };

  // Every candidate of each form, by falling gain at the design frequency.
  std::vector<std::vector<std::pair<double, Candidate>>> byForm;
  for (const Form& form : kForms) {
    std::vector<std::pair<double, Candidate>> ranked;
    const std::size_t seconds = form.second ? values.size() : 1;
    for (std::size_t i = 0; i < values.size(); ++i) {
      for (std::size_t j = 0; j < seconds; ++j) {
        const Candidate c{&form, i, j};
        const auto s = withNetwork(design, form, ohms(i), ohms(j));
        const double gain = s ? maximumGainOf(*s).db : kNoValue;
        ranked.push_back({std::isnan(gain) ? kNoValue : gain, c});
      }
    }
    result.candidates += ranked.size();
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    byForm.push_back(std::move(ranked));
  }

  // The aim: of each form, the first by gain that reaches it; among those of
  // the same gain, the one with the highest least mu or mu'. (Ties are
  // real: where K < 1 remains at the design frequency the gain is the
  // MSG, |S21| / |S12| = |Y21| / |Y12|, which no resistor in series or
  // across a port changes.)
  for (const auto& candidates : byForm) {
    std::optional<StabiliserRow> chosen;
    for (const auto& [gain, c] : candidates) {
      if (chosen && !(gain >= chosen->figures.gain.db - kSameGainDb)) break;
      const double least = leastOverBand(c, chosen ? std::max(margin, chosen->figures.band.least()) : margin);
      if (least == kNoValue) continue;
      StabilisingNetwork network = networkOf(c, values);
      const auto figures = verified(network);
      if (!figures || !figures->band.above(margin)) continue;
      if (chosen && !(figures->band.least() > chosen->figures.band.least())) continue;
      // The tie is judged on the search's own gain of the first one found.
      const double firstGain = chosen ? chosen->figures.gain.db : gain;
      chosen = StabiliserRow{std::move(network), *figures};
      chosen->figures.gain.db = firstGain;
    }
    if (chosen) {
      // The figures as adding the network gives them.
      chosen->figures = *verified(chosen->network);
      result.rows.push_back(std::move(*chosen));
    }
  }
  if (!result.rows.empty()) {
    result.outcome = StabiliserSearch::Outcome::Reached;
    const auto gain = [](const StabiliserRow& r) { return r.figures.gain.db; };
    dropPairsNoBetterThanTheirResistors(
        result.rows, [&](const StabiliserRow& a, const StabiliserRow& b) { return gain(a) > gain(b) + kSameGainDb; });
    // Highest gain first; the same gain, the fewest resistors, then the
    // highest least mu or mu' first.
    std::stable_sort(result.rows.begin(), result.rows.end(),
                     [&](const StabiliserRow& a, const StabiliserRow& b) { return gain(a) > gain(b); });
    for (auto first = result.rows.begin(); first != result.rows.end();) {
      const auto last = std::find_if(first, result.rows.end(),
                                     [&](const StabiliserRow& r) { return gain(r) < gain(*first) - kSameGainDb; });
      std::stable_sort(first, last, [](const StabiliserRow& a, const StabiliserRow& b) {
        if (a.network.size() != b.network.size()) return a.network.size() < b.network.size();
        return a.figures.band.least() > b.figures.band.least();
      });
      first = last;
    }
    return result;
  }

  // Nothing reaches it: of each form, the highest least mu or mu'.
  result.outcome = StabiliserSearch::Outcome::NotReached;
  for (const auto& candidates : byForm) {
    double best = kNoValue;
    std::optional<Candidate> bestCandidate;
    for (const auto& [gain, c] : candidates) {
      const double least = leastOverBand(c, best);
      if (least > best) {
        best = least;
        bestCandidate = c;
      }
    }
    if (!bestCandidate) continue;
    StabilisingNetwork network = networkOf(*bestCandidate, values);
    if (const auto figures = verified(network)) result.rows.push_back({std::move(network), *figures});
  }
  const auto least = [](const StabiliserRow& r) { return r.figures.band.least(); };
  dropPairsNoBetterThanTheirResistors(result.rows,
                                      [&](const StabiliserRow& a, const StabiliserRow& b) { return least(a) > least(b); });
  // A form whose best does nothing for the device is no way nearer the aim.
  std::erase_if(result.rows, [&](const StabiliserRow& r) { return !(least(r) > result.device.band.least()); });
  std::stable_sort(result.rows.begin(), result.rows.end(),
                   [&](const StabiliserRow& a, const StabiliserRow& b) { return least(a) > least(b); });
  return result;
}

NoisePoint noiseWithNetwork(const FrequencyPoint& point, const NoisePoint& device, const StabilisingNetwork& network) {
  using twoport::NoisyTwoPort;
  const twoport::NoiseParameters<ComplexD> params{
      std::pow(10.0, static_cast<double>(device.fminDb.value()) / 10),
      std::polar(static_cast<double>(device.gammaOptMag.value()), static_cast<double>(device.gammaOptAng.value())),
      static_cast<double>(device.rnOhms.value())};
  NoisyTwoPort<ComplexD> two{twoport::abcdFromS(sOfPoint(point)), twoport::chainCorrelation(params)};
  const Chain through{1.0, 0.0, 0.0, 1.0};
  for (const PlacedResistor& r : network) {
    const double ohms = r.ohms.value();
    if (r.place == ResistorPlace::Feedback) {
      // In parallel with the device: admittance form, the noise currents add.
      const Matrix2<ComplexD> y = twoport::admittanceOfChain(two.abcd);
      const Matrix2<ComplexD> cy =
          twoport::admittanceCorrelation(two.correlation, y) + twoport::bridgingResistorCorrelation<ComplexD>(ohms);
      Chain withR = chainOf(y);
      addFeedbackConductance(withR, ohms);
      const Matrix2<ComplexD> a = twoport::chainOfAdmittance(matrixOf(withR));
      two = {a, twoport::chainCorrelationOfAdmittanceForm(cy, a)};
      continue;
    }
    // In cascade: the resistor as a two-port of its own, its chain matrix
    // the parts menu's element on a through connection.
    const bool series = r.place == ResistorPlace::InputSeries || r.place == ResistorPlace::OutputSeries;
    const NoisyTwoPort<ComplexD> element{
        matrixOf(addCascadeResistor(through, cascadeElementOf(r.place), ohms)),
        series ? twoport::seriesResistorCorrelation<ComplexD>(ohms) : twoport::shuntResistorCorrelation<ComplexD>(ohms)};
    two = isInput(r.place) ? twoport::cascade(element, two) : twoport::cascade(two, element);
  }
  return noisePointOf(point.frequency, twoport::noiseParametersOf(two.correlation));
}

std::vector<NoisePoint> stabilisedNoise(const DataSet& data, const StabilisingNetwork& network) {
  std::vector<NoisePoint> out;
  if (data.noise.empty()) return out;
  std::vector<const FrequencyPoint*> points;
  for (int k = 1; Single(k) <= data.pointCount; ++k) points.push_back(&data.point(k));
  std::stable_sort(points.begin(), points.end(),
                   [](const FrequencyPoint* a, const FrequencyPoint* b) { return a->frequency < b->frequency; });
  for (const FrequencyPoint* p : points) {
    // A frequency the data set gives twice has one set of noise parameters.
    if (!out.empty() && out.back().frequency == p->frequency) continue;
    if (const auto n = noiseAt(data.noise, p->frequency)) out.push_back(noiseWithNetwork(*p, *n, network));
  }
  return out;
}

void addStabilisingNetwork(DataSet& data, const StabilisingNetwork& network) {
  DataSet staged = data;
  // Worked out from the device as it is, before the first resistor goes on.
  std::vector<NoisePoint> noise = stabilisedNoise(staged, network);
  for (const PlacedResistor& r : network) {
    const bool feedback = r.place == ResistorPlace::Feedback;
    addToEveryPoint(staged, additionOf(r.place), r.ohms, feedback ? Single(-1) : Single(0));
  }
  staged.noise = std::move(noise);
  data = std::move(staged);
}

std::string networkShortText(const StabilisingNetwork& network) {
  std::string out;
  for (const PlacedResistor& r : network) {
    if (!out.empty()) out += ", ";
    switch (r.place) {
      case ResistorPlace::InputSeries:
        out += "in series ";
        break;
      case ResistorPlace::InputShunt:
        out += "in shunt ";
        break;
      case ResistorPlace::OutputSeries:
        out += "out series ";
        break;
      case ResistorPlace::OutputShunt:
        out += "out shunt ";
        break;
      case ResistorPlace::Feedback:
        out += "feedback ";
        break;
    }
    // As a parts list writes it: 470, 9.1k, 10k.
    out += r.ohms >= Single(1000) ? console::plainNumber(r.ohms / Single(1000)) + "k" : console::plainNumber(r.ohms);
  }
  return out;
}

}  // namespace program
