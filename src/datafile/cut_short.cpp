#include "datafile/cut_short.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace datafile {

namespace {

// The message, made before the signal can come: a handler may only write
// what is ready and end the process.
char message[600];
std::size_t messageLength = 0;

void cutShort(int) {
  (void)!::write(STDERR_FILENO, message, messageLength);
  ::_exit(1);
}

void append(std::string_view text) {
  const std::size_t n = std::min(text.size(), sizeof message - messageLength);
  std::memcpy(message + messageLength, text.data(), n);
  messageLength += n;
}

}  // namespace

CutShortGuard::CutShortGuard(std::string_view path) {
  messageLength = 0;
  append("designer: ");
  append(path.substr(0, 500));
  append(": cut short while it was read; not started\n");
  struct sigaction on {};
  on.sa_handler = cutShort;
  sigemptyset(&on.sa_mask);
  ::sigaction(SIGBUS, &on, &before_);
}

CutShortGuard::~CutShortGuard() { ::sigaction(SIGBUS, &before_, nullptr); }

}  // namespace datafile
