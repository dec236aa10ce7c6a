#include "design/response_text.h"

#include <cmath>
#include <cstdio>

namespace program {

std::string figureText(core::Single v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v.value()));
  return buf;
}

std::string componentValueText(core::Single v) {
  char buf[32];
  const double d = v.value();
  std::snprintf(buf, sizeof buf, d >= 1000 ? "%.0f" : "%.4g", d);
  return buf;
}

std::string impedanceText(core::Single r, core::Single x) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.1f %cj%.1f ohms", static_cast<double>(r.value()), x < core::Single(0) ? '-' : '+',
                std::fabs(static_cast<double>(x.value())));
  return buf;
}

}  // namespace program
