// What a failure means to the user where a data file is read or written,
// in the words each report has always used. The Touchstone dialogues report
// what the disk did to a file they name ("BFP640.s2p: there is no such
// file."); the command line's start file reports why a .DAT file read whole
// was refused ("text data file: its count is above 400 points"). A kind a
// report has no words for gets that report's general words.
#pragma once

#include <cctype>
#include <cstring>
#include <string>
#include <string_view>

#include "core/failure.h"

namespace datafile {

struct FailureWords {
  core::FailureKind kind;
  std::string_view disk;      // a file operation of the disk failed so
  std::string_view dataFile;  // a classic reader stopped so in a data file
};

inline constexpr FailureWords kFailureWords[] = {
    {core::FailureKind::FileNotFound, "there is no such file", {}},
    {core::FailureKind::BadFileName, "it leads outside this folder, or is no file name here", {}},
    {core::FailureKind::DiskFull, "the disk is full", {}},
    {core::FailureKind::PermissionDenied, "permission denied", {}},
    {core::FailureKind::SubscriptOutOfRange, {}, "its count is above 400 points"},
    {core::FailureKind::InputPastEnd, {}, "it ends before its last point"},
    {core::FailureKind::Overflow, {}, "a number is beyond single precision"},
};

// The words of one report for a failure, or `general` where it has none.
inline std::string failureWords(core::FailureKind kind, std::string_view FailureWords::*report,
                                std::string_view general) {
  for (const FailureWords& w : kFailureWords)
    if (w.kind == kind && !(w.*report).empty()) return std::string(w.*report);
  return std::string(general);
}

// A failure of the disk: what could not be done to the named file.
inline std::string diskFailureWords(core::FailureKind kind) {
  return failureWords(kind, &FailureWords::disk, "the disk could not read or write it");
}

// The same for a failure as thrown: the reason the system gave, where it
// gave one ("file name too long", "read-only file system"), rather than the
// classic kind it was reported as.
inline std::string diskFailureWords(const core::RuntimeFailure& failure) {
  if (failure.systemError() == 0) return diskFailureWords(failure.kind());
  std::string words = std::strerror(failure.systemError());
  if (!words.empty()) words[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(words[0])));
  return words;
}

// A data file read whole that a classic reader stopped in: why it was
// refused; the interpreter's own name of the failure where no words fit.
inline std::string dataFileFailureWords(core::FailureKind kind) {
  return failureWords(kind, &FailureWords::dataFile, core::failureName(kind));
}

}  // namespace datafile
