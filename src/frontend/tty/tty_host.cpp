#include "frontend/tty/tty_host.h"

#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <thread>

#include "frontend/screen_text.h"
#include "pc/cp437.h"

namespace frontend {

namespace {

termios gSaved;
bool gSavedValid = false;
volatile std::sig_atomic_t gResized = 1;

constexpr const char kEnterScreen[] = "\x1b[?1049h\x1b[?25l\x1b[H\x1b[2J";
constexpr const char kLeaveScreen[] = "\x1b[0m\x1b[?25h\x1b[?1049l";

void writeAll(const std::string& s) {
  std::size_t done = 0;
  while (done < s.size()) {
    const ssize_t n = ::write(STDOUT_FILENO, s.data() + done, s.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return;
    }
    done += static_cast<std::size_t>(n);
  }
}

void restoreTerminal() {
  if (!gSavedValid) return;
  [[maybe_unused]] auto n = ::write(STDOUT_FILENO, kLeaveScreen, sizeof kLeaveScreen - 1);
  ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &gSaved);
  gSavedValid = false;
}

extern "C" void onFatalSignal(int sig) {
  restoreTerminal();
  ::signal(sig, SIG_DFL);
  ::raise(sig);
}

extern "C" void onResize(int) { gResized = 1; }

// PC colour number to the ANSI colour of the same look.
constexpr int kAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

std::string sgr(std::uint8_t attr) {
  const int fg = attr & 15, bg = (attr >> 4) & 7;
  std::string s = "\x1b[0";
  s += fg >= 8 ? ";9" + std::to_string(kAnsi[fg - 8]) : ";3" + std::to_string(kAnsi[fg]);
  s += ";4" + std::to_string(kAnsi[bg]);
  if (attr & 0x80) s += ";5";
  return s + "m";
}

}  // namespace

bool TtyHost::available() { return ::isatty(STDIN_FILENO) && ::isatty(STDOUT_FILENO); }

TtyHost::TtyHost(pc::Machine& machine) : machine_(machine) {
  if (::tcgetattr(STDIN_FILENO, &gSaved) == 0) {
    gSavedValid = true;
    termios raw = gSaved;
    raw.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL | INLCR | IGNCR | ISTRIP | BRKINT);
    raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON | IEXTEN);  // ISIG stays: Ctrl-C ends the program
    raw.c_cc[VMIN] = 0;
    raw.c_cc[VTIME] = 0;
    ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &raw);
  }
  for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) ::signal(sig, onFatalSignal);
  ::signal(SIGWINCH, onResize);
  std::atexit(restoreTerminal);
  writeAll(kEnterScreen);
  active_ = true;
}

TtyHost::~TtyHost() { shutdown(); }

void TtyHost::shutdown() {
  if (!active_) return;
  active_ = false;
  restoreTerminal();
  // What the program left on the screen stays readable in the terminal.
  auto lines = screenLines(machine_.display);
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  std::string out;
  for (const auto& l : lines) out += l + "\n";
  writeAll(out);
}

void TtyHost::render(bool force) {
  if (gResized) {
    gResized = 0;
    winsize ws{};
    if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0) {
      termRows_ = ws.ws_row;
      termCols_ = ws.ws_col;
    }
    force = true;
  }
  const auto& d = machine_.display;
  if (!force && d.generation() == drawnGeneration_) return;
  drawnGeneration_ = d.generation();

  std::string out;
  if (termRows_ > 0 && (termRows_ < 25 || termCols_ < 80)) {
    if (!tooSmall_ || force) {
      out += "\x1b[0m\x1b[H\x1b[2J";
      out += "designer needs a terminal of at least 80x25; this one is " + std::to_string(termCols_) + "x" +
             std::to_string(termRows_) + ".\r\nMake the window larger.";
      writeAll(out);
    }
    tooSmall_ = true;
    drawnMode_ = -1;
    return;
  }
  if (tooSmall_) force = true;
  tooSmall_ = false;

  const int rows = std::min(d.rows(), termRows_ > 0 ? termRows_ : d.rows());
  if (force || drawnMode_ != d.mode() || drawnRows_ != rows) {
    drawn_.assign(static_cast<std::size_t>(rows * 80), 0xFFFF);
    out += "\x1b[0m\x1b[2J";
    drawnMode_ = d.mode();
    drawnRows_ = rows;
  }
  std::uint8_t current = 0xFF;
  int atRow = -1, atCol = -1;
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < 80; ++c) {
      const std::uint8_t ch = d.charAt(r, c);
      const std::uint8_t attr = d.graphics() ? 0x0F : d.attrAt(r, c);
      const std::uint16_t cell = static_cast<std::uint16_t>(ch | attr << 8);
      auto& was = drawn_[static_cast<std::size_t>(r * 80 + c)];
      if (was == cell) continue;
      was = cell;
      if (r != atRow || c != atCol) out += "\x1b[" + std::to_string(r + 1) + ";" + std::to_string(c + 1) + "H";
      if (attr != current) {
        out += sgr(attr);
        current = attr;
      }
      out += pc::cp437ToUtf8(ch == 0 ? std::uint8_t{' '} : ch);
      atRow = r;
      atCol = c + 1;
    }
  }
  if (d.cursorVisible() && d.cursorRow() < rows) {
    out += "\x1b[" + std::to_string(d.cursorRow() + 1) + ";" + std::to_string(d.cursorCol() + 1) + "H\x1b[?25h";
  } else {
    out += "\x1b[?25l";
  }
  writeAll(out);
}

