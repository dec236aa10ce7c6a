#include "console/exact_decimal.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <string>

namespace console {

namespace {

// A natural number in base 10^9, least significant limb first, so that its
// decimal digits are read straight off the limbs. m * 5^149 (the smallest
// single) is below 10^112, 13 limbs; 2^128 needs 5.
class DecimalNatural {
 public:
  explicit DecimalNatural(std::uint32_t n) {
    for (; n != 0; n /= kBase) limbs_[size_++] = n % kBase;
  }

  // Multiplies by a factor below 2^32: a limb times the factor plus the carry
  // stays below 10^9 * 2^32 + 2^32 < 2^63.
  void multiply(std::uint32_t factor) {
    std::uint64_t carry = 0;
    for (int i = 0; i < size_; ++i) {
      const std::uint64_t t = std::uint64_t{limbs_[i]} * factor + carry;
      limbs_[i] = static_cast<std::uint32_t>(t % kBase);
      carry = t / kBase;
    }
    for (; carry != 0; carry /= kBase) limbs_[size_++] = static_cast<std::uint32_t>(carry % kBase);
  }

  // The decimal digits, most significant first, without leading zeros.
  std::string digits() const {
    std::string out = std::to_string(limbs_[size_ - 1]);
    for (int i = size_ - 2; i >= 0; --i) {
      char group[9];
      std::uint32_t limb = limbs_[i];
      for (int d = 8; d >= 0; --d, limb /= 10) group[d] = static_cast<char>('0' + limb % 10);
      out.append(group, sizeof group);
    }
    return out;
  }

 private:
  static constexpr std::uint32_t kBase = 1'000'000'000;
  std::array<std::uint32_t, 14> limbs_{};
  int size_ = 0;
};

constexpr std::uint32_t powerOfFive(int k) {
  std::uint32_t p = 1;
  for (int i = 0; i < k; ++i) p *= 5;
  return p;
}

}  // namespace

ExactDecimal exactDecimal(float v) {
  // The fields of the single: m with the hidden bit of a normal number,
  // and e = exponent - 127 - 23 (subnormals have the exponent of the
  // smallest normal, without the hidden bit).
  const std::uint32_t bits = std::bit_cast<std::uint32_t>(v);
  const int biased = static_cast<int>((bits >> 23) & 0xFF);
  std::uint32_t m = bits & 0x7FFFFF;
  int e = -149;
  if (biased != 0) {
    m |= 0x800000;
    e = biased - 150;
  }
  // Halving m as far as it goes keeps the numbers small.
  while ((m & 1) == 0 && e < 0) {
    m >>= 1;
    ++e;
  }

  // n = m * 2^e for e >= 0; for e < 0, n = m * 5^-e, read with -e decimals.
  // The powers go in by the largest that fit a factor: 2^31, and 5^13 =
  // 1220703125.
  DecimalNatural n(m);
  for (int left = e; left > 0; left -= 31) n.multiply(std::uint32_t{1} << std::min(left, 31));
  for (int left = -e; left > 0; left -= 13) n.multiply(powerOfFive(std::min(left, 13)));
  const int decimals = std::max(-e, 0);

  ExactDecimal d;
  d.digits = n.digits();
  d.firstExponent = static_cast<int>(d.digits.size()) - 1 - decimals;
  while (d.digits.back() == '0') d.digits.pop_back();
  return d;
}

}  // namespace console
