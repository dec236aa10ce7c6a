// The printer port.
//
// The program sends lines ending in carriage return and line feed, and form
// feeds. We append the bytes to a file (printer.txt in the current directory
// unless told otherwise) or feed them to a command's standard input when the
// target is "|command". A printer that cannot be opened or written is a
// "Device fault", as an off-line printer was.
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
  void close();
  const std::string& target() const { return target_; }

 private:
  void open();
  std::string target_;
  std::FILE* file_ = nullptr;
  bool pipe_ = false;
};

}  // namespace pc
