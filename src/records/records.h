// The records of a device's data set: its frequency points, its noise
// parameters, what the slots of its points hold, and the data set itself.
// Everything that reads or writes a data set shares them: the program, the
// readers and writers of its files (formats/), and the tools and fuzz
// targets built on those.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "core/single.h"
#include "twoport/parameters.h"

namespace records {

using core::Single;

// One frequency point of a data set: MHz, and the four S-parameters as
// magnitude and angle in radians, in the file order S11, S12, S21, S22.
struct FrequencyPoint {
  Single frequency;
  Single s11Mag, s11Ang;
  Single s12Mag, s12Ang;
  Single s21Mag, s21Ang;
  Single s22Mag, s22Ang;
};

// The four slots of a point in the slot order of twoport's sets, 11, 12,
// 21, 22: the fields of each value's magnitude and angle.
struct SlotFields {
  Single FrequencyPoint::*mag;
  Single FrequencyPoint::*ang;
};
inline constexpr std::array<SlotFields, 4> kSlotFields{{
    {&FrequencyPoint::s11Mag, &FrequencyPoint::s11Ang},
    {&FrequencyPoint::s12Mag, &FrequencyPoint::s12Ang},
    {&FrequencyPoint::s21Mag, &FrequencyPoint::s21Ang},
    {&FrequencyPoint::s22Mag, &FrequencyPoint::s22Ang},
}};

// The slots as polar values, in the order 11, 12, 21, 22.
twoport::PolarSet polarSlots(const FrequencyPoint& point);
// Writes a polar set into the slots.
void storeSlots(FrequencyPoint& point, const twoport::PolarSet& set);

// The device's noise parameters at one frequency, as data sheets and network
// analysers give them: the minimum noise figure, the source reflection that
// reaches it (angle in radians) and the effective noise resistance in ohms.
struct NoisePoint {
  Single frequency;  // MHz
  Single fminDb;
  Single gammaOptMag, gammaOptAng;
  Single rnOhms;
};

// What the four slots of every frequency point hold. Entry and the file reads
// give S-parameters; the conversions menu turns them into Y, Z or ABCD
// values (in polar form) and back. Unknown: a conversion stopped part-way
// at a fault, leaving points of two forms, or read the slots as a form they
// did not hold.
enum class SlotContent { S, Y, Z, Abcd, Unknown };

// The one data set: a bias point and up to 400 frequency points in slots
// 1..pointCount (slot 0 is never used). The count is a real, as read or typed.
struct DataSet {
  static constexpr int kCapacity = 400;
  Single pointCount;
  Single biasVoltage;
  Single biasCurrent;  // mA
  std::string fileName;
  std::array<FrequencyPoint, kCapacity + 1> points{};
  // Noise parameters by rising frequency, where the source of the data set
  // carried them; empty otherwise.
  std::vector<NoisePoint> noise;
  SlotContent holds = SlotContent::S;

  // Point at a real-valued index, rounded as the interpreter rounded
  // subscripts; "Subscript out of range" outside 0..400.
  FrequencyPoint& point(Single index);
  const FrequencyPoint& point(Single index) const;
  bool loaded() const { return pointCount > Single(0); }
  // At least one frequency point, so that a typed frequency can be found in
  // it; a fractional count below 1 is loaded but holds none.
  bool holdsPoints() const { return pointCount >= Single(1); }
};

}  // namespace records
