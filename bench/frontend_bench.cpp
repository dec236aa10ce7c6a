// What the frontends cost where a user feels it.
//
// Key to screen: a key word arrives in the keyboard buffer, the program
// echoes it (or moves the cross on the chart), and the frontend shows the
// change; the time per iteration is that whole round, the frontend's part
// of the 16 ms a frame allows. (The desktop's or the terminal's own delivery
// of the key, a wake-up from poll, is not in it.) For the terminal the
// counters give the bytes sent per change.
//
// The window benchmarks need an X display; run the program through
// tests/frontend/run_under_xvfb.sh to give it a private one.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "console/console.h"
#include "frontend/options.h"
#include "frontend/tty/chafa_picture.h"
#include "frontend/tty/terminal_screen.h"
#include "pc/machine.h"
#include "smith/smith.h"
#ifdef DESIGNER_HAVE_SDL
#include "frontend/sdl/sdl_host.h"
#endif

namespace {

// The chart as start-up places it on the VGA screen.
const program::ChartGeometry kChart{12, 0.55f, 1, 319, 240};

using frontend::tty::PictureKind;
using frontend::tty::TerminalScreen;

void write(pc::Display& d, int row, int col, const std::string& s, std::uint8_t attr) {
  for (std::size_t i = 0; i < s.size(); ++i) d.write(row, col + static_cast<int>(i), static_cast<std::uint8_t>(s[i]), attr);
}

// The prompt of device entry, waiting for the typed line.
void promptScreen(pc::Machine& m) {
  write(m.display, 0, 0, "S11 (mag, angle deg)? ", 0x07);
  m.display.setCursor(0, 22);
  m.display.setCursorVisible(true);
}

// One typed character echoed at the cursor.
void echo(pc::Machine& m, int i) {
  const int col = 22 + i % 40;
  m.display.write(0, col, static_cast<std::uint8_t>('0' + i % 10), 0x07);
  m.display.setCursor(0, col + 1);
}

// The chart as the load is picked on it: grid, gain circle, caption.
struct Chart {
  explicit Chart(pc::Machine& m) : machine(m), con(m) {
    program::drawSmithChart(con, kChart);
    program::plotCircle(con, kChart, 6, 0.4f, 0.6f, 0.45f);
    write(m.display, 0, 0, "Point to load and press '+'", 0x0F);
  }
  // The cross moved 3 pixels, as the right arrow moves it.
  void moveCross(int i) {
    auto& g = machine.display.graphicsScreen();
    auto cross = [&](int x) {
      g.line(x + 5, 217, x + 5, 225, 15, pc::DrawMode::Xor);
      g.line(x, 221, x + 10, 221, 15, pc::DrawMode::Xor);
    };
    const int x = 325 + 3 * (i % 60);
    cross(x);
    cross(x + 3);
  }
  pc::Machine& machine;
  console::Console con;
};

void terminalKeyEcho(benchmark::State& state) {
  pc::Machine m(frontend::machineConfig({}));
  promptScreen(m);
  TerminalScreen screen({PictureKind::Symbols, false}, frontend::tty::chafaPictures());
  screen.resize({30, 100, 8, 16});
  screen.update(m.display);
  std::size_t bytes = 0;
  int i = 0;
  for (auto _ : state) {
    echo(m, i++);
    bytes += screen.update(m.display).size();
  }
  state.counters["bytes_per_key"] = benchmark::Counter(static_cast<double>(bytes), benchmark::Counter::kAvgIterations);
}
BENCHMARK(terminalKeyEcho);

void terminalCrossMove(benchmark::State& state) {
  pc::Machine m(frontend::machineConfig({}));
  Chart chart(m);
  const auto kind = static_cast<PictureKind>(state.range(0));
  TerminalScreen screen({kind, false}, frontend::tty::chafaPictures());
  screen.resize({31, 100, 8, 16});
  state.SetLabel(kind == PictureKind::Symbols ? "braille" : kind == PictureKind::Sixel ? "sixel" : "kitty");
  const std::size_t whole = screen.update(m.display).size();
  std::size_t bytes = 0;
  int i = 0;
  for (auto _ : state) {
    chart.moveCross(i++);
    bytes += screen.update(m.display).size();
  }
  state.counters["bytes_per_move"] = benchmark::Counter(static_cast<double>(bytes), benchmark::Counter::kAvgIterations);
  state.counters["bytes_whole_chart"] = static_cast<double>(whole);
}
BENCHMARK(terminalCrossMove)
    ->Arg(static_cast<int>(PictureKind::Symbols))
    ->Arg(static_cast<int>(PictureKind::Sixel))
    ->Arg(static_cast<int>(PictureKind::Kitty))
    ->Unit(benchmark::kMillisecond);

// A new chart coming onto the screen (the terminal has shown charts
// before, so chafa's one-time set-up is not in it).
void terminalWholeChart(benchmark::State& state) {
  pc::Machine m(frontend::machineConfig({}));
  console::Console con(m);
  const auto kind = static_cast<PictureKind>(state.range(0));
  state.SetLabel(kind == PictureKind::Symbols ? "braille" : kind == PictureKind::Sixel ? "sixel" : "kitty");
  TerminalScreen screen({kind, false}, frontend::tty::chafaPictures());
  screen.resize({31, 100, 8, 16});
  int i = 0;
  for (auto _ : state) {
    state.PauseTiming();
    program::drawSmithChart(con, kChart);
    program::plotCircle(con, kChart, 6, 0.4f, (i++ % 2) ? 0.6f : -0.6f, 0.45f);
    state.ResumeTiming();
    benchmark::DoNotOptimize(screen.update(m.display));
  }
}
BENCHMARK(terminalWholeChart)
    ->Arg(static_cast<int>(PictureKind::Symbols))
    ->Arg(static_cast<int>(PictureKind::Sixel))
    ->Arg(static_cast<int>(PictureKind::Kitty))
    ->Unit(benchmark::kMillisecond);

#ifdef DESIGNER_HAVE_SDL
std::unique_ptr<frontend::SdlHost> window(pc::Machine& m, benchmark::State& state) {
  if (!frontend::SdlHost::displayNamed()) {
    state.SkipWithError("no X display: run through tests/frontend/run_under_xvfb.sh");
    return nullptr;
  }
  auto host = std::make_unique<frontend::SdlHost>(m, frontend::SdlConfig{2, "frontend_bench"});
  host->refresh(m.keyboard);
  return host;
}

void windowKeyEcho(benchmark::State& state) {
  pc::Machine m(frontend::machineConfig({}));
  promptScreen(m);
  auto host = window(m, state);
  if (!host) return;
  int i = 0;
  for (auto _ : state) {
    m.keyboard.push(pc::keyWordForChar('5'));
    (void)m.keyboard.read();
    echo(m, i++);
    host->refresh(m.keyboard);
  }
}
BENCHMARK(windowKeyEcho)->Unit(benchmark::kMicrosecond);

void windowCrossMove(benchmark::State& state) {
  pc::Machine m(frontend::machineConfig({}));
  Chart chart(m);
  auto host = window(m, state);
  if (!host) return;
  int i = 0;
  for (auto _ : state) {
    m.keyboard.push(pc::key::kRight);
    (void)m.keyboard.read();
    chart.moveCross(i++);
    host->refresh(m.keyboard);
  }
}
BENCHMARK(windowCrossMove)->Unit(benchmark::kMicrosecond);
#endif

}  // namespace

BENCHMARK_MAIN();
