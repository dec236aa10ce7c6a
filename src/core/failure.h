// Run-time failures of the classic program.
//
// The DOS program had no error returns: a division by zero, a square root of a
// negative number or a printer that was off line raised a run-time error that
// went to one program-wide handler. We keep that model: checked arithmetic and
// the virtual PC throw RuntimeFailure at the exact failing operation, and the
// program catches it only where a called operation ends or in its driver loop.
#pragma once

#include <stdexcept>
#include <string>

namespace core {

enum class FailureKind {
  DivisionByZero,
  IllegalFunctionCall,
  Overflow,
  SubscriptOutOfRange,
  FileNotFound,
  DeviceFault,
  BadFileName,
  InputPastEnd,
  DiskFull,
  PermissionDenied,
};

// The classic error name, as the interpreter of the day reported it.
const char* failureName(FailureKind kind);

class RuntimeFailure : public std::runtime_error {
 public:
  explicit RuntimeFailure(FailureKind kind);
  // `systemError`: the errno the system gave, where a call of it failed.
  RuntimeFailure(FailureKind kind, const std::string& detail, int systemError = 0);
  FailureKind kind() const { return kind_; }
  // The system's own reason (an errno value), 0 where it gave none; the
  // classic name above is what the classic program reported of it.
  int systemError() const { return systemError_; }

 private:
  FailureKind kind_;
  int systemError_ = 0;
};

}  // namespace core
