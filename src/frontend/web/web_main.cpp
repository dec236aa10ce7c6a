// designer in a web page: the virtual PC, the window runtime and the program,
// shown by the web host.
//
// The page (page/designer.js) has mounted the browser's disk and made it the
// current folder before this starts, and gives the command line from the
// page's address: --no-runtime, --clock 'YYYY-MM-DD HH:MM:SS' and a data
// file of the disk to start with, as the program's own command line has
// them. After sign-off the last screen stays until a key, and the program
// starts again, as a PC would run it again: a page has no process to end.
#include <emscripten.h>

#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/failure.h"
#include "datafile/start_file.h"
#include "frontend/headless/key_script.h"
#include "frontend/psf_fonts.h"
#include "frontend/queued_keys.h"
#include "frontend/run_host.h"
#include "frontend/web/web_host.h"
#include "pc/clock.h"
#include "pc/cp437.h"
#include "pc/machine.h"
#include "pc/printer.h"
#include "shell/program.h"
#include "winrt/runtime.h"

namespace {

// Where the build put the screen library and the console fonts in the
// page's own read-only files (src/frontend/CMakeLists.txt).
constexpr const char* kLibraryDir = "/designer";
constexpr const char* kFontDir = "/designer/fonts";
constexpr const char* kSampleDir = "/designer/samples";
constexpr const char* kRehearsalKeys = "/designer/rehearsal.keys";

frontend::web::WebHost host;

struct PageOptions {
  bool noRuntime = false;
  std::optional<std::tm> clock;
  std::string startFile;
};

// The page's command line; nullopt, with the reason, when it is bad.
std::optional<PageOptions> parsePageOptions(const std::vector<std::string>& args, std::string& error) {
  PageOptions o;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--no-runtime") {
      o.noRuntime = true;
    } else if (a == "--clock" && i + 1 < args.size()) {
      o.clock = pc::Clock::parse(args[++i]);
      if (!o.clock) {
        error = "clock wants 'YYYY-MM-DD HH:MM:SS', not '" + args[i] + "'";
        return std::nullopt;
      }
    } else if (!a.starts_with("-") && o.startFile.empty()) {
      o.startFile = a;
    } else {
      error = "the page's address asks for '" + a + "', which designer does not know";
      return std::nullopt;
    }
  }
  return o;
}

std::optional<std::vector<std::uint8_t>> readFontFile(const char* name) {
  std::ifstream in(std::filesystem::path(kFontDir) / name, std::ios::binary);
  if (!in) return std::nullopt;
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The data file to start with, found on the disk by its own name: the
// address names a file of the disk and nothing beyond it.
std::optional<program::DataSet> startData(const std::string& name) {
  std::optional<std::filesystem::path> path;
  try {
    path = pc::Disk(".").findByOwnName(name);
  } catch (const core::RuntimeFailure&) {
  }
  if (!path) {
    frontend::web::notice("No file " + name + " on the disk to start with");
    return std::nullopt;
  }
  auto start = datafile::readStartFile(path->string());
  std::string notes;
  for (const auto& note : start.notes) notes += (notes.empty() ? "" : "\n") + note;
  if (!notes.empty()) frontend::web::notice(notes);
  return std::move(start.data);
}

void runOnce(const PageOptions& options, const std::optional<program::DataSet>& data) {
  pc::MachineConfig config;
  config.fixedClock = options.clock;
  config.diskRoot = std::filesystem::current_path();
  config.fonts = [](int height) { return frontend::consoleFontGlyphs(height, readFontFile); };
  pc::Machine machine(config);
  // The window runtime is resident before the program starts, as on DOS.
  std::unique_ptr<winrt::Runtime> runtime;
  if (!options.noRuntime) {
    runtime = std::make_unique<winrt::Runtime>(machine, winrt::RuntimeConfig{15, {kLibraryDir}});
    runtime->install();
  }
  host.attach(&machine);
  program::ProgramOptions po;
  po.startData = data;
  po.log = [](const std::string& what) { emscripten_log(EM_LOG_CONSOLE, "designer: run-time failure: %s", what.c_str()); };
  try {
    frontend::runWithHost(machine, host, [&] {
      program::Program prog(machine, std::move(po));
      return program::run(prog);
    });
  } catch (const std::exception& e) {
    frontend::web::notice(std::string("designer stopped: ") + e.what());
  }
  // A printout the program left open goes to the printer now.
  try {
    machine.printer.endJob();
  } catch (const std::exception& e) {
    frontend::web::notice(e.what());
  }
  host.holdLastScreen();
  host.attach(nullptr);
}

// ------------------------------------------------------------ the rehearsal

// Chromium compiles the program a function at a time, the first time each
// runs: the first data file read, the first chart and the first report each
// took tens of milliseconds of the key that led to them, once. While the
// title is up the program only waits, so the page has it rehearse then
// (web_rehearse): a session of its own (tests/e2e/web_rehearsal/keys, whose
// screens the native tests check) on a PC that nobody sees, with no window
// runtime, the samples on a disk in the page's memory, thrown away after.

void rehearse() {
  namespace fs = std::filesystem;
  const fs::path disk = "/rehearsal";
  std::error_code ec;
  fs::remove_all(disk, ec);
  fs::create_directories(disk, ec);
  for (const auto& sample : fs::directory_iterator(kSampleDir, ec))
    fs::copy_file(sample.path(), disk / sample.path().filename(), ec);

  frontend::QueuedKeysHost keysHost;
  std::ifstream script(kRehearsalKeys);
  for (std::string line; std::getline(script, line);) {
    std::string error;
    if (const auto parsed = frontend::parseScriptLine(line, error))
      for (const pc::KeyWord key : parsed->keys) keysHost.add(key);
  }
  pc::MachineConfig config;
  config.diskRoot = disk;
  config.printer = std::make_shared<pc::PrinterFile>((disk / "printer.txt").string());
  config.fonts = [](int height) { return frontend::consoleFontGlyphs(height, readFontFile); };
  pc::Machine machine(config);
  program::ProgramOptions po;
  po.titlePauseMs = 0;
  try {
    po.startData = datafile::readStartFile((disk / "FET.s2p").string()).data;
    frontend::runWithHost(machine, keysHost, [&] {
      program::Program prog(machine, std::move(po));
      return program::run(prog);
    });
    machine.printer.endJob();
  } catch (const std::exception&) {
    // A rehearsal that went wrong has still compiled what it ran.
  }
  fs::remove_all(disk, ec);
}

}  // namespace

