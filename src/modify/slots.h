// The four parameter slots of a frequency point, read and written as a set.
//
// The slots hold S after entry or a file read, Y, Z or ABCD in polar form
// after a conversion (DataSet::holds keeps count). Device modification reads
// them in whichever form the operation expects and writes its result back.
#pragma once

#include "shell/state.h"
#include "twoport/conversions.h"

namespace program {

// The slots as a polar set, and a polar set written into them, are
// records::polarSlots and records::storeSlots (records/records.h).

// The real and imaginary parts of the slots.
twoport::RectSet rectSlots(const FrequencyPoint& point);
// Writes the polar form of each value into its slot, field by field in the
// order magnitude, angle, 11 to 22: a value that faults on its way to polar
// form leaves the fields before it written and the rest as they were.
void storePolarForms(FrequencyPoint& point, const twoport::RectSet& set);

// Runs `perPoint` on points 1 up to the point count as it stands at the
// start, the way the classic loops counted: a real index from 1 by 1 while
// it does not exceed the count.
template <class F>
void forEveryPoint(DataSet& data, F&& perPoint) {
  const Single count = data.pointCount;
  for (Single i = 1; i <= count; i = i + Single(1)) perPoint(data.point(i));
}

}  // namespace program
