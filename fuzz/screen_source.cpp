// The screen library compiler, fed any text as source. Source it compiles
// without error gives windows that come back unchanged from the library
// file (written, then decoded) and from the dumper (printed as source, then
// compiled again without error); refused source names a line of itself.
#include <algorithm>
#include <string>
#include <variant>

#include "fuzz_support.h"
#include "screen_source/library_source.h"
#include "winrt/library.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view source = fuzz::bytesOf(data, size);
  const auto compiled = winrt::compileSource(source);
  if (!compiled.errors.empty()) {
    const auto lines = static_cast<int>(std::count(source.begin(), source.end(), '\n')) + 1;
    for (const auto& e : compiled.errors) FUZZ_CHECK(e.line >= 0 && e.line <= lines && !e.message.empty());
    return 0;
  }

  // The writer may refuse what the format cannot hold (a text longer than
  // its length byte, a library past 64 KB), but then it says why.
  std::string error;
  const auto written = winrt::encodeLibraryFile(compiled.windows, error);
  if (!written) {
    FUZZ_CHECK(!error.empty());
    return 0;
  }
  const auto decoded = winrt::decodeLibraryFile(*written);
  const auto* file = std::get_if<winrt::DecodedFile>(&decoded);
  FUZZ_CHECK(file != nullptr);
  FUZZ_CHECK(file->windows == compiled.windows);

  const auto recompiled = winrt::compileSource(winrt::dumpSource(compiled.windows));
  FUZZ_CHECK(recompiled.errors.empty());
  FUZZ_CHECK(recompiled.windows == compiled.windows);
  return 0;
}
