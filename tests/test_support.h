// A virtual PC for unit tests: keys typed in advance, the screen read back
// as text.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "console/console.h"
#include "frontend/console_fonts.h"
#include "frontend/screen_text.h"
#include "pc/machine.h"

namespace testing_support {

// The kind of run-time failure an operation raises; none when it raises
// none, which a comparison with the expected kind then reports.
inline std::optional<core::FailureKind> failureOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const core::RuntimeFailure& e) {
    return e.kind();
  }
  return std::nullopt;
}

// The lines of a file or printout whose every line ends in CR LF, as the
// program's files and the printer's lines do; a test failure when the last
// line does not.
inline std::vector<std::string> crlfLines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(bytes.substr(start, end - start));
  EXPECT_EQ(start, bytes.size()) << "every line ends in CR LF";
  return lines;
}

// Rounds both to three significant figures of `expected`, as values are
// quoted in a table, and compares.
inline void expectThreeFigures(double actual, double expected, const std::string& what) {
  const double scale = std::pow(10.0, std::floor(std::log10(std::fabs(expected))) - 2);
  EXPECT_EQ(std::llround(actual / scale), std::llround(expected / scale)) << what << ": " << actual;
}

inline pc::MachineConfig testConfig(const std::filesystem::path& root = std::filesystem::temp_directory_path()) {
  pc::MachineConfig c;
  c.diskRoot = root;
  c.printer = std::make_shared<pc::PrinterFile>(root / "designer-test-printer.txt");
  c.fonts = frontend::consoleFonts();
  return c;
}

struct TestPc {
  explicit TestPc(pc::MachineConfig config = testConfig()) : machine(config), con(machine) {}

  // Types the text, then Enter unless told otherwise.
  void type(const std::string& text, bool enter = true) {
    for (char c : text) machine.keyboard.push(pc::keyWordForChar(static_cast<std::uint8_t>(c)));
    if (enter) machine.keyboard.push(pc::key::kEnter);
  }
  std::vector<std::string> screen() const { return frontend::screenLines(machine.display); }
  std::string row(int r) const { return screen()[static_cast<std::size_t>(r - 1)]; }

  pc::Machine machine;
  console::Console con;
};

}  // namespace testing_support
