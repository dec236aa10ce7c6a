#include "datafile/device_survey.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/failure.h"
#include "core/polar.h"
#include "records/interpolation.h"
#include "twoport/network.h"
#include "twoport/point_stability.h"

namespace datafile {

namespace {

using twoport::ComplexD;

// The points the survey goes through, in their order in the data set.
std::vector<const FrequencyPoint*> surveyedPoints(const DataSet& data) {
  std::vector<const FrequencyPoint*> out;
  for (int k = 1; Single(k) <= data.pointCount; ++k) out.push_back(&data.point(k));
  if (out.empty()) throw core::RuntimeFailure(core::FailureKind::IllegalFunctionCall, "a data set without a point");
  return out;
}

twoport::PointStabilityResult classic(const FrequencyPoint& p) {
  return twoport::pointStability(p.s11Mag, p.s11Ang, p.s22Mag, p.s22Ang, p.s12Mag, p.s12Ang, p.s21Mag, p.s21Ang);
}

twoport::SMatrixD sOf(const FrequencyPoint& p) {
  return twoport::sMatrixFromPolar<ComplexD>(records::polarSlots(p));
}

Single single(double v) { return Single(static_cast<float>(v)); }

}  // namespace

BandFigures bandFigures(const DataSet& data) {
  const auto points = surveyedPoints(data);
  BandFigures b;
  b.points = static_cast<int>(points.size());
  b.fminMhz = b.fmaxMhz = points.front()->frequency;
  double leastMu = HUGE_VAL;
  bool first = true;
  b.stable = true;
  for (const FrequencyPoint* p : points) {
    b.fminMhz = std::min(b.fminMhz.value(), p->frequency.value());
    b.fmaxMhz = std::max(b.fmaxMhz.value(), p->frequency.value());
    const Single k = classic(*p).k;
    if (first || k < b.kmin) {
      b.kmin = k;
      b.kminMhz = p->frequency;
    }
    // Not a number (a port that reflects everything with no transmission)
    // ranks lowest: it proves nothing.
    const double mu = twoport::muFactor(sOf(*p));
    const auto rank = [](double v) { return std::isnan(v) ? -HUGE_VAL : v; };
    if (first || rank(mu) < rank(leastMu)) {
      leastMu = mu;
      b.muminMhz = p->frequency;
    }
    if (!(mu > 1)) b.stable = false;
    first = false;
  }
  b.mumin = single(leastMu);
  return b;
}

std::optional<PointAt> pointAt(const DataSet& data, Single mhz) {
  surveyedPoints(data);  // a data set without a point is a fault, as in the survey
  const auto around = records::pointNeighbours(data, mhz);
  const auto point = records::deviceAt(data, mhz);
  if (!around || !point) return std::nullopt;
  return PointAt{*point, around->lower != around->upper, data.point(around->lower).frequency,
                 data.point(around->upper).frequency};
}

std::optional<FiguresAt> figuresAt(const DataSet& data, Single mhz) {
  const auto at = pointAt(data, mhz);
  if (!at) return std::nullopt;
  const FrequencyPoint& p = at->point;
  FiguresAt f;
  f.mhz = mhz;
  f.interpolated = at->interpolated;
  f.lowerMhz = at->lowerMhz;
  f.upperMhz = at->upperMhz;
  f.s21Db = Single(20) * core::log10(p.s21Mag);
  f.k = classic(p).k;
  const auto s = sOf(p);
  const double mu = twoport::muFactor(s);
  f.mu = single(mu);
  f.mag = mu > 1;
  f.gmaxDb = single(10 * std::log10(f.mag ? twoport::maximumAvailableGain(s) : twoport::maximumStableGain(s)));
  return f;
}

}  // namespace datafile
