#include "frontend/tty/tty_host.h"

#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "frontend/picture.h"
#include "frontend/screen_text.h"
#include "frontend/screenshot.h"
#include "frontend/tty/chafa_picture.h"

namespace frontend {

namespace {

termios gSaved;
bool gSavedValid = false;
volatile std::sig_atomic_t gResized = 1;

// The terminal's own screen and title are kept (its title on the
// terminal's title stack, where it has one) and given back at the end.
constexpr const char kEnterScreen[] = "\x1b[22;0t\x1b[?1049h\x1b[?25l\x1b[H\x1b[2J";
constexpr const char kLeaveScreen[] = "\x1b[0m\x1b[?25h\x1b[?1049l\x1b[23;0t";
// The title as it was before the program changed it, kept again.
constexpr const char kTitleBack[] = "\x1b[23;0t\x1b[22;0t";

// How long a poll that found no key lets pass. The wait ends the moment a
// key comes, so its length costs no responsiveness; each round of the
// polling loop costs the program's own work (the load readout) and a look
// at the terminal, so rounds are kept few.
constexpr int kIdleWaitMs = 50;
// How long the rest of an escape sequence may take to arrive before what
// came is taken as it is (a lone Esc is the Esc key).
constexpr auto kSequenceWait = std::chrono::milliseconds(50);
// How long the terminal may take to say what it can show.
constexpr auto kAnswerWait = std::chrono::milliseconds(500);

// What the terminal is asked at start: whether it takes kitty pictures (it
// answers only if it does), the pixels of its character cell, and its device
// attributes, which every terminal answers and which list sixel support
// (attribute 4). The attributes come last, so their answer ends the wait.
constexpr const char kQuestions[] = "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\\x1b[16t\x1b[c";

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

bool envHas(const char* name, const char* word) {
  const char* v = std::getenv(name);
  return v && std::strstr(v, word);
}

}  // namespace

bool TtyHost::available() { return ::isatty(STDIN_FILENO) && ::isatty(STDOUT_FILENO); }

TtyHost::TtyHost(pc::Machine& machine) : machine_(machine), screen_({}, tty::chafaPictures()) {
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
  askTerminal();
}

TtyHost::~TtyHost() { shutdown(); }

void TtyHost::askTerminal() {
  tty::TerminalLook look;
  look.trueColour = envHas("COLORTERM", "truecolor") || envHas("COLORTERM", "24bit");
  const char* term = std::getenv("TERM");
  const std::string_view name = term ? term : "";
  if (name == "linux") {
    // The Linux console: no pictures, and a font with the half blocks but
    // no braille. It would print the kitty question as text.
    look.pictures = tty::PictureKind::Blocks;
  } else if (name.empty() || name == "dumb") {
    look.pictures = tty::PictureKind::Symbols;
  } else {
    writeAll(kQuestions);
    const auto until = std::chrono::steady_clock::now() + kAnswerWait;
    while (!answeredAttributes_ && std::chrono::steady_clock::now() < until) pump(machine_.keyboard, 20);
    // Sixel first where a terminal has both: chafa sends kitty pictures
    // uncompressed, some forty times the bytes.
    look.pictures = sixel_ ? tty::PictureKind::Sixel : kitty_ ? tty::PictureKind::Kitty : tty::PictureKind::Symbols;
  }
  screen_.setLook(look);
}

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

void TtyHost::readSize() {
  winsize ws{};
  if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) != 0) return;
  size_.rows = ws.ws_row;
  size_.cols = ws.ws_col;
  sizeHasPixels_ = ws.ws_col && ws.ws_row && ws.ws_xpixel && ws.ws_ypixel;
  size_.cellWidth = sizeHasPixels_ ? ws.ws_xpixel / ws.ws_col : answeredCellWidth_;
  size_.cellHeight = sizeHasPixels_ ? ws.ws_ypixel / ws.ws_row : answeredCellHeight_;
  screen_.resize(size_);
}