// The page's calls into the program, made while it waits.
extern "C" {

EMSCRIPTEN_KEEPALIVE int web_key(const char* key, int modifiers) {
  return host.keyDown(key, static_cast<unsigned>(modifiers)) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE void web_resize(int width, int height) { host.resize(width, height); }

EMSCRIPTEN_KEEPALIVE void web_rehearse() { rehearse(); }

EMSCRIPTEN_KEEPALIVE const char* web_screen_text() {
  static std::string text;
  text = host.screenText();
  return text.c_str();
}

EMSCRIPTEN_KEEPALIVE int web_screen_mode() { return host.screenMode(); }

EMSCRIPTEN_KEEPALIVE int web_blinks() { return host.blinks() ? 1 : 0; }

// The printer's paper as the page shows it: a file of the disk whose
// characters are code page 437, in UTF-8; its line feeds and form feeds
// kept, the other control codes a printer acts on (carriage returns) left
// out. Empty when there is no such file.
EMSCRIPTEN_KEEPALIVE const char* web_printed_text(const char* name) {
  static std::string text;
  text.clear();
  std::ifstream in(name, std::ios::binary);
  for (std::istreambuf_iterator<char> c(in), end; c != end; ++c) {
    const auto byte = static_cast<std::uint8_t>(*c);
    if (byte == '\n' || byte == '\f') {
      text += static_cast<char>(byte);
    } else if (byte >= 0x20) {
      text += pc::cp437ToUtf8(byte);
    }
  }
  return text.c_str();
}

// A line of a headless key script as the key words it types, for the
// page's tests to press (tests/web/): "-" for a line that types nothing,
// "!" and the reason for a bad line, else the words in decimal, each
// followed by a space.
EMSCRIPTEN_KEEPALIVE const char* web_script_keys(const char* line) {
  static std::string text;
  std::string error;
  const auto parsed = frontend::parseScriptLine(line, error);
  if (!parsed) {
    text = "!" + error;
  } else if (parsed->typesNothing) {
    text = "-";
  } else {
    text.clear();
    for (const pc::KeyWord k : parsed->keys) text += std::to_string(k) + " ";
  }
  return text.c_str();
}

}  // extern "C"

int main(int argc, char** argv) {
  std::string error;
  const auto options = parsePageOptions(std::vector<std::string>(argv + 1, argv + argc), error);
  if (!options) {
    frontend::web::notice("designer: " + error);
    return 2;
  }
  const auto data = options->startFile.empty() ? std::nullopt : startData(options->startFile);
  for (;;) runOnce(*options, data);
}