void TtyHost::pump(pc::Keyboard& keyboard, int timeoutMs) {
  render();
  pollfd pfd{STDIN_FILENO, POLLIN, 0};
  const int n = ::poll(&pfd, 1, timeoutMs);
  if (n > 0 && (pfd.revents & POLLIN)) {
    char buf[256];
    const ssize_t got = ::read(STDIN_FILENO, buf, sizeof buf);
    if (got > 0) {
      if (pending_.empty()) escSince_ = std::chrono::steady_clock::now();
      pending_.append(buf, static_cast<std::size_t>(got));
    } else if (got == 0) {
      throw pc::InputEnded(pc::InputEnded::Reason::Closed);
    }
  } else if (n > 0 && (pfd.revents & (POLLHUP | POLLERR))) {
    throw pc::InputEnded(pc::InputEnded::Reason::Closed);
  }
  parseInput(keyboard);
}

void TtyHost::parseInput(pc::Keyboard& keyboard) {
  using namespace pc::key;
  struct Seq {
    const char* text;
    pc::KeyWord key;
  };
  // Escape sequences of the common terminals (xterm, VT220, Linux console).
  static constexpr Seq kSeqs[] = {
      {"\x1b[A", kUp},          {"\x1b[B", kDown},        {"\x1b[C", kRight},       {"\x1b[D", kLeft},
      {"\x1bOA", kUp},          {"\x1bOB", kDown},        {"\x1bOC", kRight},       {"\x1bOD", kLeft},
      {"\x1b[H", kHome},        {"\x1b[F", kEnd},         {"\x1bOH", kHome},        {"\x1bOF", kEnd},
      {"\x1b[1~", kHome},       {"\x1b[4~", kEnd},        {"\x1b[7~", kHome},       {"\x1b[8~", kEnd},
      {"\x1b[5~", kPgUp},       {"\x1b[6~", kPgDn},       {"\x1b[1;5H", kCtrlHome}, {"\x1b[1;5F", kCtrlEnd},
      {"\x1b[5;5~", kCtrlPgUp}, {"\x1b[6;5~", kCtrlPgDn}, {"\x1bOP", kF1},          {"\x1b[11~", kF1},
      {"\x1b[[A", kF1},         {"\x1b[Z", kShiftTab},    {"\x1b[24~", kScrollLock},
  };
  while (!pending_.empty()) {
    const unsigned char c = static_cast<unsigned char>(pending_[0]);
    if (c == 0x1b) {
      bool matched = false, prefix = false;
      for (const auto& s : kSeqs) {
        const std::string_view seq(s.text);
        if (pending_.compare(0, seq.size(), seq) == 0) {
          keyboard.push(s.key);
          pending_.erase(0, seq.size());
          matched = true;
          break;
        }
        if (seq.compare(0, pending_.size(), pending_) == 0) prefix = true;
      }
      if (matched) continue;
      const auto waited = std::chrono::steady_clock::now() - escSince_;
      if (prefix && pending_.size() < 8 && waited < std::chrono::milliseconds(50)) return;  // more may come
      if (pending_.size() > 1 && pending_[1] == '[') {
        // An unknown CSI sequence: drop it whole.
        std::size_t end = 2;
        while (end < pending_.size() && !(pending_[end] >= 0x40 && pending_[end] <= 0x7E)) ++end;
        pending_.erase(0, std::min(end + 1, pending_.size()));
        continue;
      }
      keyboard.push(kEsc);
      pending_.erase(0, 1);
      continue;
    }
    if (c == '\r' || c == '\n') {
      keyboard.push(kEnter);
    } else if (c == 0x7F || c == 0x08) {
      keyboard.push(kBackspace);
    } else if (c == '\t') {
      keyboard.push(kTab);
    } else if (c < 0x80) {
      keyboard.push(pc::keyWordForChar(c));
    } else {
      // A UTF-8 character: the code page 437 byte when there is one.
      std::size_t len = (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 1;
      if (pending_.size() < len) return;
      char32_t cp = len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
      for (std::size_t k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(pending_[k]) & 0x3F);
      for (int b = 0x80; b < 0x100; ++b) {
        if (pc::cp437ToUnicode(static_cast<std::uint8_t>(b)) == cp) {
          keyboard.push(static_cast<pc::KeyWord>(b));
          break;
        }
      }
      pending_.erase(0, len);
      continue;
    }
    pending_.erase(0, 1);
  }
}

void TtyHost::waitForKey(pc::Keyboard& keyboard) {
  while (keyboard.bufferEmpty()) pump(keyboard, pending_.empty() ? 200 : 20);
}

void TtyHost::idle(pc::Keyboard& keyboard) { pump(keyboard, 5); }

void TtyHost::pause(int milliseconds) {
  render();
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

}  // namespace frontend
