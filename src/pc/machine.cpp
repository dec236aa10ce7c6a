#include "pc/machine.h"

namespace pc {

namespace {
std::filesystem::path fontDirOf(const MachineConfig& c) {
  return c.fontDir.empty() ? Font::defaultDirectory() : c.fontDir;
}
}  // namespace

Machine::Machine(const MachineConfig& config)
    : display(config.video, fontDirOf(config)),
      video(display),
      printer(config.printer),
      disk(config.diskRoot),
      clock(config.fixedClock) {}

}  // namespace pc
