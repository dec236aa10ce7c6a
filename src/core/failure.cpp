#include "core/failure.h"

namespace core {

const char* failureName(FailureKind kind) {
  switch (kind) {
    case FailureKind::DivisionByZero: return "Division by zero";
    case FailureKind::IllegalFunctionCall: return "Illegal function call";
    case FailureKind::Overflow: return "Overflow";
    case FailureKind::SubscriptOutOfRange: return "Subscript out of range";
    case FailureKind::FileNotFound: return "File not found";
    case FailureKind::DeviceFault: return "Device fault";
    case FailureKind::BadFileName: return "Bad file name";
    case FailureKind::InputPastEnd: return "Input past end of file";
    case FailureKind::DiskFull: return "Disk full";
    case FailureKind::PermissionDenied: return "Permission denied";
  }
  return "Unknown error";
}

RuntimeFailure::RuntimeFailure(FailureKind kind) : std::runtime_error(failureName(kind)), kind_(kind) {}

RuntimeFailure::RuntimeFailure(FailureKind kind, const std::string& detail, int systemError)
    : std::runtime_error(std::string(failureName(kind)) + ": " + detail), kind_(kind), systemError_(systemError) {}

}  // namespace core
