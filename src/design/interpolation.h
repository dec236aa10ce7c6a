// The device between the points of its data set, as the design flows take
// it: the arithmetic is the records' own (records/interpolation.h), shared
// with the survey of many devices.
#pragma once

#include "records/interpolation.h"
#include "shell/state.h"

namespace program {

using records::angleBetween;
using records::deviceAt;
using records::linearBetween;
using records::PointNeighbours;
using records::pointNeighbours;

}  // namespace program
