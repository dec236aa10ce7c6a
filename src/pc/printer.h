// The printer port.
//
// The program sends lines ending in carriage return and line feed, and form
// feeds. We append the bytes to a file (printer.txt in the current directory
// unless told otherwise) or feed them to a command's standard input when the
// target is "|command". A printer that cannot be opened or written is a
// "Device fault", as an off-line printer was.
//
// Each printout is one print job: the command is started by its first line
// and given the end of its input when the printout ends, so that `lpr`
// prints it then and not when the program ends. A command that then fails
// (a status other than 0) is a "Device fault" too: what it was given may not
// have been printed, and nothing printed may vanish without a word.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace pc {

class Printer {
 public:
  explicit Printer(std::string target = "printer.txt") : target_(std::move(target)) {}
  ~Printer();
  Printer(const Printer&) = delete;
  Printer& operator=(const Printer&) = delete;

  // Throws RuntimeFailure "Device fault".
  void write(std::string_view bytes);
  // Ends the print job: the file is closed, the command waited for. Throws
  // RuntimeFailure "Device fault" when that fails; nothing when no job is open.
  void endJob();
  // Ends the job without asking how it went.
  void close();
  const std::string& target() const { return target_; }

 private:
  void open();
  std::string target_;
  std::FILE* file_ = nullptr;
  bool pipe_ = false;
};

}  // namespace pc
