// The device between the points of its data set; the formulas are with the
// declarations.
#include "records/interpolation.h"

#include "core/polar.h"

namespace records {

Single linearBetween(Single from, Single to, Single t) { return from + t * (to - from); }

Single angleBetween(Single fromRad, Single toRad, Single t) {
  const Single turn = core::wrapAngle(toRad - fromRad);
  return core::wrapAngle(fromRad + t * turn);
}

std::optional<PointNeighbours> pointNeighbours(const DataSet& data, Single mhz) {
  int lower = 0, upper = 0;
  for (int k = 1; Single(k) <= data.pointCount; ++k) {
    const Single f = data.point(k).frequency;
    if (f <= mhz && (lower == 0 || f > data.point(lower).frequency)) lower = k;
    if (f >= mhz && (upper == 0 || f < data.point(upper).frequency)) upper = k;
  }
  if (lower == 0 || upper == 0) return std::nullopt;
  // A point at the frequency itself stands alone.
  if (data.point(lower).frequency == mhz) upper = lower;
  return PointNeighbours{lower, upper};
}

std::optional<FrequencyPoint> deviceAt(const DataSet& data, Single mhz) {
  const auto at = pointNeighbours(data, mhz);
  if (!at) return std::nullopt;
  const FrequencyPoint& a = data.point(at->lower);
  if (at->lower == at->upper) return a;
  const FrequencyPoint& b = data.point(at->upper);
  const Single t = (mhz - a.frequency) / (b.frequency - a.frequency);
  FrequencyPoint p;
  p.frequency = mhz;
  for (const SlotFields& slot : kSlotFields) {
    p.*slot.mag = linearBetween(a.*slot.mag, b.*slot.mag, t);
    p.*slot.ang = angleBetween(a.*slot.ang, b.*slot.ang, t);
  }
  return p;
}

}  // namespace records
