#include "winrt/runtime.h"

#include <algorithm>
#include <variant>

#include "winrt/library_file.h"
#include "winrt/message_frame.h"
#include "winrt/options.h"
#include "winrt/waiting_keys.h"

namespace winrt {

namespace {

// The cursor is hidden while a window waits: the bar shows where the user is.
class CursorHidden {
 public:
  explicit CursorHidden(pc::Display& d) : display_(d), was_(d.cursorVisible()) { display_.setCursorVisible(false); }
  ~CursorHidden() { display_.setCursorVisible(was_); }
  CursorHidden(const CursorHidden&) = delete;
  CursorHidden& operator=(const CursorHidden&) = delete;

 private:
  pc::Display& display_;
  bool was_;
};

}  // namespace

Runtime::Runtime(pc::Machine& machine, RuntimeConfig config)
    : machine_(machine), config_(std::move(config)), windows_(machine.display) {
  config_.libraryKb = std::clamp(config_.libraryKb, 1, 43);
}

void Runtime::install() {
  machine_.video.install(this);
  machine_.keyboard.install(this);
}

const WindowRecord* Runtime::findWindow(std::string_view name) const {
  const auto i = windows_.indexOf(name);
  return i ? &windows_.windows()[*i] : nullptr;
}

// ------------------------------------------------------------ video calls

void Runtime::onVideoCall(pc::VideoCall& call, pc::BiosVideo& bios) {
  if (call.ah != 0x09 && call.ah != 0x0A) {
    bios.passOn(call, *this);
    return;
  }
  auto& display = machine_.display;
  const int row = display.cursorRow(), col = display.cursorCol();
  const std::uint8_t left = col > 0 ? display.charAt(row, col - 1) : 0;
  auto result = scanner_.feed(call, row, col, left);
  switch (result.outcome) {
    case CommandScanner::Outcome::PassOn:
      bios.passOn(call, *this);
      break;
    case CommandScanner::Outcome::Held:
      break;
    case CommandScanner::Outcome::Abandoned:
      // Each held character goes where it was meant to go, with its own
      // registers; then the cursor is back where the program left it.
      for (auto& held : result.release) {
        display.setCursor(held.row, held.col);
        bios.passOn(held.call, *this);
      }
      display.setCursor(row, col);
      break;
    case CommandScanner::Outcome::Complete:
      execute(result.command);
      break;
  }
}

void Runtime::execute(const Command& command) {
  const std::string arg = normaliseArgument(command.argument);
  switch (command.letter) {
    case 'E': enable(arg, command); break;
    case 'C': close(arg, command); break;
    case 'D': disable(arg, command); break;
    case 'L': load(arg); break;
    case 'W': show(arg, command); break;
    default: break;  // the runtime's other commands are not part of this one
  }
}

namespace {
std::string restOf(std::string_view text, const Command& command) {
  return std::string(text) + (command.slash ? "/" : "");
}
}  // namespace

void Runtime::enable(const std::string& arg, const Command& command) {
  const std::string_view what = std::string_view(arg).substr(0, 3);
  if (what.empty() || what == "ALL") {
    scanner_.setRecognition(true);
  } else if (what != "PRN" && what != "MOU" && what != "FUL") {
    // Printer, mouse and the further mode are features this runtime lacks.
    showMessage(message::kSyntax, restOf(arg, command));
  }
}

void Runtime::close(const std::string& arg, const Command& command) {
  const std::string_view what = std::string_view(arg).substr(0, 2);
  if (what == "AL") {
    windows_.closeAll();
  } else if (what == "LA") {
    if (windows_.openCount() > 0) windows_.closeTop();
  } else {
    showMessage(message::kSyntax, restOf(arg, command));
  }
}

void Runtime::disable(const std::string& arg, const Command& command) {
  const std::string_view what = std::string_view(arg).substr(0, 3);
  if (what == "ALL") {
    windows_.closeAll();
    scanner_.reset();
    queue_.clear();
    scanner_.setRecognition(false);
  } else if (what != "PRN" && what != "MOU" && what != "KEY" && what != "FUL") {
    showMessage(message::kSyntax, restOf(arg, command));
  }
}

// ---------------------------------------------------------------- loading

void Runtime::load(const std::string& arg) {
  windows_.closeAll();
  auto& windows = windows_.windows();
  if (arg.empty()) {
    windows.clear();
    libraryBytes_ = 0;
    return;
  }
  const auto comma = arg.find(',');
  const std::string name = libraryFileName(std::string_view(arg).substr(0, comma));
  const bool adding = comma != std::string::npos && comma + 1 < arg.size() && (arg[comma + 1] == 'A' || arg[comma + 1] == 'M');
  auto fail = [&](LoadFailure f) { showMessage(messageFor(f), f == LoadFailure::TooManyWindows ? "" : name); };

  const auto found = findLibrary(machine_.disk, config_.libraryDirs, name);
  if (const auto* failure = std::get_if<LoadFailure>(&found)) return fail(*failure);
  const FoundLibrary& file = std::get<FoundLibrary>(found);
  const std::size_t capacity = static_cast<std::size_t>(config_.libraryKb) * 1024;
  const std::size_t room = adding ? capacity - libraryBytes_ : capacity;
  if (file.size - kHeaderSize >= room) return fail(LoadFailure::BufferTooSmall);
  // The library in memory goes before the new one is read, as the classic
  // runtime read it into the same memory.
  if (!adding) {
    windows.clear();
    libraryBytes_ = 0;
  }

  auto decoded = readLibrary(file);
  if (const auto* failure = std::get_if<LoadFailure>(&decoded)) return fail(*failure);
  auto& library = std::get<DecodedFile>(decoded);
  if (windows.size() + library.windows.size() > kMaxWindows) return fail(LoadFailure::TooManyWindows);
  // Added records run on from the last record already loaded.
  for (auto& w : library.windows) windows.push_back(std::move(w));
  libraryBytes_ += library.dataLength;
}

// ---------------------------------------------------------------- showing

void Runtime::show(const std::string& arg, const Command& command) {
  const auto comma = arg.find(',');
  const auto index = windows_.indexOf(std::string_view(arg).substr(0, comma));
  if (!index) {
    showMessage(message::kNotInMemory, restOf(arg, command));
    return;
  }
  if (comma != std::string::npos) {
    const std::string_view options = std::string_view(arg).substr(comma + 1);
    const auto result = applyOptions(windows_.windows()[*index], options);
    if (result.error != OptionError::None)
      showMessage(result.error == OptionError::Syntax ? message::kSyntax : message::kOutOfRange,
                  restOf(options.substr(result.errorAt), command));
    if (result.setOnly) return;
  }
  windows_.show(*index);
}

// ---------------------------------------------------------------- keyboard

pc::KeyWord Runtime::onRead(pc::Keyboard& kb) {
  std::optional<CursorHidden> hidden;
  for (;;) {
    if (!queue_.empty()) {
      const pc::KeyWord k = queue_.front();
      queue_.pop_front();
      return k;
    }
    if (!waiting()) return kb.readFrom(*this);
    if (!hidden) hidden.emplace(machine_.display);
    take(kb.readFrom(*this));
  }
}

std::optional<pc::KeyWord> Runtime::onPeek(pc::Keyboard& kb) {
  for (;;) {
    if (!queue_.empty()) return queue_.front();
    if (!waiting()) return kb.peekFrom(*this);
    if (!kb.peekFrom(*this)) return std::nullopt;
    take(kb.readFrom(*this));
  }
}

void Runtime::take(pc::KeyWord key) {
  const auto keys = takeWaitingKey(windows_, key);
  queue_.insert(queue_.end(), keys.begin(), keys.end());
}

// ---------------------------------------------------------------- messages

void Runtime::showMessage(std::string_view text, std::string_view detail) {
  const SavedCells saved = drawMessageFrame(machine_.display, text, detail);
  messages_.push_back(std::string(text) + (detail.empty() ? "" : " " + std::string(detail)));
  (void)machine_.keyboard.readFrom(*this);
  restoreCells(machine_.display, saved);
}

}  // namespace winrt
