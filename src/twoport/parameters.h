// What every two-port calculation shares: the reference impedance and the
// slot order of the four parameters.
#pragma once

#include <array>
#include <cstddef>

#include "core/polar.h"

namespace twoport {

using core::Polar;
using core::Rect;
using core::Single;

// The reference impedance of every S-parameter the program holds, in ohms:
// the 50 ohms that data sheets and network analysers measure against, and
// the source and the load of the amplifier as built. As the scalar of a
// calculation: kReferenceOhms<Single>, kReferenceOhms<double>.
template <class Real>
inline constexpr Real kReferenceOhms = Real(50);

// Four parameters in the slot order 11, 12, 21, 22; chain parameters in
// the order A, B, C, D take the same slots.
using PolarSet = std::array<Polar, 4>;
using RectSet = std::array<Rect, 4>;

inline constexpr std::size_t k11 = 0, k12 = 1, k21 = 2, k22 = 3;
inline constexpr std::size_t kA = 0, kB = 1, kC = 2, kD = 3;

}  // namespace twoport
