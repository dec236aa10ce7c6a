#include "frontend/headless/headless_host.h"

#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include "frontend/headless/key_script.h"
#include "frontend/png.h"
#include "frontend/screen_text.h"
#include "pc/cp437.h"

namespace frontend {

HeadlessHost::HeadlessHost(pc::Machine& machine, std::istream& keys, const HeadlessOutputs& outputs)
    : machine_(machine), keys_(keys), outputs_(outputs) {
  if (!outputs_.transcript.empty()) {
    transcript_.open(outputs_.transcript, std::ios::binary | std::ios::trunc);
    if (!transcript_) throw std::runtime_error("cannot write " + outputs_.transcript);
  }
  if (!outputs_.screens.empty()) {
    screens_.open(outputs_.screens, std::ios::binary | std::ios::trunc);
    if (!screens_) throw std::runtime_error("cannot write " + outputs_.screens);
  }
  if (!outputs_.pngDir.empty()) std::filesystem::create_directories(outputs_.pngDir);
  machine_.display.setTap(this);
}

HeadlessHost::~HeadlessHost() {
  machine_.display.setTap(nullptr);
  finish();
}

void HeadlessHost::dumpScreen() {
  ++screenNumber_;
  const auto& display = machine_.display;
  if (screens_) {
    screens_ << "=== screen " << screenNumber_ << " mode " << display.mode() << " ===\n";
    for (const auto& l : screenLines(display)) screens_ << l << '\n';
    screens_.flush();
  }
  if (!outputs_.pngDir.empty() && display.graphics()) {
    char name[32];
    std::snprintf(name, sizeof name, "%04d.png", screenNumber_);
    const auto path = std::filesystem::path(outputs_.pngDir) / name;
    if (!writePng(path.string(), display.graphicsScreen()))
      throw std::runtime_error("cannot write " + path.string());
  }
}

void HeadlessHost::typeNextLine(pc::Keyboard& keyboard) {
  bool dumped = false;
  std::string raw;
  for (;;) {
    if (!std::getline(keys_, raw)) throw pc::InputEnded(pc::InputEnded::Reason::ScriptEnd);
    ++lineNumber_;
    std::string error;
    auto line = parseScriptLine(raw, error);
    if (!line) throw std::runtime_error("key script line " + std::to_string(lineNumber_) + ": " + error);
    if (line->typesNothing) continue;
    if (!dumped) {
      dumpScreen();
      dumped = true;
    }
    for (auto k : line->keys) keyboard.push(k);
    if (!line->keys.empty()) return;
  }
}

void HeadlessHost::waitForKey(pc::Keyboard& keyboard) { typeNextLine(keyboard); }

// A poll is a read that does not wait: with nothing buffered the next line of
// the script is what the user types next.
void HeadlessHost::idle(pc::Keyboard& keyboard) { typeNextLine(keyboard); }

void HeadlessHost::transcriptBreak() {
  if (!transcript_) return;
  transcript_ << line_ << '\n';
  line_.clear();
  lastCharBytes_ = 0;
}

void HeadlessHost::onWrite(int row, int col, std::uint8_t ch) {
  if (!transcript_) return;
  const std::string text = pc::cp437ToUtf8(ch == 0 ? std::uint8_t{' '} : ch);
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
  expectRow_ = col + 1 >= 80 ? row + 1 : row;
  expectCol_ = col + 1 >= 80 ? 0 : col + 1;
}

void HeadlessHost::onNewline() {
  if (!transcript_) return;
  transcriptBreak();
  wroteAny_ = false;
  lastRow_ = lastCol_ = -1;
  expectRow_ = machine_.display.cursorRow();
  expectCol_ = machine_.display.cursorCol();
}

void HeadlessHost::onClear() {
  if (!transcript_) return;
  if (!line_.empty()) transcriptBreak();
  transcript_ << "\f\n";
  wroteAny_ = false;
  lastRow_ = lastCol_ = -1;
  expectRow_ = expectCol_ = 0;
}

void HeadlessHost::finish() {
  if (transcript_) {
    if (!line_.empty()) transcriptBreak();
    transcript_.flush();
  }
  if (screens_) screens_.flush();
}

}  // namespace frontend
