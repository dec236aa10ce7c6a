#include <exception>

#include "shell/flow.h"
#include "shell/program.h"

namespace program {

void failureHandler(Program& p, const core::RuntimeFailure& failure) {
  if (p.options.log) p.options.log(failure.what());
  p.con.setMode(0);
  p.con.cls();
  p.screen().line("SORRY A SYSTEM BOMB HAS OCCURRED. Check hardware and RESTART... ");
  // The message must be read before the next screen replaces it.
  p.con.waitKey();
}

int run(Program& p) {
  Next step{startUp};
  while (step.fn) {
    try {
      step = step.fn(p);
    } catch (const core::RuntimeFailure& failure) {
      // A failure outside every called operation: the message, then the main
      // menu; the working device and the data set stay as they are.
      failureHandler(p, failure);
      step = Next{mainMenu};
    }
  }
  return p.exitStatus;
}

}  // namespace program
