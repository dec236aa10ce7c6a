// designer: the command line, the virtual PC and the frontend that shows it.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "frontend/headless/headless_host.h"
#include "frontend/options.h"
#include "frontend/tty/tty_host.h"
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

  pc::MachineConfig config;
  config.video = opts->video;
  config.printer = opts->printer;
  config.fixedClock = opts->clock;
  config.diskRoot = std::filesystem::current_path();
  pc::Machine machine(config);
  // The window runtime is resident before the program starts, as on DOS.
  std::unique_ptr<winrt::Runtime> runtime;
  if (!opts->noRuntime) {
    runtime = std::make_unique<winrt::Runtime>(machine);
    runtime->install();
  }

  try {
    if (opts->frontend == frontend::FrontendKind::Headless) return runHeadless(*opts, machine);
    return runTty(machine);
  } catch (const std::exception& e) {
    std::cerr << "designer: " << e.what() << "\n";
    return 2;
  }
}
