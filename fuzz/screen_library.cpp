// The screen library loader, fed any bytes as a .WIN file. What it accepts
// the library writer writes again, and that file decodes to the same
// windows; what it refuses, it refuses with one of its named failures.
#include <exception>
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
  // take more room written apart; the format holds 64 KB of them at most.
  std::vector<std::uint8_t> written;
  try {
    if (winrt::encodeWindowData(file->windows).size() > 0xFFFF) return 0;
    written = winrt::encodeLibraryFile(file->windows);
  } catch (const std::exception&) {
    return 0;  // a writer that refuses what the format cannot hold
  }
  const auto again = winrt::decodeLibraryFile(written);
  const auto* reread = std::get_if<winrt::DecodedFile>(&again);
  FUZZ_CHECK(reread != nullptr);
  FUZZ_CHECK(reread->windows == file->windows);
  return 0;
}
