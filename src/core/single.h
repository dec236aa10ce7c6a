// Single: the program's one number type.
//
// Every value of the classic program was an IEEE single, rounded after each
// operation, and every arithmetic fault stopped the program at that operation.
// Single keeps both properties: it stores a float, each operator rounds to
// single precision on its own, and each operator or function that the
// interpreter would have refused throws RuntimeFailure:
//   division by zero            -> "Division by zero"
//   a result too large          -> "Overflow"
//   sqrt(x < 0), log(x <= 0)    -> "Illegal function call"
// Construction from double is deleted so that every literal is written with
// an f suffix and so is the single nearest to its decimal text.
#pragma once

#include <cmath>
#include <compare>
#include <cstdint>
#include <ostream>

#include "core/failure.h"

namespace core {

class Single {
 public:
  constexpr Single() = default;
  constexpr Single(float v) : v_(v) {}  // NOLINT(google-explicit-constructor)
  constexpr Single(int v) : v_(static_cast<float>(v)) {}  // NOLINT(google-explicit-constructor)
  Single(double) = delete;

  constexpr float value() const { return v_; }
  std::uint32_t bits() const;

  friend Single operator+(Single a, Single b) { return checked(a.v_ + b.v_); }
  friend Single operator-(Single a, Single b) { return checked(a.v_ - b.v_); }
  friend Single operator*(Single a, Single b) { return checked(a.v_ * b.v_); }
  friend Single operator/(Single a, Single b) {
    if (b.v_ == 0.0f) throw RuntimeFailure(FailureKind::DivisionByZero);
    return checked(a.v_ / b.v_);
  }
  Single operator-() const { return Single(-v_); }
  Single& operator+=(Single b) { return *this = *this + b; }
  Single& operator-=(Single b) { return *this = *this - b; }
  Single& operator*=(Single b) { return *this = *this * b; }
  Single& operator/=(Single b) { return *this = *this / b; }

  friend constexpr bool operator==(Single a, Single b) { return a.v_ == b.v_; }
  friend constexpr std::partial_ordering operator<=>(Single a, Single b) { return a.v_ <=> b.v_; }

  friend std::ostream& operator<<(std::ostream& os, Single s) { return os << s.v_; }

 private:
  static Single checked(float r) {
    if (std::isinf(r) || std::isnan(r)) throw RuntimeFailure(FailureKind::Overflow);
    return Single(r);
  }
  float v_ = 0.0f;
};

// The interpreter's single-precision functions. Each is evaluated in double
// and rounded once to single, so the result is the single nearest to the true
// value on every host.
Single sqrt(Single x);
Single log(Single x);  // natural logarithm
Single exp(Single x);
Single sin(Single x);
Single cos(Single x);
Single atan(Single x);
Single abs(Single x);
inline Single sqr(Single x) { return x * x; }

// The single nearest to a value worked out in double precision, rounded
// once; "Overflow" where it lies beyond the singles (or is no number).
Single roundedToSingle(double r);

// Whole-number conversions of the classic interpreter: CINT rounds half to
// even; Overflow beyond the 16-bit range is not needed by the program, which
// only uses these for counts and indexes.
long roundHalfEven(Single x);

}  // namespace core
