#include "design/response_text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "console/format.h"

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

std::string fixedText(core::Single v, int decimals) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, static_cast<double>(v.value()));
  return buf;
}

std::string impedanceText(core::Single r, core::Single x) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.1f %cj%.1f ohms", static_cast<double>(r.value()), x < core::Single(0) ? '-' : '+',
                std::fabs(static_cast<double>(x.value())));
  return buf;
}

bool fitsField(std::string_view tmpl, core::Single v) {
  const std::string s = console::formatUsing(tmpl, v);
  return s.size() <= tmpl.size() && s.front() != '%';
}

std::string fieldText(std::string_view tmpl, core::Single v) {
  if (fitsField(tmpl, v)) return console::formatUsing(tmpl, v);
  // The whole digits of the template; a negative number gives one of them
  // to its sign.
  const auto whole = static_cast<std::size_t>(std::min(tmpl.find('.'), tmpl.size()));
  const std::string cap = v > core::Single(0) ? ">" + std::string(whole, '9') : "<-" + std::string(whole - 1, '9');
  return std::string(tmpl.size() - std::min(cap.size(), tmpl.size()), ' ') + cap;
}

}  // namespace program
