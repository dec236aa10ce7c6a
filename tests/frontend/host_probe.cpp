// host_probe: a frontend host showing the program's Smith chart screen on
// its own, for the frontend tests and the cost measurements: the chart with
// a gain circle, then the load picked with the arrow keys exactly as the
// design flow does it (selectLoad polls the keyboard in a loop, updating the
// readout). "l" after "+" picks again, "c" ends. Mode 0 shows instead every
// text attribute, box lines and a blinking word, and reads one line.
//
//   host_probe --frontend sdl|tty [--mode 0|9|12] [--scale N] [--title T]
#include <iostream>
#include <string>

#include "console/console.h"
#include "frontend/console_fonts.h"
#include "frontend/run_host.h"
#include "frontend/tty/tty_host.h"
#include "pc/machine.h"
#include "smith/smith.h"
#ifdef DESIGNER_HAVE_SDL
#include "frontend/sdl/sdl_host.h"
#endif

namespace {

void text(pc::Display& d, int row, int col, const std::string& s, std::uint8_t attr) {
  for (std::size_t i = 0; i < s.size(); ++i) d.write(row, col + static_cast<int>(i), static_cast<std::uint8_t>(s[i]), attr);
}

std::string readLine(pc::Machine& m, int row, int col) {
  std::string line;
  m.display.setCursor(row, col);
  m.display.setCursorVisible(true);
  for (;;) {
    const std::uint8_t ch = pc::charOf(m.keyboard.read());
    if (ch == 0x0D) break;
    if (ch >= 0x20) {
      m.display.write(row, col + static_cast<int>(line.size()), ch, 0x07);
      line += static_cast<char>(ch);
      m.display.setCursor(row, col + static_cast<int>(line.size()));
    }
  }
  m.display.setCursorVisible(false);
  return line;
}

void run(pc::Machine& m, int mode) {
  auto& d = m.display;
  if (mode == 0) {
    for (int a = 0; a < 256; ++a) d.write(2 + a / 32, 4 + (a % 32) * 2, 'A' + (a % 26), static_cast<std::uint8_t>(a));
    text(d, 12, 4, "\xC9\xCD\xCD\xCD\xBB  \xDA\xC4\xC4\xC4\xBF", 0x1F);
    text(d, 13, 4, "\xBA   \xBA  \xB3   \xB3", 0x1F);
    text(d, 14, 4, "\xC8\xCD\xCD\xCD\xBC  \xC0\xC4\xC4\xC4\xD9", 0x1F);
    text(d, 16, 4, "BLINK", 0x8E);
    text(d, 18, 0, "Type a line:", 0x07);
    readLine(m, 18, 13);
    return;
  }
  // The start-up chart geometry of the mode.
  const program::ChartGeometry chart{mode, 0.55f, 1, 319, mode == 9 ? 175 : 240};
  console::Console con(m);
  program::drawSmithChart(con, chart);
  program::plotCircle(con, chart, 6, 0.4f, 0.6f, 0.45f);
  program::selectLoad(con, 50, chart);
}

}  // namespace

int main(int argc, char** argv) {
  std::string frontend = "tty";
  [[maybe_unused]] std::string title = "host_probe";  // the window's, where the build has one
  int mode = 12;
  [[maybe_unused]] int scale = 1;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string a = argv[i], v = argv[i + 1];
    if (a == "--frontend") frontend = v;
    else if (a == "--mode") mode = std::stoi(v);
    else if (a == "--scale") scale = std::stoi(v);
    else if (a == "--title") title = v;
  }
  pc::MachineConfig config;
  config.fonts = frontend::consoleFonts();
  pc::Machine machine(config);
  auto show = [&] {
    run(machine, mode);
    return 0;
  };
  try {
    if (frontend == "tty") {
      frontend::TtyHost host(machine);
      return frontend::runWithHost(machine, host, show).status;
    }
#ifdef DESIGNER_HAVE_SDL
    frontend::SdlHost host(machine, {scale, title});
    return frontend::runWithHost(machine, host, show).status;
#endif
  } catch (const std::exception& e) {
    std::cerr << "host_probe: " << e.what() << "\n";
  }
  return 1;
}
