// The complex helpers and the S, Z, Y and ABCD conversions, checked against
// an independent double-precision computation of the textbook relations,
// round trips, and devices solved by hand; the network algebra and the
// renormalisation in both precisions, on networks solved by hand.
#include <gtest/gtest.h>

#include "example_devices.h"
#include "test_support.h"

#include <cmath>
#include <complex>
#include <functional>

#include "twoport/complex.h"
#include "twoport/conversions.h"
#include "twoport/network.h"
#include "twoport/renormalise.h"

using core::FailureKind;
using core::Polar;
using core::Rect;
using core::RuntimeFailure;
using core::Single;
using namespace twoport;

namespace {

using testing_support::failureOf;
using testing_support::expectThreeFigures;

constexpr double kPi = 3.1415925f;  // the program's pi, as a double



// Angles are read in degrees through the program's own factor.
Single degrees(Single rad) { return rad * core::kRadToDeg; }

PolarSet exampleDevice() { return testing_support::polarSetOf(testing_support::kConversionExample); }

RectSet rectOf(const PolarSet& p) {
  RectSet r;
  for (std::size_t i = 0; i < 4; ++i) r[i] = core::toRect(p[i].mag, p[i].ang);
  return r;
}

TEST(Helpers, EdgeCases) {
  struct Case {
    const char* what;
    Polar result;
    float mag;
    double ang;
  } cases[] = {
      // A negative real number with zero imaginary part has the angle pi itself.
      {"zMinusOnePolar(0.5, 0)", zMinusOnePolar(0.5f, 0), 0.5f, kPi},
      // u = 1, v = -1.
      {"oneMinusZPolar(0, 1)", oneMinusZPolar(0, 1), std::sqrt(2.0f), -kPi / 4},
      // atan(1/2) lies in the wrong quadrant; the angle rule takes pi off.
      {"onePlusZPolar(-3, -1)", onePlusZPolar(-3, -1), std::sqrt(5.0f), std::atan(0.5) - kPi},
  };
  for (const auto& c : cases) {
    EXPECT_FLOAT_EQ(c.result.mag.value(), c.mag) << c.what;
    EXPECT_NEAR(c.result.ang.value(), c.ang, 1e-6) << c.what;
  }
  // Exactly pi, not the nearest single to pi.
  EXPECT_EQ(zMinusOnePolar(0.5f, 0).ang, core::kPi);
}

TEST(Helpers, ProductWrapsTheAngleSumOnce) {
  // 3 + 3 = 6 wraps to 6 - 2 pi.
  const Rect r = polarProductRect({1, 3}, {1, 3});
  EXPECT_NEAR(r.re.value(), std::cos(6.0), 1e-6);
  EXPECT_NEAR(r.im.value(), std::sin(6.0), 1e-6);
  // pi + pi is exactly 2 pi with the program's pi, and wraps to exactly 0.
  const Rect six = polarProductRect({2, core::kPi}, {3, core::kPi});
  EXPECT_EQ(six.re.value(), 6.0f);
  EXPECT_EQ(six.im.value(), 0.0f);
}

TEST(Helpers, ZeroRealPartFaults) {
  EXPECT_EQ(failureOf([] { zMinusOnePolar(1, 0.3f); }), FailureKind::DivisionByZero);
  EXPECT_EQ(failureOf([] { oneMinusZPolar(1, 0.3f); }), FailureKind::DivisionByZero);
  EXPECT_EQ(failureOf([] { onePlusZPolar(-1, 0.3f); }), FailureKind::DivisionByZero);
}

TEST(Conversions, ExampleDeviceToZYAndAbcd) {
  const PolarSet s = exampleDevice();
  const RectSet z = sToZ(s);
  PolarSet sCopy = s;
  RectSet y;
  convertSY(sCopy, y, SyMode::ToY);
  const PolarSet abcd = sToAbcd(s);

  struct Case {
    const char* what;
    Single actual;
    double expected;
  } cases[] = {
      {"Z11 re", z[k11].re, 63.7},  {"Z11 im", z[k11].im, -18.3},
      {"Z12 re", z[k12].re, 7.32},  {"Z12 im", z[k12].im, -13.0},
      // 5.236 with the program's degree factor; 5.23 only with exact radians.
      {"Z21 re", z[k21].re, 5.24},  {"Z21 im", z[k21].im, 448},
      {"Z22 re", z[k22].re, 117},   {"Z22 im", z[k22].im, -12.0},
      {"Y11 re", y[k11].re * Single(1000), 5.85},  {"Y11 im", y[k11].im * Single(1000), 17.8},
      {"Y12 re", y[k12].re * Single(1000), -2.29}, {"Y12 im", y[k12].im * Single(1000), -0.699},
      {"Y21 re", y[k21].re * Single(1000), 69.9},  {"Y21 im", y[k21].im * Single(1000), -16.1},
      {"Y22 re", y[k22].re * Single(1000), 5.04},  {"Y22 im", y[k22].im * Single(1000), 9.33},
      {"A mag", abcd[kA].mag, 0.148},  {"A ang", degrees(abcd[kA].ang), -105},
      {"B mag", abcd[kB].mag, 13.9},   {"B ang", degrees(abcd[kB].ang), -167},
      {"C mag", abcd[kC].mag * Single(1000), 2.23}, {"C ang", degrees(abcd[kC].ang), -89.3},
      {"D mag", abcd[kD].mag, 0.262},  {"D ang", degrees(abcd[kD].ang), -95.2},
  };
  for (const auto& c : cases) expectThreeFigures(c.actual.value(), c.expected, c.what);
  // The S input of mode "y" is only read.
  EXPECT_EQ(sCopy[k12].mag, s[k12].mag);
}

TEST(Conversions, RoundTripsGiveTheDeviceBack) {
  const PolarSet s = exampleDevice();
  PolarSet viaY;
  {
    PolarSet scratch = s;
    RectSet y;
    convertSY(scratch, y, SyMode::ToY);
    convertSY(viaY, y, SyMode::ToS);
  }
  struct Case {
    const char* what;
    PolarSet back;
  } cases[] = {
      {"zToS(sToZ)", zToS(sToZ(s))},
      {"convertSY s(y)", viaY},
      // The numerator AD - bc of S12 has a negative real part here; S12 must
      // still come back at -30 degrees, not at 150.
      {"abcdToS(sToAbcd)", abcdToS(rectOf(sToAbcd(s)))},
  };
  for (const auto& c : cases) {
    for (std::size_t i = 0; i < 4; ++i) {
      EXPECT_NEAR(c.back[i].mag.value() / s[i].mag.value(), 1.0, 1e-6) << c.what << " slot " << i;
      EXPECT_NEAR(degrees(c.back[i].ang).value(), degrees(s[i].ang).value(), 1e-4) << c.what << " slot " << i;
    }
  }
}

TEST(Conversions, MatchedDeviceIsTheReference) {
  const PolarSet zero{};
  const RectSet z = sToZ(zero);
  EXPECT_EQ(z[k11].re.value(), 50.0f);
  EXPECT_EQ(z[k11].im.value(), 0.0f);
  EXPECT_EQ(z[k22].re.value(), 50.0f);
  EXPECT_EQ(z[k22].im.value(), 0.0f);
  for (const std::size_t i : {k12, k21}) {
    EXPECT_EQ(z[i].re.value(), 0.0f);
    EXPECT_EQ(z[i].im.value(), 0.0f);
  }
  PolarSet s = zero;
  RectSet y;
  convertSY(s, y, SyMode::ToY);
  EXPECT_EQ(y[k11].re.value(), 0.02f);
  EXPECT_EQ(y[k11].im.value(), 0.0f);
  EXPECT_EQ(y[k22].re.value(), 0.02f);
  EXPECT_EQ(y[k22].im.value(), 0.0f);
  for (const std::size_t i : {k12, k21}) EXPECT_EQ(core::magnitude(y[i].re, y[i].im).value(), 0.0f);
}

TEST(Conversions, ZeroRealPartsAndZeroS21Fault) {
  const PolarSet through{Polar{0, 0}, Polar{1, 0}, Polar{1, 0}, Polar{0, 0}};
  const RectSet throughAbcd{Rect{1, 0}, Rect{0, 0}, Rect{0, 0}, Rect{1, 0}};
  PolarSet noS21 = exampleDevice();
  noS21[k21] = {0, 0};
  RectSet zNoZ12 = sToZ(exampleDevice());
  zNoZ12[k12] = {0, 0};
  RectSet yNoY12 = [] {
    PolarSet s = exampleDevice();
    RectSet y;
    convertSY(s, y, SyMode::ToY);
    return y;
  }();
  yNoY12[k12] = {0, 0};

  struct Case {
    const char* what;
    std::function<void()> op;
  } cases[] = {
      {"sToZ of a through line (Delta = 0)", [&] { sToZ(through); }},
      {"sToAbcd of a through line (numerator of B = 0)", [&] { sToAbcd(through); }},
      {"abcdToS of a through line (B = 0)", [&] { abcdToS(throughAbcd); }},
      {"sToAbcd with S21 = 0", [&] { sToAbcd(noS21); }},
      {"zToS with Z12 = 0", [&] { zToS(zNoZ12); }},
      {"convertSY mode s with Y12 = 0",
       [&] {
         PolarSet s;
         convertSY(s, yNoY12, SyMode::ToS);
       }},
  };
  for (const auto& c : cases) EXPECT_EQ(failureOf(c.op), FailureKind::DivisionByZero) << c.what;
}

// ----------------------------------------------------- the network algebra

// Four S-parameters given as real and imaginary parts.
struct RectS {
  double s11re, s11im, s12re, s12im, s21re, s21im, s22re, s22im;
};

template <class C>
BasicSMatrix<C> sOf(const RectS& r) {
  using R = RealOf<C>;
  const auto value = [](double re, double im) {
    if constexpr (std::is_same_v<R, double>) {
      return C(re, im);
    } else {
      return C{Single(static_cast<float>(re)), Single(static_cast<float>(im))};
    }
  };
  return {value(r.s11re, r.s11im), value(r.s12re, r.s12im), value(r.s21re, r.s21im), value(r.s22re, r.s22im)};
}

double valueOf(Single v) { return v.value(); }
double valueOf(double v) { return v; }

// The stability figures of devices worked out by hand:
//   A  S11 = 0.5, S12 = 0.1, S21 = 2, S22 = 0: Delta = -0.2,
//      K = (1 - 0.25 + 0.04) / 0.4 = 1.975,
//      mu  = 0.75 / (|0 + 0.2 x 0.5| + 0.2) = 2.5,
//      mu' = 1 / (|0.5 - 0| + 0.2) = 1 / 0.7;
//   B  S11 = j0.6, S12 = 0.2, S21 = j, S22 = -0.5: S12 S21 = j0.2,
//      Delta = -j0.3 - j0.2 = -j0.5, K = (1 - 0.36 - 0.25 + 0.25) / 0.4 = 1.6,
//      mu  = 0.64 / (|-0.5 - (-j0.5)(-j0.6)| + 0.2) = 0.64 / 0.4 = 1.6,
//      mu' = 0.75 / (|j0.6 - (-j0.5)(-0.5)| + 0.2) = 0.75 / 0.55;
//   C  a unilateral device, S12 = 0, S11 = 0.6, S22 = 0.8: mu and mu' are
//      1 / |S22| and 1 / |S11| ((1 - |Saa|^2) / (|Sbb| (1 - |Saa|^2))), and
//      K, over |S12 S21| = 0, has no value.
struct StabilityCase {
  const char* name;
  RectS s;
  double deltaMag, k, mu, muPrime;
};
constexpr StabilityCase kStabilityCases[] = {
    {"A", {0.5, 0, 0.1, 0, 2, 0, 0, 0}, 0.2, 1.975, 2.5, 1 / 0.7},
    {"B", {0, 0.6, 0.2, 0, 0, 1, -0.5, 0}, 0.5, 1.6, 1.6, 0.75 / 0.55},
    {"C", {0.6, 0, 0, 0, 3, 0, 0.8, 0}, 0.48, 0, 1.25, 1 / 0.6},
};

template <class C>
void expectStability(double tolerance) {
  for (const auto& c : kStabilityCases) {
    SCOPED_TRACE(c.name);
    const BasicSMatrix<C> s = sOf<C>(c.s);
    EXPECT_NEAR(valueOf(deltaMagnitude(s)), c.deltaMag, tolerance);
    EXPECT_NEAR(valueOf(muFactor(s)), c.mu, tolerance);
    EXPECT_NEAR(valueOf(muPrimeFactor(s)), c.muPrime, tolerance);
    if (c.k != 0) {
      EXPECT_NEAR(valueOf(rollettK(s)), c.k, tolerance);
    }
  }
}

TEST(Network, StabilityFiguresInBothPrecisions) {
  expectStability<Complex>(2e-6);
  expectStability<ComplexD>(1e-12);
}

// Pozar, Microwave Engineering, Example 11.1: the HFET-102 at 2 GHz, with
// |Delta| = 0.696, K = 0.607 and mu = 0.86 published; mu' = 0.933 from the
// textbook formula in double precision. Both Edwards-Sinsky factors below 1:
// only conditionally stable, as K < 1 says.
TEST(Network, PublishedDeviceFromPolarValues) {
  const PolarSet hfet = testing_support::polarSetOf({0.894f, -60.6f, 0.020f, 62.4f, 3.122f, 123.6f, 0.781f, -27.6f});
  const SMatrix s = sMatrixFromPolar(hfet);
  const SMatrixD d = sMatrixFromPolar<ComplexD>(hfet);
  EXPECT_NEAR(deltaMagnitude(s).value(), 0.696, 5e-4);
  EXPECT_NEAR(rollettK(s).value(), 0.607, 5e-4);
  EXPECT_NEAR(muFactor(s).value(), 0.863, 5e-4);
  EXPECT_NEAR(muPrimeFactor(s).value(), 0.933, 5e-4);
  EXPECT_NEAR(muPrimeFactor(d), muPrimeFactor(s).value(), 1e-6);
  EXPECT_NEAR(rollettK(d), rollettK(s).value(), 1e-5);
}

// A shunt resistor of 50 ohms between the ports: Z = [50 50; 50 50],
// S11 = S22 = -Z0 / (2R + Z0) = -1/3, S12 = S21 = 2R / (2R + Z0) = 2/3.
// A series resistor of 50 ohms: Y = [1 -1; -1 1] / 50,
// S11 = S22 = R / (R + 2 Z0) = 1/3, S12 = S21 = 2 Z0 / (R + 2 Z0) = 2/3.
TEST(Renormalise, ZAndYOfResistorsToS) {
  const Matrix2<ComplexD> z{50.0, 50.0, 50.0, 50.0};
  const Matrix2<ComplexD> y{0.02, -0.02, -0.02, 0.02};
  const auto fromZ = sFromZ(z);
  const auto fromY = sFromY(y);
  ASSERT_TRUE(fromZ && fromY);
  EXPECT_NEAR(std::abs(fromZ->m11 - ComplexD(-1.0 / 3)), 0, 1e-15);
  EXPECT_NEAR(std::abs(fromZ->m21 - ComplexD(2.0 / 3)), 0, 1e-15);
  EXPECT_NEAR(std::abs(fromZ->m22 - ComplexD(-1.0 / 3)), 0, 1e-15);
  EXPECT_NEAR(std::abs(fromY->m11 - ComplexD(1.0 / 3)), 0, 1e-15);
  EXPECT_NEAR(std::abs(fromY->m12 - ComplexD(2.0 / 3)), 0, 1e-15);
  // The same algebra in checked singles.
  const auto single = sFromZ(Matrix2<Complex>{{50, 0}, {50, 0}, {50, 0}, {50, 0}});
  ASSERT_TRUE(single);
  EXPECT_NEAR(single->m12.re.value(), 2.0 / 3, 1e-7);
  // Z = -Z0 I makes z + I zero: there are no S-parameters to give.
  EXPECT_FALSE(sFromZ(Matrix2<ComplexD>{-50.0, 0.0, 0.0, -50.0}));
}

// Port terminations referred to 100 and 25 ohms: a matched port at 100 ohms
// reflects (100 - 50) / (100 + 50) = 1/3 at 50, at 25 ohms -1/3; a thru is
// a thru at any reference; a short stays a short.
TEST(Renormalise, OtherReferencesTo50Ohms) {
  const auto terminations = renormalised(Matrix2<ComplexD>{0.0, 0.0, 0.0, 0.0}, 100.0, 25.0);
  ASSERT_TRUE(terminations);
  EXPECT_NEAR(std::abs(terminations->m11 - ComplexD(1.0 / 3)), 0, 1e-15);
  EXPECT_NEAR(std::abs(terminations->m22 - ComplexD(-1.0 / 3)), 0, 1e-15);
  EXPECT_EQ(terminations->m21, ComplexD(0.0));
  const auto thru = renormalised(Matrix2<ComplexD>{0.0, 1.0, 1.0, 0.0}, 25.0, 25.0);
  ASSERT_TRUE(thru);
  EXPECT_NEAR(std::abs(thru->m11), 0, 1e-15);
  EXPECT_NEAR(std::abs(thru->m21 - ComplexD(1.0)), 0, 1e-15);
  EXPECT_NEAR(std::abs(reflectionRenormalised(ComplexD(0.0), 100.0) - ComplexD(1.0 / 3)), 0, 1e-15);
  EXPECT_EQ(reflectionRenormalised(ComplexD(-1.0), 75.0), ComplexD(-1.0));
}

// A real operand acts on the real part alone, in both complex types: the
// imaginary part of 1 - (1 + j0) is -0 in each.
TEST(Network, MixedOperandsAsStdComplex) {
  const Complex a = Single(1) - Complex{1, 0};
  const ComplexD b = 1.0 - ComplexD(1.0, 0.0);
  EXPECT_EQ(std::signbit(a.im.value()), std::signbit(b.imag()));
  EXPECT_TRUE(std::signbit(a.im.value()));
  const Complex c = Complex{2, -3} * Single(2) + Single(1);
  EXPECT_EQ(c, (Complex{5, -6}));
}

}  // namespace
