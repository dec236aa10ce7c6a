// A virtual PC for unit tests: keys typed in advance, the screen read back
// as text.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "console/console.h"
#include "frontend/screen_text.h"
#include "pc/machine.h"

namespace testing_support {

inline pc::MachineConfig testConfig(const std::filesystem::path& root = std::filesystem::temp_directory_path()) {
  pc::MachineConfig c;
  c.diskRoot = root;
  c.printer = (root / "designer-test-printer.txt").string();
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
