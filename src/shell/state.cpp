#include "shell/state.h"

#include <utility>

namespace program {

FrequencyPoint& DataSet::point(Single index) {
  return const_cast<FrequencyPoint&>(std::as_const(*this).point(index));
}

const FrequencyPoint& DataSet::point(Single index) const {
  const long k = core::roundHalfEven(index);
  if (k < 0 || k > kCapacity) throw core::RuntimeFailure(core::FailureKind::SubscriptOutOfRange);
  return points[static_cast<std::size_t>(k)];
}

}  // namespace program
