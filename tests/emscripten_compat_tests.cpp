// The browser's build takes the floating-point std::to_chars and
// std::from_chars from cmake/emscripten_compat.h (its libc++ has none); the
// Touchstone writer and reader depend on them to the last digit. Here they
// are held against this C++ library's own: a table of the awkward cases and
// many values drawn at random.
#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>

#include "../cmake/emscripten_compat.h"

namespace {

std::string text(const char* buf, std::to_chars_result r) { return std::string(buf, static_cast<std::size_t>(r.ptr - buf)); }

// What the library writes and what the helpers write, for one float.
void expectWrittenAlike(float v) {
  char a[128], b[128];
  EXPECT_EQ(text(a, std::to_chars(a, a + sizeof a, v)),
            text(b, designer_compat::shortest(b, b + sizeof b, v, std::chars_format::general, true)))
      << std::hexfloat << v;
  EXPECT_EQ(text(a, std::to_chars(a, a + sizeof a, v, std::chars_format::fixed)),
            text(b, designer_compat::shortest(b, b + sizeof b, v, std::chars_format::fixed, false)))
      << std::hexfloat << v;
  EXPECT_EQ(text(a, std::to_chars(a, a + sizeof a, v, std::chars_format::scientific)),
            text(b, designer_compat::shortest(b, b + sizeof b, v, std::chars_format::scientific, false)))
      << std::hexfloat << v;
  const double d = static_cast<double>(v) / 1.7;
  EXPECT_EQ(text(a, std::to_chars(a, a + sizeof a, d)),
            text(b, designer_compat::shortest(b, b + sizeof b, d, std::chars_format::general, true)))
      << std::hexfloat << d;
}

// What the library reads and what the helpers read, as float and double.
void expectReadAlike(const std::string& t) {
  const char* first = t.data();
  const char* last = t.data() + t.size();
  float fa = 7, fb = 7;
  const auto ra = std::from_chars(first, last, fa);
  const auto rb = designer_compat::fromChars<float>(first, last, fb, std::strtof);
  EXPECT_EQ(ra.ec, rb.ec) << t;
  EXPECT_EQ(ra.ptr, rb.ptr) << t;
  EXPECT_EQ(std::bit_cast<std::uint32_t>(fa), std::bit_cast<std::uint32_t>(fb)) << t;
  double da = 7, db = 7;
  const auto sa = std::from_chars(first, last, da);
  const auto sb = designer_compat::fromChars<double>(first, last, db, std::strtod);
  EXPECT_EQ(sa.ec, sb.ec) << t;
  EXPECT_EQ(sa.ptr, sb.ptr) << t;
  EXPECT_EQ(std::bit_cast<std::uint64_t>(da), std::bit_cast<std::uint64_t>(db)) << t;
}

TEST(EmscriptenCompat, ShortestTextAsTheLibraryWritesIt) {
  const float cases[] = {
      0.0f, -0.0f, 1.0f, -2.5f, 0.1f, 1e-4f, 9.99e-5f, 123456.7f, 1e9f, 95113712.0f,  // a whole number past 7 digits
      1e20f, FLT_MAX, FLT_MIN, 1e-45f /* the smallest denormal */, 50.0f, 0.0174532f, 3.90625e-3f,
  };
  for (const float v : cases) expectWrittenAlike(v);
  std::mt19937 random(1);
  for (int i = 0; i < 10000; ++i) {
    const float v = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
    if (std::isfinite(v)) expectWrittenAlike(v);
    expectWrittenAlike(std::uniform_real_distribution<float>(-1e4f, 1e4f)(random));
    expectWrittenAlike(std::ldexp(std::uniform_real_distribution<float>(1, 2)(random), static_cast<int>(random() % 80) - 40));
  }
}

TEST(EmscriptenCompat, FixedAndExponentWithAPrecision) {
  std::mt19937 random(2);
  char a[512], b[512];
  for (int i = 0; i < 100000; ++i) {
    const double v = std::ldexp(std::uniform_real_distribution<double>(-2, 2)(random), static_cast<int>(random() % 80) - 40);
    const int precision = static_cast<int>(random() % 21);
    for (const auto format : {std::chars_format::fixed, std::chars_format::scientific})
      EXPECT_EQ(text(a, std::to_chars(a, a + sizeof a, v, format, precision)),
                text(b, designer_compat::withPrecision(b, b + sizeof b, v, format, precision)))
          << std::hexfloat << v << " " << precision;
  }
}

TEST(EmscriptenCompat, NumbersReadAsTheLibraryReadsThem) {
  const char* cases[] = {
      "1",     "-0",    "0.5",   ".5",     "5.",    "-.5e-3", "1.5e",   "1e+",  "1e-50", "1e50", "1e-400", "1e400",
      "1e-45", "1e-46", "3e-39", "0x1p3",  "+1",    " 1",     "",       "-",    "inf",   "nan",  "1,5",    "2.5E+03x",
  };
  for (const char* c : cases) expectReadAlike(c);
  std::mt19937 random(3);
  char buf[64];
  for (int i = 0; i < 100000; ++i) {
    const double v = std::ldexp(std::uniform_real_distribution<double>(-2, 2)(random), static_cast<int>(random() % 200) - 100);
    std::snprintf(buf, sizeof buf, "%.*g", static_cast<int>(random() % 18) + 1, v);
    expectReadAlike(buf);
  }
}

}  // namespace
