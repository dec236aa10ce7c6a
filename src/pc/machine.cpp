#include "pc/machine.h"

namespace pc {

Machine::Machine(const MachineConfig& config)
    : display(config.video, config.fonts),
      video(display),
      printer(config.printer),
      disk(config.diskRoot),
      clock(config.fixedClock) {}

}  // namespace pc
