#include "core/single.h"

#include <bit>

namespace core {

Single roundedToSingle(double r) {
  float f = static_cast<float>(r);
  if (std::isinf(f) || std::isnan(f)) throw RuntimeFailure(FailureKind::Overflow);
  return Single(f);
}

std::uint32_t Single::bits() const { return std::bit_cast<std::uint32_t>(v_); }

Single sqrt(Single x) {
  if (x.value() < 0.0f) throw RuntimeFailure(FailureKind::IllegalFunctionCall, "square root of a negative number");
  return roundedToSingle(std::sqrt(static_cast<double>(x.value())));
}

Single log(Single x) {
  if (x.value() <= 0.0f) throw RuntimeFailure(FailureKind::IllegalFunctionCall, "logarithm of zero or less");
  return roundedToSingle(std::log(static_cast<double>(x.value())));
}

Single exp(Single x) { return roundedToSingle(std::exp(static_cast<double>(x.value()))); }
Single sin(Single x) { return roundedToSingle(std::sin(static_cast<double>(x.value()))); }
Single cos(Single x) { return roundedToSingle(std::cos(static_cast<double>(x.value()))); }
Single atan(Single x) { return roundedToSingle(std::atan(static_cast<double>(x.value()))); }
Single abs(Single x) { return Single(std::fabs(x.value())); }

long roundHalfEven(Single x) { return std::lrint(static_cast<double>(x.value())); }

}  // namespace core
