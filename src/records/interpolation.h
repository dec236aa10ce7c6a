// The device between the frequencies of its data set: the S-parameters at
// a frequency the data set does not hold, from the two points around it.
//
// A measured device changes smoothly between its points: the magnitude of
// each S-parameter goes linearly in frequency, and so does its angle once it
// is unwrapped (the turn from one point to the next taken the shorter way,
// within -180..180 degrees, as phase is unwrapped). The noise parameters
// between the rows of a noise table go the same way (noiseAt, design/noise.h); the survey of
// many devices (datafile/device_survey.h) takes a device between points too.
#pragma once

#include <optional>

#include "records/records.h"

namespace records {

using core::Single;

// from + t (to - from): t = 0 gives `from`, t = 1 gives `to`.
Single linearBetween(Single from, Single to, Single t);

// An angle (radians) the fraction t of the way from `fromRad` to `toRad`,
// turning the shorter way: fromRad + t wrap(toRad - fromRad), brought back
// into -pi..pi; so 170 and -170 degrees meet at 180, not at 0.
Single angleBetween(Single fromRad, Single toRad, Single t);

// The points of the data set around `mhz` (numbers 1 to the count): the
// highest frequency at or below it and the lowest at or above it, the same
// point twice where one is at `mhz`. Nothing outside the band of the data
// set (below its lowest frequency or above its highest) or without points.
struct PointNeighbours {
  int lower, upper;
};
std::optional<PointNeighbours> pointNeighbours(const DataSet& data, Single mhz);

// The device at `mhz`, with t = (f - f1) / (f2 - f1) between its neighbours:
//   |Sij| = |Sij|1 + t (|Sij|2 - |Sij|1),  angle(Sij) = angleBetween(angle1, angle2, t).
// A point of the data set gives its own values; nothing outside the band.
std::optional<FrequencyPoint> deviceAt(const DataSet& data, Single mhz);

}  // namespace records
