#include "twoport/helpers.h"

namespace twoport {

using core::toPolar;

Polar zMinusOnePolar(Single x, Single y) {
  const Single u = x - Single(1);
  const Single v = y;
  return toPolar(u, v);
}

Polar oneMinusZPolar(Single x, Single y) {
  const Single u = Single(1) - x;
  const Single v = y * Single(-1);
  return toPolar(u, v);
}

Polar onePlusZPolar(Single x, Single y) {
  const Single u = x + Single(1);
  const Single v = y;
  return toPolar(u, v);
}

Rect polarProductRect(Polar a, Polar b) {
  const Single m = a.mag * b.mag;
  // Two angles within -pi..pi sum to within -2 pi..2 pi: one wrap suffices.
  const Single theta = core::wrapAngle(a.ang + b.ang);
  return {core::realPart(m, theta), core::imagPart(m, theta)};
}

}  // namespace twoport
