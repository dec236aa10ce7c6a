#include "pc/printer.h"

#include <cstdio>
#include <utility>

#include "core/failure.h"

namespace pc {

namespace {

class FileJob final : public PrintJob {
 public:
  explicit FileJob(std::FILE* file) : file_(file) {}
  ~FileJob() override {
    if (file_) std::fclose(file_);
  }
  FileJob(const FileJob&) = delete;
  FileJob& operator=(const FileJob&) = delete;

  bool write(std::string_view bytes) override {
    return std::fwrite(bytes.data(), 1, bytes.size(), file_) == bytes.size() && std::fflush(file_) == 0;
  }
  bool finish() override { return std::fclose(std::exchange(file_, nullptr)) == 0; }

 private:
  std::FILE* file_;
};

}  // namespace

std::unique_ptr<PrintJob> PrinterFile::startJob() const {
  std::FILE* file = std::fopen(file_.c_str(), "ab");
  if (!file) return nullptr;
  return std::make_unique<FileJob>(file);
}

void Printer::fault() const {
  throw core::RuntimeFailure(core::FailureKind::DeviceFault, "printer " + (sink_ ? sink_->name() : "none"));
}

void Printer::write(std::string_view bytes) {
  if (!job_) {
    if (sink_) job_ = sink_->startJob();
    if (!job_) fault();
  }
  if (!job_->write(bytes)) {
    close();
    fault();
  }
}

void Printer::endJob() {
  if (!job_) return;
  const std::unique_ptr<PrintJob> job = std::move(job_);
  if (!job->finish()) fault();
}

}  // namespace pc
