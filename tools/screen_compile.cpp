// screen_compile: compiles the readable source of a screen library into the
// ".WIN" file the window runtime loads.
//
//   screen_compile SOURCE OUTPUT
#include <fstream>
#include <iostream>
#include <sstream>

#include "screen_source/library_source.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: screen_compile SOURCE OUTPUT\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::cerr << "screen_compile: cannot read " << argv[1] << "\n";
    return 1;
  }
  std::ostringstream text;
  text << in.rdbuf();
  const auto compiled = winrt::compileSource(text.str());
  for (const auto& e : compiled.errors) std::cerr << argv[1] << ":" << e.line << ": " << e.message << "\n";
  if (!compiled.errors.empty()) return 1;

  std::string error;
  const auto bytes = winrt::encodeLibraryFile(compiled.windows, error);
  if (!bytes) {
    std::cerr << "screen_compile: " << argv[1] << ": " << error << "\n";
    return 1;
  }
  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes->data()), static_cast<std::streamsize>(bytes->size()));
  out.close();
  if (!out) {
    std::cerr << "screen_compile: cannot write " << argv[2] << "\n";
    return 1;
  }
  return 0;
}
