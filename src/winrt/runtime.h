// The resident window runtime: shows the windows of a screen library, lets
// the user choose from its menus and hands the chosen item back as typed keys.
//
// It sits on the virtual PC like a resident program loaded before the
// application. As a BIOS video hook it takes window commands out of the
// program's write-character calls ("~W=RFMAINW,HELP,NOESC/") and carries each
// one out inside the call that delivers its "/". As a BIOS keyboard hook it
// answers the program's keyboard reads while one of its windows waits: it
// operates the menu with the keys the user presses, and afterwards returns
// the chosen item's keystrokes as if they had been typed.
//
// The commands the program sends are E (recognition on), C (close), L (load
// a library), W (show a window) and D (close all, recognition off). The other
// letters of the classic command set (R, M, K, P, U, S, G) are recognised, so
// their text never reaches the screen, but change nothing here.
//
// Where the library is read from: the name as written in the command, on the
// machine's disk (the current directory, letters in any case); when it is not
// there, in each folder of RuntimeConfig::libraryDirs in turn (by default the
// folder of the running executable, then the installed data folder, so that a
// build tree finds the library it built). See winrt/library_file.h.
//
// The runtime is cut by job: this file takes the program's video calls and
// keyboard reads and carries out the commands; scanner.* picks the commands
// out of the program's output, library_file.* finds and reads libraries,
// options.* applies a W command's options, window_stack.* keeps the windows
// in memory and on the screen and the one that waits, waiting_keys.* decides
// what a key does to it, paint.* draws windows and message_frame.* the
// runtime's messages.
#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pc/machine.h"
#include "winrt/library.h"
#include "winrt/library_file.h"
#include "winrt/scanner.h"
#include "winrt/window_stack.h"

namespace winrt {

struct RuntimeConfig {
  // Library memory in KB, 1 to 43 as the classic runtime allowed.
  int libraryKb = 15;
  std::vector<std::filesystem::path> libraryDirs = defaultLibraryDirs();
};

class Runtime final : public pc::VideoHook, public pc::KeyboardHook {
 public:
  explicit Runtime(pc::Machine& machine, RuntimeConfig config = {});
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  // Hooks the machine's BIOS video and keyboard services. The runtime must
  // outlive every later use of the machine.
  void install();

  void onVideoCall(pc::VideoCall& call, pc::BiosVideo& bios) override;
  pc::KeyWord onRead(pc::Keyboard& kb) override;
  std::optional<pc::KeyWord> onPeek(pc::Keyboard& kb) override;

  // What a test or a frontend may look at.
  bool recognition() const { return scanner_.recognition(); }
  std::size_t windowCount() const { return windows_.windows().size(); }
  std::size_t openWindows() const { return windows_.openCount(); }
  const WindowRecord* findWindow(std::string_view name) const;
  bool waiting() const { return windows_.waiting(); }
  // The line record under the bar of the waiting menu.
  std::optional<std::size_t> barLine() const { return windows_.barLine(); }
  std::size_t queuedKeys() const { return queue_.size(); }
  // Every message the runtime has shown, in order (message and detail).
  const std::vector<std::string>& messages() const { return messages_; }

 private:
  void execute(const Command& command);
  void enable(const std::string& arg, const Command& command);
  void close(const std::string& arg, const Command& command);
  void disable(const std::string& arg, const Command& command);
  void load(const std::string& arg);
  void show(const std::string& arg, const Command& command);
  // A key pressed while a window waits: what it does to the window, and the
  // keys that hands back to the program.
  void take(pc::KeyWord key);

  // The message in its frame until a key is pressed.
  void showMessage(std::string_view text, std::string_view detail);

  pc::Machine& machine_;
  RuntimeConfig config_;
  CommandScanner scanner_;
  WindowStack windows_;
  std::size_t libraryBytes_ = 0;  // library memory in use
  std::deque<pc::KeyWord> queue_;  // keys handed back to the program, not yet read
  std::vector<std::string> messages_;
};

}  // namespace winrt
