#include "records/records.h"

#include <utility>

#include "core/failure.h"

namespace records {

twoport::PolarSet polarSlots(const FrequencyPoint& point) {
  twoport::PolarSet set;
  for (std::size_t i = 0; i < 4; ++i) set[i] = {point.*kSlotFields[i].mag, point.*kSlotFields[i].ang};
  return set;
}

void storeSlots(FrequencyPoint& point, const twoport::PolarSet& set) {
  for (std::size_t i = 0; i < 4; ++i) {
    point.*kSlotFields[i].mag = set[i].mag;
    point.*kSlotFields[i].ang = set[i].ang;
  }
}

FrequencyPoint& DataSet::point(Single index) {
  return const_cast<FrequencyPoint&>(std::as_const(*this).point(index));
}

const FrequencyPoint& DataSet::point(Single index) const {
  const long k = core::roundHalfEven(index);
  if (k < 0 || k > kCapacity) throw core::RuntimeFailure(core::FailureKind::SubscriptOutOfRange);
  return points[static_cast<std::size_t>(k)];
}

}  // namespace records
