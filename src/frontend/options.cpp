#include "frontend/options.h"

#include <cstdlib>
#include <filesystem>

#include "frontend/console_fonts.h"
#include "frontend/print_command.h"
#include "pc/clock.h"

namespace frontend {

const char* usageText() {
  return "usage: designer [--frontend sdl|tty|headless] [--video vga|ega|none] [--no-runtime]\n"
         "                [--printer FILE|'|command'] [--clock 'YYYY-MM-DD HH:MM:SS'] [--scale N]\n"
         "                [DATAFILE]\n"
         "       designer --headless [--keys FILE|-] [--transcript FILE] [--screens FILE]\n"
         "                [--png-dir DIR] [...] [DATAFILE]\n"
         "       designer survey [--at MHZ] [--csv] FILE...\n"
         "       designer --help | --version\n";
}

std::string helpText() {
  return std::string(usageText()) +
         "\n"
         "An interactive design tool for small-signal RF transistor amplifiers. Start\n"
         "it in the folder that holds your data files: that folder is the program's\n"
         "disk (drive C:), and file names are matched whatever their case.\n"
         "\n"
         "  --frontend sdl|tty|headless  a window, the terminal, or a key script; by\n"
         "                     default a window where DISPLAY or WAYLAND_DISPLAY is set,\n"
         "                     else the terminal\n"
         "  --video vga|ega|none  the graphics adapter: the chart at 640x480, at\n"
         "                     640x350 only, or none (the program then refuses to start)\n"
         "  --no-runtime       without the window runtime: no menus are shown, their\n"
         "                     words are typed (main menu: r, m, d, noise or q)\n"
         "  --printer FILE|'|command'  where printouts go (default: printer.txt in the\n"
         "                     folder, appended to)\n"
         "  --clock 'YYYY-MM-DD HH:MM:SS'  a fixed date and time for the report\n"
         "  --scale N          the window's scale, 1 to 16 (default: the largest that\n"
         "                     fits the desktop)\n"
         "  --headless         the same as --frontend headless\n"
         "  --keys FILE|-      the key script, one line typed at each keyboard read\n"
         "                     (- for standard input)\n"
         "  --transcript FILE  everything the program wrote, in order\n"
         "  --screens FILE     the screen at every keyboard read\n"
         "  --png-dir DIR      the graphics screen at every keyboard read, as PNG files\n"
         "  --help, --version  this text; the version\n"
         "  DATAFILE           a data set to start with: a .DAT text or record data\n"
         "                     file or a Touchstone file (.s2p, .ts), told apart by its\n"
         "                     content; a Touchstone file of more than 400 frequencies\n"
         "                     is thinned evenly to 400, the first and last kept\n"
         "\n"
         "designer survey reads each data file as DATAFILE is read and prints, a row\n"
         "a file, its points and band, the lowest K (Rollett) and mu (Edwards-Sinsky)\n"
         "and where, and whether it is unconditionally stable (mu > 1 at every point):\n"
         "  --at MHZ           also S21 in dB, K, mu and the maximum gain (MAG where\n"
         "                     stable, else MSG) there, interpolated between the two\n"
         "                     points beside it where it is not a point (marked *)\n"
         "  --csv              CSV with the header\n"
         "                     file,points,fmin_mhz,fmax_mhz,kmin,kmin_mhz,mumin,mumin_mhz,\n"
         "                     stable,at_mhz,s21_db,k,mu,gmax_db,gmax_kind\n"
         "A file that cannot be read is one line on standard error, and the others are\n"
         "surveyed. Exit status: 0 every file surveyed; 1 a file could not be read or\n"
         "surveyed; 2 a bad command line.\n"
         "\n"
         "In the window Alt+Enter toggles full screen; Print Screen or F9 saves the\n"
         "screen as SCREENnn.PNG in the folder (F9 in the terminal too).\n"
         "\n"
         "Exit status of a headless run: 0 after sign-off; 1 no graphics display;\n"
         "2 a bad command line, or a key script that cannot be read or has a bad line;\n"
         "3 the key script ran out while the program waited for a key; 4 an output\n"
         "(--transcript, --screens, --png-dir) could not be written.\n";
}

const char* versionText() { return "designer " DESIGNER_VERSION "\n"; }

pc::MachineConfig machineConfig(const Options& options) {
  pc::MachineConfig config;
  config.video = options.video;
  config.printer = printerSink(options.printer);
  config.fixedClock = options.clock;
  config.diskRoot = std::filesystem::current_path();
  config.fonts = consoleFonts();
  return config;
}

std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error) {
  Options o;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--version") {
      o.version = true;
    } else if (a == "--headless") {
      o.frontend = FrontendKind::Headless;
    } else if (a == "--frontend") {
      if (!value(v)) return std::nullopt;
      if (v == "sdl") {
        o.frontend = FrontendKind::Sdl;
      } else if (v == "tty") {
        o.frontend = FrontendKind::Tty;
      } else if (v == "headless") {
        o.frontend = FrontendKind::Headless;
      } else {
        error = "unknown frontend: " + v;
        return std::nullopt;
      }
    } else if (a == "--video") {
      if (!value(v)) return std::nullopt;
      if (v == "vga") {
        o.video = pc::VideoClass::Vga;
      } else if (v == "ega") {
        o.video = pc::VideoClass::Ega;
      } else if (v == "none") {
        o.video = pc::VideoClass::None;
      } else {
        error = "unknown video: " + v;
        return std::nullopt;
      }
    } else if (a == "--no-runtime") {
      o.noRuntime = true;
    } else if (a == "--printer") {
      if (!value(o.printer)) return std::nullopt;
      if (o.printer.empty() || o.printer == "|") {
        error = "--printer needs a file or '|command'";
        return std::nullopt;
      }
    } else if (a == "--clock") {
      if (!value(v)) return std::nullopt;
      o.clock = pc::Clock::parse(v);
      if (!o.clock) {
        error = "--clock wants 'YYYY-MM-DD HH:MM:SS', not '" + v + "'";
        return std::nullopt;
      }
    } else if (a == "--scale") {
      if (!value(v)) return std::nullopt;
      char* end = nullptr;
      const long n = std::strtol(v.c_str(), &end, 10);
      if (!end || *end || n < 1 || n > 16) {
        error = "--scale wants a whole number from 1 to 16";
        return std::nullopt;
      }
      o.scale = static_cast<int>(n);
    } else if (a == "--keys") {
      if (!value(o.keys)) return std::nullopt;
    } else if (a == "--transcript") {
      if (!value(o.transcript)) return std::nullopt;
    } else if (a == "--screens") {
      if (!value(o.screens)) return std::nullopt;
    } else if (a == "--png-dir") {
      if (!value(o.pngDir)) return std::nullopt;
    } else if (!a.starts_with("-")) {
      if (!o.startFile.empty()) {
        error = "one data file at most: " + o.startFile + " and " + a;
        return std::nullopt;
      }
      o.startFile = a;
    } else {
      error = "unknown argument: " + a;
      return std::nullopt;
    }
  }
  const bool headlessOnly = !o.keys.empty() || !o.transcript.empty() || !o.screens.empty() || !o.pngDir.empty();
  if (headlessOnly && o.frontend == FrontendKind::Auto) o.frontend = FrontendKind::Headless;
  if (headlessOnly && o.frontend != FrontendKind::Headless) {
    error = "--keys, --transcript, --screens and --png-dir belong to the headless frontend";
    return std::nullopt;
  }
  return o;
}

}  // namespace frontend
