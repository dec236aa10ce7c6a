// S-parameters at the reference impedance from what files give: Z and Y
// matrices, and S-parameters or a reflection referred to other real
// references.
//
// Templates on the complex type, as twoport/network.h; the Touchstone
// reader works them in double precision (std::complex<double>) and rounds
// each result once to single. A singular matrix gives nothing rather than a
// fault: the caller says which values could not be converted.
#pragma once

#include <cmath>
#include <optional>

#include "twoport/network.h"

namespace twoport {

// The inverse of a 2x2 matrix: [m22 -m12; -m21 m11] / (m11 m22 - m12 m21),
// or nothing when the determinant is zero.
template <class C>
std::optional<Matrix2<C>> inverse(const Matrix2<C>& a) {
  using R = RealOf<C>;
  const C det = a.m11 * a.m22 - a.m12 * a.m21;
  if (det == C{R(0), R(0)}) return std::nullopt;
  return Matrix2<C>{a.m22 / det, -a.m12 / det, -a.m21 / det, a.m11 / det};
}

// P Q^-1, or nothing when Q is singular.
template <class C>
std::optional<Matrix2<C>> rightDivide(const Matrix2<C>& p, const Matrix2<C>& q) {
  const auto qi = inverse(q);
  if (!qi) return std::nullopt;
  return p * *qi;
}

// Z (ohms) to S: with z = Z / Z0,  S = (z - I)(z + I)^-1.
template <class C>
std::optional<Matrix2<C>> sFromZ(const Matrix2<C>& zOhms) {
  using R = RealOf<C>;
  constexpr R z0 = kReferenceOhms<R>;
  const R one(1);
  const Matrix2<C> z{zOhms.m11 / z0, zOhms.m12 / z0, zOhms.m21 / z0, zOhms.m22 / z0};
  return rightDivide(Matrix2<C>{z.m11 - one, z.m12, z.m21, z.m22 - one},
                     Matrix2<C>{z.m11 + one, z.m12, z.m21, z.m22 + one});
}

// Y (siemens) to S: with y = Y Z0,  S = (I - y)(I + y)^-1.
template <class C>
std::optional<Matrix2<C>> sFromY(const Matrix2<C>& ySiemens) {
  using R = RealOf<C>;
  constexpr R z0 = kReferenceOhms<R>;
  const R one(1);
  const Matrix2<C> y{ySiemens.m11 * z0, ySiemens.m12 * z0, ySiemens.m21 * z0, ySiemens.m22 * z0};
  return rightDivide(Matrix2<C>{one - y.m11, -y.m12, -y.m21, one - y.m22},
                     Matrix2<C>{one + y.m11, y.m12, y.m21, one + y.m22});
}

// S referred to real port references R1, R2, renormalised to Z0. With
// z = (I + S)(I - S)^-1 the impedance matrix normalised to the references,
// G = diag(sqrt(Ri / Z0)) and M = G^-2 = diag(Z0 / Ri), the S-parameters at
// Z0 are (z' - I)(z' + I)^-1 for z' = G z G, which comes to
//     S' = G [(I + S) - M (I - S)] [(I + S) + M (I - S)]^-1 G^-1
// and needs no inverse of I - S: a through line or an open port stays
// finite. For one port: S' = (Z - Z0) / (Z + Z0), Z = R (1 + S) / (1 - S).
template <class C>
std::optional<Matrix2<C>> renormalised(const Matrix2<C>& s, RealOf<C> r1, RealOf<C> r2) {
  using R = RealOf<C>;
  using std::sqrt;
  constexpr R z0 = kReferenceOhms<R>;
  const R one(1);
  const R m1 = z0 / r1, m2 = z0 / r2;
  const Matrix2<C> n{(one + s.m11) - m1 * (one - s.m11), s.m12 + m1 * s.m12, s.m21 + m2 * s.m21,
                     (one + s.m22) - m2 * (one - s.m22)};
  const Matrix2<C> d{(one + s.m11) + m1 * (one - s.m11), s.m12 - m1 * s.m12, s.m21 - m2 * s.m21,
                     (one + s.m22) + m2 * (one - s.m22)};
  auto q = rightDivide(n, d);
  if (!q) return std::nullopt;
  const R g1 = sqrt(r1 / z0), g2 = sqrt(r2 / z0);
  q->m12 = q->m12 * (g1 / g2);
  q->m21 = q->m21 * (g2 / g1);
  return q;
}

// A reflection coefficient referred to R, referred to Z0 instead:
//     G' = (R (1 + G) - Z0 (1 - G)) / (R (1 + G) + Z0 (1 - G))
template <class C>
C reflectionRenormalised(const C& g, RealOf<C> r) {
  using R = RealOf<C>;
  constexpr R z0 = kReferenceOhms<R>;
  const R one(1);
  return (r * (one + g) - z0 * (one - g)) / (r * (one + g) + z0 * (one - g));
}

}  // namespace twoport
