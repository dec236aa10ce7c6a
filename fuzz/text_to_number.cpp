// The text-to-number rule of prompted input, fed any text. The number it
// reads is the single nearest to the characters it took, blanks left out
// and a "D" exponent read as "E" (worked out here by the C library); those
// characters alone read the same; a number too large for a single is the
// only failure. The field reader of the text data files, over the same
// text, takes every field it reads and comes to the end.
#include <cmath>
#include <cstdlib>
#include <string>

#include "console/format.h"
#include "console/text_fields.h"
#include "core/failure.h"
#include "fuzz_support.h"

namespace {

// The characters taken, as the C library reads a decimal number.
std::string cleaned(std::string_view taken) {
  std::string out;
  for (char c : taken) {
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
    out += c == 'D' || c == 'd' ? 'e' : c;
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = fuzz::bytesOf(data, size);
  const console::ParsedNumber parsed = console::parseNumber(text);
  FUZZ_CHECK(parsed.end <= text.size());
  const std::string taken(text.substr(0, parsed.end));

  // The characters it took: a NUL among them would end the C library's text early.
  if (taken.find('\0') == std::string::npos) {
    const float expected = std::strtof(cleaned(taken).c_str(), nullptr);
    if (std::isinf(expected)) {
      FUZZ_CHECK(!parsed.value.has_value());
    } else {
      FUZZ_CHECK(parsed.value.has_value() && parsed.value->value() == expected);
    }
  }
  const console::ParsedNumber again = console::parseNumber(taken);
  FUZZ_CHECK(again.end == taken.size());
  FUZZ_CHECK(again.value.has_value() == parsed.value.has_value());
  if (parsed.value) FUZZ_CHECK(again.value->value() == parsed.value->value());

  try {
    const core::Single v = console::textToNumber(text);
    FUZZ_CHECK(parsed.value && v.value() == parsed.value->value());
  } catch (const core::RuntimeFailure& f) {
    FUZZ_CHECK(f.kind() == core::FailureKind::Overflow && !parsed.value);
  }

  // A number, written in free format, reads back to the digits it keeps.
  if (parsed.value) {
    const auto back = console::parseNumber(console::freeFormat(*parsed.value));
    FUZZ_CHECK(back.value.has_value() && fuzz::sameToSevenDigits(*back.value, *parsed.value));
  }

  console::TextFieldReader fields{text};
  std::size_t reads = 0;
  while (!fields.atEnd()) {
    FUZZ_CHECK(++reads <= text.size() + 1);
    try {
      (void)fields.number();
    } catch (const core::RuntimeFailure& f) {
      FUZZ_CHECK(f.kind() == core::FailureKind::Overflow || f.kind() == core::FailureKind::InputPastEnd);
      break;
    }
  }
  return 0;
}
