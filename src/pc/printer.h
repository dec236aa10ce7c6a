// The printer port.
//
// The program sends lines ending in carriage return and line feed, and form
// feeds. Where they go is the host's to say (a PrinterSink): a file, to which
// they are appended (PrinterFile, printer.txt in the current directory unless
// told otherwise), or a print command's standard input (the frontend's
// print_command.h). A printer that cannot be opened or written is a "Device
// fault", as an off-line printer was.
//
// Each printout is one print job: the job is started by its first line and
// finished when the printout ends, so that a print command such as `lpr`
// prints it then and not when the program ends. A job that then fails (a
// command with a status other than 0) is a "Device fault" too: what it was
// given may not have been printed, and nothing printed may vanish without a
// word.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace pc {

// One printout on its way to the printer. Destroyed unfinished, it is
// abandoned: closed without asking how it went.
class PrintJob {
 public:
  virtual ~PrintJob() = default;
  // False when not all of the bytes went.
  virtual bool write(std::string_view bytes) = 0;
  // Ends the job; false when that failed.
  virtual bool finish() = 0;
};

// Where printouts go: the host's.
class PrinterSink {
 public:
  virtual ~PrinterSink() = default;
  // A new print job; nullptr when the printer cannot be opened.
  virtual std::unique_ptr<PrintJob> startJob() const = 0;
  // The printer as a fault names it: its file, or "|command".
  virtual const std::string& name() const = 0;
};

// A printer that appends every printout to a file: plain file I/O, which
// every platform's C library has.
class PrinterFile final : public PrinterSink {
 public:
  explicit PrinterFile(std::string file) : file_(std::move(file)) {}
  std::unique_ptr<PrintJob> startJob() const override;
  const std::string& name() const override { return file_; }

 private:
  std::string file_;
};

class Printer {
 public:
  // Without a sink no printer is attached: every printout is a fault.
  explicit Printer(std::shared_ptr<const PrinterSink> sink) : sink_(std::move(sink)) {}
  Printer(const Printer&) = delete;
  Printer& operator=(const Printer&) = delete;

  // Throws RuntimeFailure "Device fault".
  void write(std::string_view bytes);
  // Ends the print job. Throws RuntimeFailure "Device fault" when that
  // fails; nothing when no job is open.
  void endJob();
  // Ends the job without asking how it went.
  void close() { job_.reset(); }

 private:
  [[noreturn]] void fault() const;
  std::shared_ptr<const PrinterSink> sink_;
  std::unique_ptr<PrintJob> job_;
};

}  // namespace pc
