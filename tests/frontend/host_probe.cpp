// host_probe: a frontend host showing a scripted virtual PC, for the
// frontend tests and the cost measurements. It draws what the Smith chart
// screens draw (circles and lines in the chart colours, captions and a
// readout on the top text rows) and then polls the keyboard, moving a small
// exclusive-or cross with the arrow keys, the way the load is picked. "+"
// asks a line on the chart, as the program does after a load is taken; a
// line "q" ends; Enter on the text screen ends.
//
//   host_probe --frontend sdl|tty [--mode 0|9|12] [--scale N] [--title T]
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

#include "frontend/tty/tty_host.h"
#include "pc/machine.h"
#ifdef DESIGNER_HAVE_SDL
#include "frontend/sdl/sdl_host.h"
#endif

namespace {

void text(pc::Display& d, int row, int col, const std::string& s, std::uint8_t attr) {
  for (std::size_t i = 0; i < s.size(); ++i) d.write(row, col + static_cast<int>(i), static_cast<std::uint8_t>(s[i]), attr);
}

void circle(pc::GraphicsScreen& g, double cx, double cy, double r, int colour) {
  constexpr int kChords = 60;
  for (int k = 0; k < kChords; ++k) {
    const double a0 = 2 * M_PI * k / kChords, a1 = 2 * M_PI * (k + 1) / kChords;
    g.line(cx + r * std::cos(a0), cy - r * std::sin(a0), cx + r * std::cos(a1), cy - r * std::sin(a1), colour);
  }
}

void drawChart(pc::Display& d) {
  auto& g = d.graphicsScreen();
  const double cx = 319, cy = g.height() / 2.0, r = 94 / 0.55;
  circle(g, cx, cy, r, 2);
  g.line(cx - r, cy, cx + r, cy, 5);
  for (double v : {0.25, 0.75, 1.25, 1.75, 2.25}) circle(g, cx + r * v / (1 + v), cy, r / (1 + v), 2);
  circle(g, cx + 40, cy - 30, 60, 6);
  circle(g, cx - 150, cy + 120, 90, 4);
  text(d, 0, 0, "Point to load and press '+'", 0x0F);
}

struct Cross {
  int x, y;
  pc::PixelBlock image;
  void toggle(pc::Display& d) { d.graphicsScreen().putXor(x, y, image); }
};

std::string readLine(pc::Machine& m, int row, int col) {
  std::string line;
  m.display.setCursor(row, col);
  m.display.setCursorVisible(true);
  for (;;) {
    const pc::KeyWord k = m.keyboard.read();
    const std::uint8_t ch = pc::charOf(k);
    if (ch == 0x0D) break;
    if (ch == 0x08 && !line.empty()) {
      line.pop_back();
      m.display.setCursor(row, col + static_cast<int>(line.size()));
      m.display.write(row, col + static_cast<int>(line.size()), ' ', m.display.graphics() ? 0x0F : 0x07);
    } else if (ch >= 0x20) {
      m.display.write(row, col + static_cast<int>(line.size()), ch, m.display.graphics() ? 0x0F : 0x07);
      line += static_cast<char>(ch);
      m.display.setCursor(row, col + static_cast<int>(line.size()));
    }
  }
  m.display.setCursorVisible(false);
  return line;
}

void run(pc::Machine& m, int mode) {
  auto& d = m.display;
  d.setMode(mode);
  if (mode == 0) {
    // Every attribute once, box lines, and a blinking word.
    for (int a = 0; a < 256; ++a) d.write(2 + a / 32, 4 + (a % 32) * 2, 'A' + (a % 26), static_cast<std::uint8_t>(a));
    text(d, 12, 4, "\xC9\xCD\xCD\xCD\xBB  \xDA\xC4\xC4\xC4\xBF", 0x1F);
    text(d, 13, 4, "\xBA   \xBA  \xB3   \xB3", 0x1F);
    text(d, 14, 4, "\xC8\xCD\xCD\xCD\xBC  \xC0\xC4\xC4\xC4\xD9", 0x1F);
    text(d, 16, 4, "BLINK", 0x8E);
    text(d, 18, 0, "Type a line:", 0x07);
    readLine(m, 18, 13);
    return;
  }
  drawChart(d);
  auto& g = d.graphicsScreen();
  const int cy = g.height() / 2;
  // The cross: an 11x9 block captured once, then moved by exclusive-or.
  g.line(6, cy - 4, 6, cy + 4, 15, pc::DrawMode::Xor);
  g.line(1, cy, 11, cy, 15, pc::DrawMode::Xor);
  Cross cross{325, cy - 23, g.capture(1, cy - 4, 11, cy + 4)};
  g.putXor(1, cy - 4, cross.image);
  cross.toggle(d);
  for (;;) {
    char readout[64];
    std::snprintf(readout, sizeof readout, "%d j %d      ", cross.x + 5 - 319, cy - cross.y - 4);
    text(d, 1, 0, readout, 0x0F);
    const auto key = m.keyboard.peek();
    if (!key) continue;
    m.keyboard.read();
    const int dx = *key == pc::key::kRight ? 3 : *key == pc::key::kLeft ? -3 : 0;
    const int dy = *key == pc::key::kDown ? 1 : *key == pc::key::kUp ? -1 : 0;
    if (dx || dy) {
      cross.toggle(d);
      cross.x += dx;
      cross.y += dy;
      cross.toggle(d);
    } else if (pc::charOf(*key) == '+') {
      text(d, 2, 0, "or continue 'c'? ", 0x0F);
      if (readLine(m, 2, 17) == "q") return;
      text(d, 2, 0, "                        ", 0x0F);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::string frontend = "tty", title = "host_probe";
  int mode = 12, scale = 1;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string a = argv[i], v = argv[i + 1];
    if (a == "--frontend") frontend = v;
    else if (a == "--mode") mode = std::stoi(v);
    else if (a == "--scale") scale = std::stoi(v);
    else if (a == "--title") title = v;
  }
  pc::MachineConfig config;
  pc::Machine machine(config);
  try {
    if (frontend == "tty") {
      frontend::TtyHost host(machine);
      machine.setHost(&host);
      try {
        run(machine, mode);
      } catch (const pc::InputEnded&) {
      }
      machine.setHost(nullptr);
      return 0;
    }
#ifdef DESIGNER_HAVE_SDL
    frontend::SdlHost host(machine, {scale, title});
    machine.setHost(&host);
    try {
      run(machine, mode);
    } catch (const pc::InputEnded&) {
    }
    machine.setHost(nullptr);
    return 0;
#endif
  } catch (const std::exception& e) {
    std::cerr << "host_probe: " << e.what() << "\n";
  }
  return 1;
}
