// What creation, editing and the frequency choice share: the ranges a typed
// device value must lie in (device entry keeps the same ranges for the
// working device), the S-parameter prompts, and the search for a frequency.
// All bounds are inclusive and compared as singles.
#pragma once

#include "core/polar.h"
#include "shell/program.h"

namespace program {

inline bool inRange(Single v, Single lo, Single hi) { return v >= lo && v <= hi; }

inline bool frequencyInRange(Single mhz) { return inRange(mhz, 10, 100000); }
inline bool angleInRange(Single deg) { return inRange(deg, -180, 180); }

// One S-parameter of a frequency point: its prompts and its magnitude range.
struct SParameterField {
  const char* prompt;  // creation and adding a point
  const char* label;   // modifying a point
  Single magMin, magMax;
  Single FrequencyPoint::*mag;
  Single FrequencyPoint::*ang;

  bool accepts(Single magnitude, Single angleDeg) const {
    return inRange(magnitude, magMin, magMax) && angleInRange(angleDeg);
  }
};

inline constexpr SParameterField kS11{"S11 (mag, angle deg)", "S11 mag and angle=", 0.01f, 0.99f,
                                      &FrequencyPoint::s11Mag, &FrequencyPoint::s11Ang};
inline constexpr SParameterField kS22{"S22 (mag, angle deg)", "S22 mag and angle=", 0.01f, 0.99f,
                                      &FrequencyPoint::s22Mag, &FrequencyPoint::s22Ang};
inline constexpr SParameterField kS12{"S12 (mag, angle deg)", "S12 mag and angle=", 0.0001f, 0.9f,
                                      &FrequencyPoint::s12Mag, &FrequencyPoint::s12Ang};
inline constexpr SParameterField kS21{"S21 (mag, angle deg)", "S21 mag and angle=", 1, 50,
                                      &FrequencyPoint::s21Mag, &FrequencyPoint::s21Ang};

// Typing a new point asks in this order, the order of the classic entry
// screens; modifying one shows the file order S11, S12, S21, S22.
inline constexpr const SParameterField* kEntryOrder[] = {&kS11, &kS22, &kS12, &kS21};
inline constexpr const SParameterField* kFileOrder[] = {&kS11, &kS12, &kS21, &kS22};

// The number of the first point whose frequency equals `mhz` exactly, looking
// at points 1, 2, ... while their number is at most the count; 0 when none.
inline int findFrequency(const DataSet& data, Single mhz) {
  for (int k = 1; Single(k) <= data.pointCount; ++k) {
    if (data.point(k).frequency == mhz) return k;
  }
  return 0;
}

// Asks for the four S-parameters of a point in entry order, each until it is
// in range (the screen is cleared before every attempt, and a value out of
// range stays in the point until the next attempt replaces it), then turns
// the four angles into radians.
void enterSParameters(Program& p, FrequencyPoint& point);

}  // namespace program
