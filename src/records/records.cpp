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

std::optional<SlotContentWords> notSParameters(SlotContent content) {
  switch (content) {
    case SlotContent::S:
      break;
    case SlotContent::Y:
      return SlotContentWords{"The data set holds Y-parameters now (the conversion StoY).",
                              "convert back with YtoS first"};
    case SlotContent::Z:
      return SlotContentWords{"The data set holds Z-parameters now (the conversion StoZ).",
                              "convert back with ZtoS first"};
    case SlotContent::Abcd:
      return SlotContentWords{"The data set holds ABCD parameters now (the conversion StoABCD).",
                              "convert back with ABCDtoS first"};
    case SlotContent::Unknown:
      return SlotContentWords{"The data set's values are no longer S-parameters: a conversion stopped part-way, "
                              "or read them as a form they did not hold.",
                              "read or type the data set again"};
  }
  return std::nullopt;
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
