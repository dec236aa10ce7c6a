// The screen library loader, fed any bytes as a .WIN file. What it accepts
// the library writer writes again, and that file decodes to the same
// windows; what it refuses, it refuses with one of its named failures.
#include <string>
#include <span>
#include <variant>

#include "fuzz_support.h"
#include "winrt/library.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto decoded = winrt::decodeLibraryFile(std::span(data, size));
  const auto* file = std::get_if<winrt::DecodedFile>(&decoded);
  if (!file) return 0;
  FUZZ_CHECK(size >= winrt::kHeaderSize && file->dataLength <= size - winrt::kHeaderSize);

  // Records that share bytes in the file (a chain whose records overlap)
  // take more room written apart, and the format holds 64 KB of them at
  // most: the writer may refuse, but then it says why.
  std::string error;
  const auto written = winrt::encodeLibraryFile(file->windows, error);
  if (!written) {
    FUZZ_CHECK(!error.empty());
    return 0;
  }
  const auto again = winrt::decodeLibraryFile(*written);
  const auto* reread = std::get_if<winrt::DecodedFile>(&again);
  FUZZ_CHECK(reread != nullptr);
  FUZZ_CHECK(reread->windows == file->windows);
  return 0;
}
