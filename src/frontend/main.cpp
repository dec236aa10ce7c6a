// designer: the command line, the virtual PC and the frontend that shows it.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/headless/headless_host.h"
#include "frontend/options.h"
#include "frontend/run_host.h"
#include "frontend/survey_command.h"
#include "frontend/tty/tty_host.h"
#ifdef DESIGNER_HAVE_SDL
#include "frontend/sdl/sdl_host.h"
#endif
#include "datafile/start_file.h"
#include "pc/machine.h"
#include "shell/program.h"
#include "winrt/runtime.h"

namespace {

int runProgram(pc::Machine& machine, program::ProgramOptions options = {}) {
  program::Program prog(machine, std::move(options));
  return program::run(prog);
}

// The exit statuses of a headless run, as the README lists them. The
// program itself ends with 0 after sign-off and with 1 where there is no
// graphics display.
constexpr int kBadUse = 2;         // a bad command line, or a key script that cannot be read or has a bad line
constexpr int kScriptRanOut = 3;   // the program waits for a key the script does not have
constexpr int kOutputFailed = 4;   // --transcript, --screens or --png-dir could not be written

// Why the key script cannot be read; empty when it can. A folder opens as a
// file would but reads as nothing: it would pass for an empty script.
std::string unreadableKeyScript(const std::string& name) {
  struct stat st {};
  const int got = name == "-" ? ::fstat(STDIN_FILENO, &st) : ::stat(name.c_str(), &st);
  if (got != 0) return std::strerror(errno);
  if (S_ISDIR(st.st_mode)) return "it is a folder";
  return {};
}

int runHeadless(const frontend::Options& opts, pc::Machine& machine, program::ProgramOptions po) {
  std::ifstream file;
  std::istream* keys = &std::cin;
  std::istringstream none;
  if (opts.keys.empty()) {
    keys = &none;
  } else {
    std::string why = unreadableKeyScript(opts.keys);
    if (why.empty() && opts.keys != "-") {
      file.open(opts.keys);
      if (!file) why = std::strerror(errno);
      keys = &file;
    }
    if (!why.empty()) {
      std::cerr << "designer: cannot read key script " << opts.keys << ": " << why << "\n";
      return kBadUse;
    }
  }
  // Without a folder for pictures nothing of this run ever shows a pixel (the
  // screens and the transcript are the character grid), so none is drawn:
  // a batch run over many devices is spared the cost of the pictures.
  machine.display.graphicsScreen().setPixelsKept(!opts.pngDir.empty());
  try {
    frontend::HeadlessHost host(machine, *keys, {opts.transcript, opts.screens, opts.pngDir});
    po.titlePauseMs = 0;
    po.log = [](const std::string& what) { std::cerr << "designer: run-time failure: " << what << "\n"; };
    const auto end = frontend::runWithHost(machine, host, [&] { return runProgram(machine, po); });
    host.finish();
    return end.inputEnded == pc::InputEnded::Reason::ScriptEnd ? kScriptRanOut : end.status;
  } catch (const frontend::OutputFailed& e) {
    std::cerr << "designer: " << e.what() << "\n";
    return kOutputFailed;
  }
}

int runTty(pc::Machine& machine, const program::ProgramOptions& po) {
  if (!frontend::TtyHost::available()) {
    std::cerr << "designer: standard input and output are not a terminal; use --headless for scripted runs\n";
    return 2;
  }
  frontend::TtyHost host(machine);
  const auto end = frontend::runWithHost(machine, host, [&] { return runProgram(machine, po); });
  host.shutdown();
  return end.status;
}

#ifdef DESIGNER_HAVE_SDL
// The window. When the desktop cannot be reached and the window was not
// asked for by name, returns nullopt and the terminal takes over.
std::optional<int> runWindow(const frontend::Options& opts, pc::Machine& machine,
                             const program::ProgramOptions& po) {
  std::unique_ptr<frontend::SdlHost> host;
  try {
    host = std::make_unique<frontend::SdlHost>(machine, frontend::SdlConfig{opts.scale, "designer"});
  } catch (const std::runtime_error&) {
    if (opts.frontend == frontend::FrontendKind::Sdl) throw;
    return std::nullopt;
  }
  const auto end = frontend::runWithHost(machine, *host, [&] { return runProgram(machine, po); });
  // The last screen (the sign-off panel) stays up until it has been seen.
  if (!end.inputEnded) host->holdLastScreen();
  return end.status;
}
#endif

// The window when the build has one and there is a desktop to open it on,
// else the terminal; --frontend chooses for itself.
int runInteractive(const frontend::Options& opts, pc::Machine& machine, const program::ProgramOptions& po) {
#ifdef DESIGNER_HAVE_SDL
  if (opts.frontend == frontend::FrontendKind::Sdl ||
      (opts.frontend == frontend::FrontendKind::Auto && frontend::SdlHost::displayNamed())) {
    if (auto status = runWindow(opts, machine, po)) return *status;
  }
#else
  if (opts.frontend == frontend::FrontendKind::Sdl) {
    std::cerr << "designer: this build has no window frontend (it was built without SDL2)\n";
    return 2;
  }
#endif
  return runTty(machine, po);
}

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  // The survey of many data files: no PC, no frontend, nothing drawn.
  if (argc > 1 && std::string_view(argv[1]) == "survey") {
    const auto survey = frontend::parseSurveyOptions(std::vector<std::string>(argv + 2, argv + argc), error);
    if (!survey) {
      std::cerr << "designer: " << error << "\n" << frontend::usageText();
      return frontend::kSurveyBadUse;
    }
    if (survey->help) {
      std::cout << frontend::helpText();
      return 0;
    }
    return frontend::runSurvey(*survey, std::cout, std::cerr);
  }
  const auto opts = frontend::parseOptions(std::vector<std::string>(argv + 1, argv + argc), error);
  if (!opts) {
    std::cerr << "designer: " << error << "\n" << frontend::usageText();
    return 2;
  }
  if (opts->help) {
    std::cout << frontend::helpText();
    return 0;
  }
  if (opts->version) {
    std::cout << frontend::versionText();
    return 0;
  }

  // The data file of the command line is read before any frontend takes
  // the terminal, so that what went wrong is seen on standard error.
  program::ProgramOptions po;
  if (!opts->startFile.empty()) {
    auto start = datafile::readStartFile(opts->startFile);
    for (const auto& note : start.notes) std::cerr << "designer: " << note << "\n";
    po.startData = std::move(start.data);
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
    status = opts->frontend == frontend::FrontendKind::Headless ? runHeadless(*opts, machine, std::move(po))
                                                                 : runInteractive(*opts, machine, po);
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
