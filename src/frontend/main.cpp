// designer: the command line, the virtual PC and the frontend that shows it.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <streambuf>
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

// Standard output and error are written through the C library's streams,
// as std::cout and std::cerr write them (each in step with it), but
// without naming those: a program that names them sets up every standard
// stream and the locale at start, for every run, and a batch run is
// mostly start-up.
void say(std::string_view text, std::FILE* to = stderr) { std::fwrite(text.data(), 1, text.size(), to); }

// A C++ stream onto one of the C library's, for what takes one (the survey).
class StdioBuffer final : public std::streambuf {
 public:
  explicit StdioBuffer(std::FILE* to) : to_(to) {}

 protected:
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    return std::fputc(c, to_) == EOF ? traits_type::eof() : c;
  }
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    return static_cast<std::streamsize>(std::fwrite(s, 1, static_cast<std::size_t>(n), to_));
  }
  int sync() override { return std::fflush(to_) == 0 ? 0 : -1; }

 private:
  std::FILE* to_;
};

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
  struct KeyFile {
    int fd = -1;
    ~KeyFile() {
      if (fd > STDIN_FILENO) ::close(fd);
    }
  } file;
  frontend::KeyLines keys = [](std::string&) { return false; };  // no script: no keys
  std::optional<frontend::KeyFileLines> lines;
  if (!opts.keys.empty()) {
    std::string why = unreadableKeyScript(opts.keys);
    if (why.empty()) {
      file.fd = opts.keys == "-" ? STDIN_FILENO : ::open(opts.keys.c_str(), O_RDONLY | O_CLOEXEC);
      if (file.fd < 0) why = std::strerror(errno);
    }
    if (!why.empty()) {
      say("designer: cannot read key script " + opts.keys + ": " + why + "\n");
      return kBadUse;
    }
    keys = std::ref(lines.emplace(file.fd));
  }
  // Without a folder for pictures nothing of this run ever shows a pixel (the
  // screens and the transcript are the character grid), so none is drawn:
  // a batch run over many devices is spared the cost of the pictures.
  machine.display.graphicsScreen().setPixelsKept(!opts.pngDir.empty());
  try {
    frontend::HeadlessHost host(machine, std::move(keys), {opts.transcript, opts.screens, opts.pngDir});
    po.titlePauseMs = 0;
    po.log = [](const std::string& what) { say("designer: run-time failure: " + what + "\n"); };
    const auto end = frontend::runWithHost(machine, host, [&] { return runProgram(machine, po); });
    host.finish();
    return end.inputEnded == pc::InputEnded::Reason::ScriptEnd ? kScriptRanOut : end.status;
  } catch (const frontend::OutputFailed& e) {
    say(std::string("designer: ") + e.what() + "\n");
    return kOutputFailed;
  }
}

int runTty(pc::Machine& machine, const program::ProgramOptions& po) {
  if (!frontend::TtyHost::available()) {
    say("designer: standard input and output are not a terminal; use --headless for scripted runs\n");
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
    say("designer: this build has no window frontend (it was built without SDL2)\n");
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
      say("designer: " + error + "\n" + frontend::usageText());
      return frontend::kSurveyBadUse;
    }
    if (survey->help) {
      say(frontend::helpText(), stdout);
      return 0;
    }
    StdioBuffer outBuffer(stdout), errBuffer(stderr);
    std::ostream out(&outBuffer), err(&errBuffer);
    return frontend::runSurvey(*survey, out, err);
  }
  const auto opts = frontend::parseOptions(std::vector<std::string>(argv + 1, argv + argc), error);
  if (!opts) {
    say("designer: " + error + "\n" + frontend::usageText());
    return 2;
  }
  if (opts->help) {
    say(frontend::helpText(), stdout);
    return 0;
  }
  if (opts->version) {
    say(frontend::versionText(), stdout);
    return 0;
  }

  // The data file of the command line is read before any frontend takes
  // the terminal, so that what went wrong is seen on standard error.
  program::ProgramOptions po;
  if (!opts->startFile.empty()) {
    auto start = datafile::readStartFile(opts->startFile);
    for (const auto& note : start.notes) say("designer: " + note + "\n");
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
    say(std::string("designer: ") + e.what() + "\n");
    status = 2;
  }
  // A run that ended without sign-off (the key script ran out, the window
  // was closed) may leave a print job open: it goes to the printer now, and
  // a print command that fails is told.
  try {
    machine.printer.endJob();
  } catch (const std::exception& e) {
    say(std::string("designer: ") + e.what() + "\n");
  }
  return status;
}
