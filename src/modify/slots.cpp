#include "modify/slots.h"

namespace program {

using records::kSlotFields;

twoport::RectSet rectSlots(const FrequencyPoint& point) {
  twoport::RectSet set;
  for (std::size_t i = 0; i < 4; ++i) {
    const Single mag = point.*kSlotFields[i].mag, ang = point.*kSlotFields[i].ang;
    set[i] = {core::realPart(mag, ang), core::imagPart(mag, ang)};
  }
  return set;
}

void storePolarForms(FrequencyPoint& point, const twoport::RectSet& set) {
  for (std::size_t i = 0; i < 4; ++i) {
    const core::Rect v = set[i];
    Single& ang = point.*kSlotFields[i].ang;
    point.*kSlotFields[i].mag = core::magnitude(v.re, v.im);
    ang = core::angleOf(v.re, v.im);
  }
}

}  // namespace program
