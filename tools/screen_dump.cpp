// screen_dump: prints a screen library (".WIN") as the source text that
// screen_compile reads, after the same checks the window runtime makes.
//
//   screen_dump LIBRARY
#include <fstream>
#include <iostream>
#include <iterator>
#include <variant>
#include <vector>

#include "screen_source/library_source.h"
#include "winrt/library.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: screen_dump LIBRARY\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::cerr << "screen_dump: cannot read " << argv[1] << "\n";
    return 1;
  }
  std::vector<std::uint8_t> bytes;
  char c;
  while (bytes.size() <= winrt::kMaxFileSize && in.get(c)) bytes.push_back(static_cast<std::uint8_t>(c));
  if (bytes.size() < winrt::kMinFileSize || bytes.size() > winrt::kMaxFileSize) {
    std::cerr << "screen_dump: " << argv[1] << ": a library file holds 256 to 65535 bytes\n";
    return 1;
  }
  const auto decoded = winrt::decodeLibraryFile(bytes);
  if (const auto* failure = std::get_if<winrt::LoadFailure>(&decoded)) {
    std::cerr << "screen_dump: " << winrt::messageFor(*failure) << " " << argv[1] << "\n";
    return 1;
  }
  const auto& file = std::get<winrt::DecodedFile>(decoded);
  std::cout << "# " << argv[1] << ": " << file.windows.size() << " windows, " << file.dataLength
            << " bytes of window records\n\n"
            << winrt::dumpSource(file.windows);
  return 0;
}
