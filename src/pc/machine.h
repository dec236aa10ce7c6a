// The virtual PC: display, BIOS video and keyboard services, printer, disk
// and clock, wired together. The program runs on it; a frontend is its host,
// and gives it, besides the keys and the waits (host.h), its fonts and where
// its printouts go (MachineConfig).
#pragma once

#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>

#include "pc/bios_video.h"
#include "pc/clock.h"
#include "pc/disk.h"
#include "pc/display.h"
#include "pc/host.h"
#include "pc/keyboard.h"
#include "pc/printer.h"

namespace pc {

struct MachineConfig {
  VideoClass video = VideoClass::Vga;
  std::shared_ptr<const PrinterSink> printer = std::make_shared<PrinterFile>("printer.txt");
  std::optional<std::tm> fixedClock;
  std::filesystem::path diskRoot = ".";
  FontSource fonts;  // none: text in the graphics modes draws as blank cells
};

class Machine {
 public:
  explicit Machine(const MachineConfig& config);

  void setHost(Host* host) {
    host_ = host;
    keyboard.setHost(host);
  }
  Host* host() const { return host_; }

  Display display;
  BiosVideo video;
  Keyboard keyboard;
  Printer printer;
  Disk disk;
  Clock clock;

 private:
  Host* host_ = nullptr;
};

}  // namespace pc
