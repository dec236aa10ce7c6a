#include "console/exact_decimal.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>

namespace console {

namespace {

// "00" to "99".
constexpr std::array<std::array<char, 2>, 100> kPairs = [] {
  std::array<std::array<char, 2>, 100> t{};
  for (std::size_t i = 0; i < t.size(); ++i) t[i] = {static_cast<char>('0' + i / 10), static_cast<char>('0' + i % 10)};
  return t;
}();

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
      // Nine digits, two at a time.
      char group[9];
      std::uint32_t limb = limbs_[i];
      for (int d = 7; d >= 1; d -= 2, limb /= 100) std::memcpy(group + d, kPairs[limb % 100].data(), 2);
      group[0] = static_cast<char>('0' + limb);
      out.append(group, sizeof group);
    }
    return out;
  }

 private:
  static constexpr std::uint32_t kBase = 1'000'000'000;
  std::array<std::uint32_t, 14> limbs_{};
  int size_ = 0;
};

// 5^0 to 5^13.
constexpr std::array<std::uint32_t, 14> kPowersOfFive = [] {
  std::array<std::uint32_t, 14> p{};
  p[0] = 1;
  for (std::size_t i = 1; i < p.size(); ++i) p[i] = p[i - 1] * 5;
  return p;
}();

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
  if (e < 0) {
    const int halvings = std::min(std::countr_zero(m), -e);
    m >>= halvings;
    e += halvings;
  }

  // n = m * 2^e for e >= 0; for e < 0, n = m * 5^-e, read with -e decimals.
  // The powers go in by the largest that fit a factor: 2^31, and 5^13 =
  // 1220703125.
  DecimalNatural n(m);
  for (int left = e; left > 0; left -= 31) n.multiply(std::uint32_t{1} << std::min(left, 31));
  for (int left = -e; left > 0; left -= 13) n.multiply(kPowersOfFive[static_cast<std::size_t>(std::min(left, 13))]);
  const int decimals = std::max(-e, 0);

  ExactDecimal d;
  d.digits = n.digits();
  d.firstExponent = static_cast<int>(d.digits.size()) - 1 - decimals;
  while (d.digits.back() == '0') d.digits.pop_back();
  return d;
}

namespace {

using Wide = unsigned __int128;

// 10^0 to 10^31.
constexpr std::array<Wide, 32> kPowersOfTen = [] {
  std::array<Wide, 32> p{};
  p[0] = 1;
  for (std::size_t i = 1; i < p.size(); ++i) p[i] = p[i - 1] * 10;
  return p;
}();

// The integer part of m * 2^e * 10^k, where 128 bits hold the working.
std::optional<std::uint64_t> scaledDown(std::uint32_t m, int e, int k) {
  if (k >= 0) {
    // m * 5^k * 2^(e + k): 5^27 and m below 2^24 stay below 2^87.
    if (k > 27) return std::nullopt;
    Wide n = Wide{m};
    for (int left = k; left > 0; left -= 13) n *= kPowersOfFive[static_cast<std::size_t>(std::min(left, 13))];
    const int shift = e + k;
    if (shift >= 0) return shift > 40 ? std::nullopt : std::optional<std::uint64_t>(static_cast<std::uint64_t>(n << shift));
    return -shift >= 128 ? 0 : static_cast<std::uint64_t>(n >> -shift);
  }
  // k < 0 only for values of 10^8 and more, where e > 0: m * 2^e below
  // 2^127, divided by 10^-k.
  if (e < 0 || e > 103 || -k >= static_cast<int>(kPowersOfTen.size())) return std::nullopt;
  return static_cast<std::uint64_t>((Wide{m} << e) / kPowersOfTen[static_cast<std::size_t>(-k)]);
}

}  // namespace

std::optional<ExactDecimal> sevenDigits(float v) {
  const std::uint32_t bits = std::bit_cast<std::uint32_t>(v);
  const int biased = static_cast<int>((bits >> 23) & 0xFF);
  std::uint32_t m = bits & 0x7FFFFF;
  int e = -149;
  if (biased == 0xFF || (biased == 0 && m == 0)) return std::nullopt;
  if (biased != 0) {
    m |= 0x800000;
    e = biased - 150;
  }
  // |v| lies in [2^top, 2^(top + 1)): a first guess at F, put right below.
  const int top = e + 31 - std::countl_zero(m);
  int first = static_cast<int>(std::floor(top * 0.30102999566398120));
  std::uint64_t eight = 0;
  for (int tries = 0;; ++tries) {
    if (tries == 3) return std::nullopt;
    const auto q = scaledDown(m, e, 7 - first);
    if (!q) return std::nullopt;
    eight = *q;
    if (eight >= 100'000'000) {
      ++first;
    } else if (eight < 10'000'000) {
      --first;
    } else {
      break;
    }
  }
  std::uint64_t seven = eight / 10 + (eight % 10 >= 5 ? 1 : 0);
  if (seven == 10'000'000) {  // 9999999 and a half and more: 1000000, a power of ten up
    seven = 1'000'000;
    ++first;
  }
  return ExactDecimal{std::to_string(seven), first};
}

}  // namespace console
