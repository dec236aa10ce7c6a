// designer: the command line, the virtual PC and the frontend that shows it.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "frontend/headless/headless_host.h"
#include "frontend/options.h"
#include "frontend/tty/tty_host.h"
#ifdef DESIGNER_HAVE_SDL
#include "frontend/sdl/sdl_host.h"
#endif
#include "pc/machine.h"
#include "shell/program.h"
#include "winrt/runtime.h"

namespace {

int runHeadless(const frontend::Options& opts, pc::Machine& machine) {
  std::ifstream file;
  std::istream* keys = &std::cin;
  std::istringstream none;
  if (opts.keys.empty()) {
    keys = &none;
  } else if (opts.keys != "-") {
    file.open(opts.keys);
    if (!file) {
      std::cerr << "designer: cannot read key script " << opts.keys << "\n";
      return 2;
    }
    keys = &file;
  }
  frontend::HeadlessHost host(machine, *keys, {opts.transcript, opts.screens, opts.pngDir});
  machine.setHost(&host);
  program::ProgramOptions po;
  po.titlePauseMs = 0;
  po.log = [](const std::string& what) { std::cerr << "designer: run-time failure: " << what << "\n"; };
  program::Program prog(machine, po);
  int status;
  try {
    status = program::run(prog);
  } catch (const pc::InputEnded& e) {
    status = e.reason == pc::InputEnded::Reason::ScriptEnd ? 3 : 0;
  }
  host.finish();
  machine.setHost(nullptr);
  return status;
}

int runTty(pc::Machine& machine) {
  if (!frontend::TtyHost::available()) {
    std::cerr << "designer: standard input and output are not a terminal; use --headless for scripted runs\n";
    return 2;
  }
  frontend::TtyHost host(machine);
  machine.setHost(&host);
  program::Program prog(machine);
  int status;
  try {
    status = program::run(prog);
  } catch (const pc::InputEnded&) {
    status = 0;
  }
  host.shutdown();
  machine.setHost(nullptr);
  return status;
}

#ifdef DESIGNER_HAVE_SDL
// The window. When the desktop cannot be reached and the window was not
// asked for by name, returns nullopt and the terminal takes over.
std::optional<int> runWindow(const frontend::Options& opts, pc::Machine& machine) {
  std::unique_ptr<frontend::SdlHost> host;
  try {
    host = std::make_unique<frontend::SdlHost>(machine, frontend::SdlConfig{opts.scale, "designer"});
  } catch (const std::runtime_error&) {
    if (opts.frontend == frontend::FrontendKind::Sdl) throw;
    return std::nullopt;
  }
  machine.setHost(host.get());
  program::Program prog(machine);
  int status;
  bool closed = false;
  try {
    status = program::run(prog);
  } catch (const pc::InputEnded&) {
    status = 0;
    closed = true;
  }
  // The last screen (the sign-off panel) stays up until it has been seen.
  if (!closed) host->holdLastScreen();
  machine.setHost(nullptr);
  return status;
}
#endif

// The window when the build has one and there is a desktop to open it on,
// else the terminal; --frontend chooses for itself.
int runInteractive(const frontend::Options& opts, pc::Machine& machine) {
#ifdef DESIGNER_HAVE_SDL
  if (opts.frontend == frontend::FrontendKind::Sdl ||
      (opts.frontend == frontend::FrontendKind::Auto && frontend::SdlHost::displayNamed())) {
    if (auto status = runWindow(opts, machine)) return *status;
  }
#else
  if (opts.frontend == frontend::FrontendKind::Sdl) {
    std::cerr << "designer: this build has no window frontend (it was built without SDL2)\n";
    return 2;
  }
#endif
  return runTty(machine);
}

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  const auto opts = frontend::parseOptions(std::vector<std::string>(argv + 1, argv + argc), error);
  if (!opts) {
    std::cerr << "designer: " << error << "\n" << frontend::usageText();
    return 2;
  }
  if (opts->help) {
    std::cout << frontend::usageText();
    return 0;
  }

  pc::Machine machine(frontend::machineConfig(*opts));
  // The window runtime is resident before the program starts, as on DOS.
  std::unique_ptr<winrt::Runtime> runtime;
  if (!opts->noRuntime) {
    runtime = std::make_unique<winrt::Runtime>(machine);
    runtime->install();
  }

  int status;
  try {
    status = opts->frontend == frontend::FrontendKind::Headless ? runHeadless(*opts, machine)
                                                                 : runInteractive(*opts, machine);
  } catch (const std::exception& e) {
    std::cerr << "designer: " << e.what() << "\n";
    status = 2;
  }
  // A run that ended without sign-off (the key script ran out, the window
  // was closed) may leave a print job open: it goes to the printer now, and
  // a print command that fails is told.
  try {
    machine.printer.endJob();
  } catch (const std::exception& e) {
    std::cerr << "designer: " << e.what() << "\n";
  }
  return status;
}
