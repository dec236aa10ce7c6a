#include "twoport/conversions.h"

namespace twoport {

using core::wrapAngle;

namespace {

constexpr Single kZ0 = kReferenceOhms<Single>;

Rect rectOf(Polar p) { return {core::realPart(p.mag, p.ang), core::imagPart(p.mag, p.ang)}; }
Polar polarOf(Rect r) { return core::toPolar(r.re, r.im); }

Rect plus(Rect a, Rect b) { return {a.re + b.re, a.im + b.im}; }
Rect minus(Rect a, Rect b) { return {a.re - b.re, a.im - b.im}; }

// n / d on polar forms: magnitudes divided, angles subtracted and wrapped.
Polar quotient(Polar n, Polar d) { return {n.mag / d.mag, wrapAngle(n.ang - d.ang)}; }

// 2 p / d, the off-diagonal terms of every conversion.
Polar twiceOver(Polar p, Polar d) { return {Single(2) * p.mag / d.mag, wrapAngle(p.ang - d.ang)}; }

}  // namespace

PolarSet sToAbcd(const PolarSet& s) {
  const Rect x = polarProductRect(s[k12], s[k21]);
  const Rect r11 = rectOf(s[k11]);
  const Rect r22 = rectOf(s[k22]);
  const Polar p1 = onePlusZPolar(r11.re, r11.im);
  const Polar p2 = onePlusZPolar(r22.re, r22.im);
  const Polar m1 = oneMinusZPolar(r11.re, r11.im);
  const Polar m2 = oneMinusZPolar(r22.re, r22.im);
  const Rect t1 = polarProductRect(p1, m2);
  const Rect t2 = polarProductRect(p1, p2);
  const Rect t3 = polarProductRect(m1, m2);
  const Rect t4 = polarProductRect(m1, p2);

  // Each output is N / (2 S21): the magnitude over 2 |S21|, the angle less
  // the angle of S21; B is then scaled to ohms and C to siemens.
  const auto overTwoS21 = [&](Rect n) {
    const Polar pn = polarOf(n);
    return Polar{pn.mag / (Single(2) * s[k21].mag), wrapAngle(pn.ang - s[k21].ang)};
  };
  PolarSet abcd;
  abcd[kA] = overTwoS21(plus(t1, x));
  abcd[kB] = overTwoS21(minus(t2, x));
  abcd[kB].mag = abcd[kB].mag * kZ0;
  abcd[kC] = overTwoS21(minus(t3, x));
  abcd[kC].mag = abcd[kC].mag / kZ0;
  abcd[kD] = overTwoS21(plus(t4, x));
  return abcd;
}

PolarSet abcdToS(const RectSet& abcd) {
  const Rect a = abcd[kA];
  const Rect b{abcd[kB].re / kZ0, abcd[kB].im / kZ0};
  const Rect c{abcd[kC].re * kZ0, abcd[kC].im * kZ0};
  const Rect d = abcd[kD];

  const Rect n11{a.re + b.re - c.re - d.re, a.im + b.im - c.im - d.im};
  const Rect delta{a.re + b.re + c.re + d.re, a.im + b.im + c.im + d.im};
  const Polar pn11 = polarOf(n11);
  const Polar pDelta = polarOf(delta);

  PolarSet s;
  s[k11] = quotient(pn11, pDelta);
  s[k21] = Polar{Single(2) / pDelta.mag, pDelta.ang * Single(-1)};
  const Rect n22{b.re - a.re - c.re + d.re, b.im - a.im - c.im + d.im};
  s[k22] = quotient(polarOf(n22), pDelta);

  // AD - bc is formed on polar products, so its real part may well be
  // negative; the angle rule puts S12 in the right quadrant.
  const Polar pa = polarOf(a);
  const Polar pb = polarOf(b);
  const Polar pc = polarOf(c);
  const Polar pd = polarOf(d);
  const Rect ad = polarProductRect(pa, pd);
  const Rect bc = polarProductRect(pb, pc);
  s[k12] = twiceOver(polarOf(minus(ad, bc)), pDelta);
  return s;
}

RectSet sToZ(const PolarSet& s) {
  const Rect r11 = rectOf(s[k11]);
  const Rect r22 = rectOf(s[k22]);
  const Polar m1 = oneMinusZPolar(r11.re, r11.im);
  const Polar m2 = oneMinusZPolar(r22.re, r22.im);
  const Rect x = polarProductRect(s[k12], s[k21]);
  const Polar delta = polarOf(minus(polarProductRect(m1, m2), x));
  const Polar p1 = onePlusZPolar(r11.re, r11.im);
  const Polar p2 = onePlusZPolar(r22.re, r22.im);

  PolarSet z;
  z[k11] = quotient(polarOf(plus(polarProductRect(p1, m2), x)), delta);
  z[k12] = twiceOver(s[k12], delta);
  z[k21] = twiceOver(s[k21], delta);
  z[k22] = quotient(polarOf(plus(polarProductRect(m1, p2), x)), delta);

  RectSet out;
  for (std::size_t i = 0; i < 4; ++i) {
    out[i] = {core::realPart(z[i].mag, z[i].ang) * kZ0, core::imagPart(z[i].mag, z[i].ang) * kZ0};
  }
  return out;
}

PolarSet zToS(const RectSet& zIn) {
  RectSet z;
  for (std::size_t i = 0; i < 4; ++i) z[i] = {zIn[i].re / kZ0, zIn[i].im / kZ0};

  const Polar p1 = onePlusZPolar(z[k11].re, z[k11].im);
  const Polar p2 = onePlusZPolar(z[k22].re, z[k22].im);
  const Polar z12 = polarOf(z[k12]);
  const Polar z21 = polarOf(z[k21]);
  const Rect x = polarProductRect(z12, z21);
  const Polar delta = polarOf(minus(polarProductRect(p1, p2), x));
  const Polar q1 = zMinusOnePolar(z[k11].re, z[k11].im);
  const Polar q2 = zMinusOnePolar(z[k22].re, z[k22].im);

  PolarSet s;
  s[k11] = quotient(polarOf(minus(polarProductRect(q1, p2), x)), delta);
  s[k12] = twiceOver(z12, delta);
  s[k21] = twiceOver(z21, delta);
  s[k22] = quotient(polarOf(minus(polarProductRect(p1, q2), x)), delta);
  return s;
}

void convertSY(PolarSet& s, RectSet& y, SyMode mode) {
  PolarSet q = s;
  if (mode == SyMode::ToS) {
    // Normalise y = Y Z0 in polar form, in the classic order 11, 22, 12, 21.
    for (const std::size_t i : {k11, k22, k12, k21}) {
      q[i] = polarOf(y[i]);
      q[i].mag = q[i].mag * kZ0;
    }
  }

  const Rect r11 = rectOf(q[k11]);
  const Rect r22 = rectOf(q[k22]);
  const Polar p1 = onePlusZPolar(r11.re, r11.im);
  const Polar p2 = onePlusZPolar(r22.re, r22.im);
  const Rect x = polarProductRect(q[k12], q[k21]);
  const Polar delta = polarOf(minus(polarProductRect(p1, p2), x));
  const Polar m1 = oneMinusZPolar(r11.re, r11.im);
  const Polar m2 = oneMinusZPolar(r22.re, r22.im);

  // -2 q / Delta: adding pi to the angle gives the minus sign.
  const auto minusTwiceOver = [&](Polar p) {
    return Polar{Single(2) * p.mag / delta.mag, wrapAngle((core::kPi - delta.ang) + p.ang)};
  };
  PolarSet w;
  w[k11] = quotient(polarOf(plus(polarProductRect(p2, m1), x)), delta);
  w[k12] = minusTwiceOver(q[k12]);
  w[k21] = minusTwiceOver(q[k21]);
  w[k22] = quotient(polarOf(plus(polarProductRect(p1, m2), x)), delta);

  if (mode == SyMode::ToY) {
    for (std::size_t i = 0; i < 4; ++i) {
      y[i] = {core::realPart(w[i].mag, w[i].ang) / kZ0, core::imagPart(w[i].mag, w[i].ang) / kZ0};
    }
  } else {
    s = w;
  }
}

}  // namespace twoport
