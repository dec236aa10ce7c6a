/*
 * Runs the machine from a key script with no screen. Each time the program waits for or polls a
 * key, the host dumps the screen (as text into the screens file, and as a numbered PNG in a
 * graphics mode) and types the next script line that has keys. As the display's tap it rebuilds a
 * text transcript from the characters written, breaking a line wherever writing jumps to an
 * unexpected cell. Stream failures keep their first errno per file and are thrown as OutputFailed
 * by checkOutputs, dumpScreen and finish.
 */
#include "frontend/headless/headless_host.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include "frontend/headless/key_script.h"
#include "frontend/png.h"
#include "frontend/screen_text.h"
#include "pc/cp437.h"
#include "pc/screen_size.h"

namespace frontend {

namespace {

// The errno default is taken at the call. A zero reason adds no text.
std::string cannotWrite(const std::string& what, int why = errno) {
  return "cannot write " + what + (why ? std::string(": ") + std::strerror(why) : std::string());
}

}  // namespace

// Keeps only the first failure of each stream. A failed stream with errno 0 is set to EIO so that
// the failure is not read as none.
void HeadlessHost::noteFailures() {
  // errno still tells why the write that failed just now failed.
  if (writing(transcript_) && !*transcript_ && !transcriptErrno_) transcriptErrno_ = errno ? errno : EIO;
  if (writing(screens_) && !*screens_ && !screensErrno_) screensErrno_ = errno ? errno : EIO;
}

// Reads the descriptor in 4096-byte chunks and gives each line without its newline. A last line
// with no newline is given once at the end, EINTR is retried, and a read error ends the input like
// end of file.
bool KeyFileLines::operator()(std::string& line) {
  for (;;) {
    const auto newline = buffer_.find('\n', taken_);
    if (newline != std::string::npos || (ended_ && taken_ < buffer_.size())) {
      const auto end = newline != std::string::npos ? newline : buffer_.size();
      line.assign(buffer_, taken_, end - taken_);
      taken_ = newline != std::string::npos ? end + 1 : end;
      return true;
    }
    if (ended_) return false;
    // Dropping the bytes already taken keeps the buffer to the unfinished line before more is
    // read.
    buffer_.erase(0, taken_);
    taken_ = 0;
    char chunk[4096];
    const ssize_t n = ::read(fd_, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ended_ = true;
    } else {
      buffer_.append(chunk, static_cast<std::size_t>(n));
    }
  }
}

HeadlessHost::HeadlessHost(pc::Machine& machine, std::istream& keys, const HeadlessOutputs& outputs)
    : HeadlessHost(machine, [&keys](std::string& line) { return static_cast<bool>(std::getline(keys, line)); },
                   outputs) {}

HeadlessHost::HeadlessHost(pc::Machine& machine, KeyLines keys, const HeadlessOutputs& outputs)
    : machine_(machine), keys_(std::move(keys)), outputs_(outputs) {
  // Cleared so that a failed open below reports its own errno and not an earlier one.
  errno = 0;
  if (!outputs_.transcript.empty()) {
    transcript_.emplace(outputs_.transcript, std::ios::binary | std::ios::trunc);
    if (!*transcript_) throw OutputFailed(cannotWrite(outputs_.transcript));
  }
  if (!outputs_.screens.empty()) {
    screens_.emplace(outputs_.screens, std::ios::binary | std::ios::trunc);
    if (!*screens_) throw OutputFailed(cannotWrite(outputs_.screens));
  }
  if (!outputs_.pngDir.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(outputs_.pngDir, ec);
    // Also fails when the path exists but is not a folder.
    if (ec || !std::filesystem::is_directory(outputs_.pngDir))
      throw OutputFailed("cannot write pictures into " + outputs_.pngDir + (ec ? ": " + ec.message() : ": not a folder"));
  }
  // The display tells what the program writes only for the transcript.
  if (writing(transcript_)) machine_.display.setTap(this);
}

HeadlessHost::~HeadlessHost() {
  // The tap was set only while writing a transcript. Clearing it here stops the display from
  // calling into a destroyed host.
  machine_.display.setTap(nullptr);
  // What could be written was; a failure was reported by finish().
  if (writing(transcript_) && !line_.empty()) *transcript_ << line_ << '\n';
}

void HeadlessHost::dumpScreen() {
  // The number rises on every dump, with or without outputs, so the PNG names (0001.png …) match
  // the screen numbers in the text file.
  ++screenNumber_;
  const auto& display = machine_.display;
  if (writing(screens_)) {
    errno = 0;
    *screens_ << "=== screen " << screenNumber_ << " mode " << display.mode() << " ===\n";
    for (const auto& l : screenLines(display)) *screens_ << l << '\n';
    screens_->flush();
    noteFailures();
  }
  if (!outputs_.pngDir.empty() && display.graphics()) {
    char name[32];
    std::snprintf(name, sizeof name, "%04d.png", screenNumber_);
    const auto path = std::filesystem::path(outputs_.pngDir) / name;
    errno = 0;
    if (!writePng(path.string(), display.graphicsScreen())) throw OutputFailed(cannotWrite(path.string()));
  }
  checkOutputs();
}

void HeadlessHost::checkOutputs() {
  noteFailures();
  if (transcriptErrno_) throw OutputFailed(cannotWrite(outputs_.transcript, transcriptErrno_));
  if (screensErrno_) throw OutputFailed(cannotWrite(outputs_.screens, screensErrno_));
}

void HeadlessHost::typeNextLine(pc::Keyboard& keyboard) {
  // dumped keeps this to one dump per call, however many lines are skipped.
  bool dumped = false;
  std::string raw;
  for (;;) {
    if (!keys_(raw)) {
      // The script has run out where the program waits for a key: the
      // screen of this moment is what the keys led to.
      if (!dumped) dumpScreen();
      throw pc::InputEnded(pc::InputEnded::Reason::ScriptEnd);
    }
    ++lineNumber_;
    std::string error;
    auto line = parseScriptLine(raw, error);
    if (!line) throw std::runtime_error("key script line " + std::to_string(lineNumber_) + ": " + error);
    // Lines that type nothing are used up without ending the wait.
    if (line->typesNothing) continue;
    if (!dumped) {
      dumpScreen();
      dumped = true;
    }
    for (auto k : line->keys) keyboard.push(k);
    // A line with no keys reads on to the next line.
    if (!line->keys.empty()) return;
  }
}

void HeadlessHost::waitForKey(pc::Keyboard& keyboard) { typeNextLine(keyboard); }

// A poll is a read that does not wait: with nothing buffered the next line of
// the script is what the user types next.
void HeadlessHost::idle(pc::Keyboard& keyboard) { typeNextLine(keyboard); }

void HeadlessHost::transcriptBreak() {
  if (!writing(transcript_)) return;
  errno = 0;
  *transcript_ << line_ << '\n';
  noteFailures();
  line_.clear();
  lastCharBytes_ = 0;
}

void HeadlessHost::onWrite(int row, int col, std::uint8_t ch) {
  if (!writing(transcript_)) return;
  // A NUL is written to the transcript as a space.
  const std::string text = pc::cp437ToUtf8(ch == 0 ? std::uint8_t{' '} : ch);
  // The character replaced is the last one appended, removed by its UTF-8 length.
  if (row == lastRow_ && col == lastCol_ && lastCharBytes_ > 0) {
    // Written again in the same cell (the BIOS service does not move the
    // cursor): the transcript keeps what stays on the screen.
    line_.resize(line_.size() - lastCharBytes_);
  } else if ((row != expectRow_ || col != expectCol_) && wroteAny_) {
    transcriptBreak();
  }
  line_ += text;
  lastCharBytes_ = text.size();
  wroteAny_ = true;
  lastRow_ = row;
  lastCol_ = col;
  // At the last column (col + 1 == pc::kScreenCols), the next expected cell is column 0 of the
  // next row, so wrapped text stays one transcript line.
  expectRow_ = col + 1 >= pc::kScreenCols ? row + 1 : row;
  expectCol_ = col + 1 >= pc::kScreenCols ? 0 : col + 1;
}

void HeadlessHost::onNewline() {
  if (!writing(transcript_)) return;
  transcriptBreak();
  wroteAny_ = false;
  lastRow_ = lastCol_ = -1;
  // After a newline, the next write is expected where the cursor now stands.
  expectRow_ = machine_.display.cursorRow();
  expectCol_ = machine_.display.cursorCol();
}

void HeadlessHost::onClear() {
  if (!writing(transcript_)) return;
  if (!line_.empty()) transcriptBreak();
  errno = 0;
  *transcript_ << "\f\n";
  noteFailures();
  wroteAny_ = false;
  lastRow_ = lastCol_ = -1;
  expectRow_ = expectCol_ = 0;
}

void HeadlessHost::finish() {
  if (writing(transcript_)) {
    if (!line_.empty()) transcriptBreak();
    // Closing flushes: a write that fails shows now at the latest.
    errno = 0;
    transcript_->close();
    // A failure of the final flush shows only as the stream's fail state after close.
    if (transcript_->fail() && !transcriptErrno_) transcriptErrno_ = errno ? errno : EIO;
  }
  if (writing(screens_)) {
    errno = 0;
    screens_->close();
    if (screens_->fail() && !screensErrno_) screensErrno_ = errno ? errno : EIO;
  }
  if (transcriptErrno_) throw OutputFailed(cannotWrite(outputs_.transcript, transcriptErrno_));
  if (screensErrno_) throw OutputFailed(cannotWrite(outputs_.screens, screensErrno_));
}

}  // namespace frontend
