// The stability figures of a whole data file at a glance, for the survey of
// many devices: over the band, the lowest K and mu and where, and whether
// the device is unconditionally stable at every frequency; at one chosen
// frequency, S21, K, mu and the highest gain, interpolated between the
// file's points where the frequency is not one of them.
//
// K, |Delta| and S21 in dB are the classic survey's own (pointStability, in
// singles), so that they show the digits the data menu's survey shows.
// Edwards and Sinsky's mu and the gains come from the two-port algebra in
// double precision, as the stabiliser works them, rounded to single once.
#pragma once

#include <optional>

#include "records/records.h"

namespace datafile {

using core::Single;
using records::DataSet;
using records::FrequencyPoint;

struct BandFigures {
  int points = 0;
  Single fminMhz, fmaxMhz;
  Single kmin, kminMhz;    // the first point of the least K
  Single mumin, muminMhz;  // likewise of mu
  // mu > 1 at every point: no passive source or load makes the device
  // oscillate (the same test as K > 1 with |Delta| < 1).
  bool stable = false;
};

// The points of the data set as the survey goes through them (numbers 1 on
// while at most the count). Arithmetic faults (|S12 S21| = 0 divides by
// zero in K) throw core::RuntimeFailure, as the survey's do; so does a data
// set without a point.
BandFigures bandFigures(const DataSet& data);

struct FiguresAt {
  Single mhz;
  bool interpolated = false;  // between the points at lowerMhz and upperMhz
  Single lowerMhz, upperMhz;
  Single s21Db, k, mu;
  Single gmaxDb;
  bool mag = false;  // the maximum available gain (mu > 1), else the maximum stable gain
};

// The point at `mhz`: the data set's own where one has that frequency, else
// the device interpolated between the two points around it, as the design
// at any frequency of the band takes it (records/interpolation.h: magnitude
// and unwrapped angle, linearly in frequency). Nothing outside the band.
struct PointAt {
  FrequencyPoint point;
  bool interpolated = false;
  Single lowerMhz, upperMhz;
};
std::optional<PointAt> pointAt(const DataSet& data, Single mhz);

// The figures there; nothing outside the band. Faults throw as above.
std::optional<FiguresAt> figuresAt(const DataSet& data, Single mhz);

}  // namespace datafile
