#include "pc/printer.h"

#include <csignal>
#include <utility>

#include "core/failure.h"

namespace pc {

Printer::~Printer() { close(); }

void Printer::open() {
  if (file_) return;
  if (!target_.empty() && target_[0] == '|') {
    // The user's own print command, named on the command line: running it is
    // the point. A command that goes away must fail the write, not kill us.
    std::signal(SIGPIPE, SIG_IGN);
    file_ = ::popen(target_.c_str() + 1, "w");
    pipe_ = true;
  } else {
    file_ = std::fopen(target_.c_str(), "ab");
    pipe_ = false;
  }
  if (!file_) throw core::RuntimeFailure(core::FailureKind::DeviceFault, "printer " + target_);
}

void Printer::write(std::string_view bytes) {
  open();
  if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size() || std::fflush(file_) != 0) {
    close();
    throw core::RuntimeFailure(core::FailureKind::DeviceFault, "printer " + target_);
  }
}

void Printer::endJob() {
  if (!file_) return;
  std::FILE* job = std::exchange(file_, nullptr);
  // pclose gives the command's wait status: 0 only for a clean exit 0.
  const bool failed = pipe_ ? ::pclose(job) != 0 : std::fclose(job) != 0;
  if (failed) throw core::RuntimeFailure(core::FailureKind::DeviceFault, "printer " + target_);
}

void Printer::close() {
  if (!file_) return;
  if (pipe_) {
    ::pclose(file_);
  } else {
    std::fclose(file_);
  }
  file_ = nullptr;
}

}  // namespace pc