void TtyHost::render(bool force) {
  if (gResized) {
    gResized = 0;
    readSize();
    // A terminal that does not give its cell's pixels with its size may
    // have new ones (another font size): ask again.
    if (!sizeHasPixels_ && answeredCellWidth_ > 0) writeAll("\x1b[16t");
    force = true;
  }
  const auto& d = machine_.display;
  if (!force && d.generation() == drawnGeneration_) return;
  drawnGeneration_ = d.generation();
  writeAll(screen_.update(d));
}

void TtyHost::pump(pc::Keyboard& keyboard, int timeoutMs) {
  render();
  pollfd pfd{STDIN_FILENO, POLLIN, 0};
  const int n = ::poll(&pfd, 1, timeoutMs);
  if (n > 0 && (pfd.revents & POLLIN)) {
    char buf[4096];
    const ssize_t got = ::read(STDIN_FILENO, buf, sizeof buf);
    if (got > 0) {
      if (!input_.waiting()) pendingSince_ = std::chrono::steady_clock::now();
      input_.feed(std::string_view(buf, static_cast<std::size_t>(got)));
    } else if (got == 0) {
      throw pc::InputEnded(pc::InputEnded::Reason::Closed);
    }
  } else if (n > 0 && (pfd.revents & (POLLHUP | POLLERR))) {
    throw pc::InputEnded(pc::InputEnded::Reason::Closed);
  }
  parseInput(keyboard);
}

void TtyHost::takeAnswer(const std::string& seq) {
  if (seq.size() > 3 && seq[2] == '?' && seq.back() == 'c') {
    // Device attributes: ESC [ ? 62 ; 4 ; 22 c
    answeredAttributes_ = true;
    std::size_t i = 3;
    while (i < seq.size()) {
      const std::size_t end = seq.find_first_of(";c", i);
      if (seq.compare(i, end - i, "4") == 0) sixel_ = true;
      i = end + 1;
    }
  } else if (seq.size() > 4 && seq.compare(0, 4, "\x1b[6;") == 0 && seq.back() == 't') {
    // The cell's pixels: ESC [ 6 ; height ; width t
    int h = 0, w = 0;
    if (std::sscanf(seq.c_str() + 4, "%d;%dt", &h, &w) == 2 && h > 0 && w > 0) {
      answeredCellWidth_ = w;
      answeredCellHeight_ = h;
      readSize();
      drawnGeneration_ = 0;
    }
  } else if (seq.compare(0, 3, "\x1b_G") == 0 && seq.find(";OK") != std::string::npos) {
    kitty_ = true;
  }
}

void TtyHost::parseInput(pc::Keyboard& keyboard) {
  const bool overdue = std::chrono::steady_clock::now() - pendingSince_ >= kSequenceWait;
  for (const auto& input : input_.decode(overdue)) {
    if (input.kind == tty::TerminalInput::Kind::Answer) {
      takeAnswer(input.answer);
    } else if (input.key == pc::key::kF9) {
      saveScreen();
    } else {
      if (titleTellsOfScreenshot_) {
        writeAll(kTitleBack);
        titleTellsOfScreenshot_ = false;
      }
      keyboard.push(input.key);
    }
  }
}

void TtyHost::saveScreen() {
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started_);
  const pc::Display& d = machine_.display;
  const Screenshot shot = saveScreenshot(renderPicture(d, phaseToShow(blinkingIn(d), ms.count())), machine_.disk.root());
  const std::string said = shot.name.empty() ? "designer: no screenshot: " + shot.error : "designer: saved " + shot.name;
  // The title says it, for a terminal that shows its title; the bell, for
  // one that does not. Control characters of a file name stay out of it.
  std::string title;
  for (char c : said) title += static_cast<unsigned char>(c) < 0x20 || c == 0x7F ? '?' : c;
  writeAll("\x1b]2;" + title + "\x1b\\\a");
  titleTellsOfScreenshot_ = true;
}

void TtyHost::waitForKey(pc::Keyboard& keyboard) {
  // A resize interrupts the wait at once; the limit only covers a resize
  // that comes between looking and waiting.
  while (keyboard.bufferEmpty()) pump(keyboard, input_.waiting() ? 20 : 500);
}

void TtyHost::idle(pc::Keyboard& keyboard) { pump(keyboard, kIdleWaitMs); }

void TtyHost::pause(int milliseconds) {
  render();
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

}  // namespace frontend
