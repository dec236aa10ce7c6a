// What the fuzz targets share: a property that does not hold ends the run
// as a crash does, with the property named, so that libFuzzer keeps the
// input that broke it.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "core/single.h"

#define FUZZ_CHECK(condition)                                                                            \
  do {                                                                                                   \
    if (!(condition)) {                                                                                  \
      std::fprintf(stderr, "fuzz property does not hold: %s (%s:%d)\n", #condition, __FILE__, __LINE__); \
      std::abort();                                                                                      \
    }                                                                                                    \
  } while (0)

namespace fuzz {

inline std::string_view bytesOf(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// Equal to the seven significant digits a number keeps when it is written
// as text (free format), with room for the single roundings around it.
inline bool sameToSevenDigits(core::Single a, core::Single b) {
  const double x = a.value(), y = b.value();
  if (x == y) return true;
  return std::fabs(x - y) <= 1e-6 * std::fmax(std::fabs(x), std::fabs(y)) + 1e-44;
}

}  // namespace fuzz
