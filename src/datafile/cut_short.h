// The file the program starts with is read from its mapping (pc::MappedFile):
// while it is, a file cut short by another program raises SIGBUS where the
// reader comes to what is gone. Nothing is in memory yet to be lost, so the
// program ends, saying which file and why, rather than dying of the signal.
#pragma once

#include <csignal>
#include <string_view>

namespace datafile {

class CutShortGuard {
 public:
  // SIGBUS ends the program with "designer: PATH: cut short while it was
  // read; not started" on standard error and exit status 1, until the
  // guard goes; then what SIGBUS did before holds again.
  explicit CutShortGuard(std::string_view path);
  ~CutShortGuard();
  CutShortGuard(const CutShortGuard&) = delete;
  CutShortGuard& operator=(const CutShortGuard&) = delete;

 private:
  struct sigaction before_ {};
};

}  // namespace datafile
