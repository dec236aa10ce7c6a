// Megahertz and hertz. The data set, the screens and typed frequencies count
// megahertz; the working device holds its frequency in hertz once device
// entry is complete, and the reactances are worked in hertz. Each conversion
// is the one Single operation the classic program made, so that every
// frequency comes out to the same bits wherever it is converted.
#pragma once

#include "core/single.h"

namespace core {

inline Single hzFromMhz(Single mhz) { return mhz * Single(1000000); }
inline Single mhzFromHz(Single hz) { return hz / Single(1000000); }

}  // namespace core
