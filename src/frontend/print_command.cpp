#include "frontend/print_command.h"

#include <csignal>
#include <cstdio>
#include <utility>

namespace frontend {

namespace {

class CommandJob final : public pc::PrintJob {
 public:
  explicit CommandJob(std::FILE* pipe) : pipe_(pipe) {}
  ~CommandJob() override {
    if (pipe_) ::pclose(pipe_);
  }
  CommandJob(const CommandJob&) = delete;
  CommandJob& operator=(const CommandJob&) = delete;

  bool write(std::string_view bytes) override {
    return std::fwrite(bytes.data(), 1, bytes.size(), pipe_) == bytes.size() && std::fflush(pipe_) == 0;
  }
  // pclose gives the command's wait status: 0 only for a clean exit 0.
  bool finish() override { return ::pclose(std::exchange(pipe_, nullptr)) == 0; }

 private:
  std::FILE* pipe_;
};

class PrintCommand final : public pc::PrinterSink {
 public:
  explicit PrintCommand(std::string target) : target_(std::move(target)) {}

  std::unique_ptr<pc::PrintJob> startJob() const override {
    // The user's own print command, named on the command line: running it
    // is the point. A command that goes away must fail the write, not kill
    // us.
    std::signal(SIGPIPE, SIG_IGN);
    std::FILE* pipe = ::popen(target_.c_str() + 1, "w");
    if (!pipe) return nullptr;
    return std::make_unique<CommandJob>(pipe);
  }
  const std::string& name() const override { return target_; }

 private:
  std::string target_;  // "|command"
};

}  // namespace

std::shared_ptr<const pc::PrinterSink> printerSink(const std::string& target) {
  if (!target.empty() && target[0] == '|') return std::make_shared<PrintCommand>(target);
  return std::make_shared<pc::PrinterFile>(target);
}

}  // namespace frontend
