// The command line.
#pragma once

#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "pc/display.h"
#include "pc/machine.h"

namespace frontend {

enum class FrontendKind { Auto, Sdl, Tty, Headless };

struct Options {
  FrontendKind frontend = FrontendKind::Auto;
  pc::VideoClass video = pc::VideoClass::Vga;
  bool noRuntime = false;
  std::string printer = "printer.txt";
  std::optional<std::tm> clock;
  int scale = 0;  // window scale; 0 = fit the desktop
  // Headless.
  std::string keys;  // file, or "-" for standard input
  std::string transcript;
  std::string screens;
  std::string pngDir;
  bool help = false;
  bool version = false;
  // A data file to start with (a .DAT text or record file, or Touchstone).
  std::string startFile;
};

// Parses argv; on a bad command line returns nullopt with the reason in `error`.
std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error);
// The command line's forms, shown with an error; the whole help of --help;
// the line of --version.
const char* usageText();
std::string helpText();
const char* versionText();
// The virtual PC the options describe, its disk the current directory, its
// fonts the system's console fonts.
pc::MachineConfig machineConfig(const Options& options);

}  // namespace frontend
