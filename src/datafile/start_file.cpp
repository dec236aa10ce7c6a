#include "datafile/start_file.h"

#include <filesystem>
#include <optional>
#include <string_view>

#include "datafile/cut_short.h"
#include "datafile/failure_words.h"
#include "formats/dat_files.h"
#include "formats/recognise.h"
#include "formats/touchstone.h"
#include "formats/touchstone_take.h"
#include "pc/disk.h"

namespace datafile {

using formats::DataFileKind;
using formats::evenlySpaced;
using formats::formName;
using formats::kMaxDataFileBytes;
using formats::readRecordDataInto;
using formats::readTextDataInto;
using formats::sweepTouchstone;
using formats::recogniseDataFile;
using formats::takeTouchstone;
using formats::TouchstoneOrigin;
using formats::TouchstoneSweepRead;

namespace {

namespace fs = std::filesystem;

// The file a path names: the path itself, else a file of its folder whose
// name differs only in the case of its letters, as the program's disk
// finds NPN.DAT for "npn.dat".
fs::path fileNamed(const std::string& path) {
  std::error_code ec;
  const fs::path given(path);
  if (fs::exists(fs::symlink_status(given, ec)) || !given.has_filename()) return given;
  const fs::path folder = given.has_parent_path() ? given.parent_path() : fs::path(".");
  return pc::regularFileAnyCase(folder, given.filename().string()).value_or(given);
}

std::string frequencies(int n) { return std::to_string(n) + (n == 1 ? " frequency" : " frequencies"); }

// What the summary of "ts" says of a file's dialect, for standard error.
std::vector<std::string> dialectNotes(const TouchstoneOrigin& o) {
  std::vector<std::string> notes;
  if (o.repeatedFrequencies > 0)
    notes.push_back(frequencies(o.repeatedFrequencies) + " given again, dropped: the first kept");
  if (o.repeatedNoiseFrequencies > 0)
    notes.push_back(frequencies(o.repeatedNoiseFrequencies) + " of its noise parameters given again, dropped: "
                    "the first kept");
  if (o.orderMissing) notes.emplace_back("no [Two-Port Data Order], and no matter: N12 equals N21 at every frequency");
  switch (o.commentImpedances) {
    case formats::CommentImpedances::None:
      break;
    case formats::CommentImpedances::Renormalised:
      notes.emplace_back("referred to the port impedances in its comments: renormalised to 50 ohms");
      break;
    case formats::CommentImpedances::TakenAsTheyStand:
      notes.emplace_back(
          "referred to the complex port impedances in its comments, NOT to 50 ohms: the program does not "
          "renormalise from complex impedances, and takes the data as it stands");
      break;
  }
  return notes;
}

// The file read, its refusal ending in `whenRefused`. The file the program
// starts with is mapped (`mapped`), read before anything is in memory
// (cut_short.h); the survey's files, read one after the other in a
// program that goes on, are copied in.
StartFile readWhole(const std::string& path, const std::string& whenRefused, bool mapped) {
  StartFile out;
  auto note = [&](const std::string& what) { out.notes.push_back(path + ": " + what); };
  std::error_code ec;
  const fs::path file = fileNamed(path);
  if (!fs::is_regular_file(file, ec)) {
    note(std::string(fs::exists(file, ec) ? "not a file" : "no such file") + whenRefused);
    return out;
  }
  // Read in one piece, as the program's disk reads a file, or mapped.
  std::optional<pc::FileBytes> whole;
  std::optional<pc::MappedFile> map;
  try {
    if (mapped) {
      map = pc::mapFileBytes(file, kMaxDataFileBytes);
    } else {
      whole = pc::readFileBytes(file, kMaxDataFileBytes);
    }
  } catch (const core::RuntimeFailure&) {
    note(std::string("cannot be read") + whenRefused);
    return out;
  }
  if (!whole && !map) {
    note(std::string("too large to be a data file") + whenRefused);
    return out;
  }
  std::optional<CutShortGuard> guard;
  if (map) guard.emplace(path);
  const std::string_view bytes = map ? map->view() : whole->view();
  const std::string name = file.filename().string();
  if (bytes.find_first_not_of(" \t\r\n\f\x1a") == std::string_view::npos) {
    note(std::string("the file is empty") + whenRefused);
    return out;
  }

  // The Touchstone reader's one pass tells the form and reads it.
  const TouchstoneSweepRead read = sweepTouchstone(bytes);
  const auto form = recogniseDataFile(bytes, name, read.sweep.has_value());
  // "a Touchstone file" as the start of a refusal: "Touchstone file: ...".
  const std::string formWord = std::string(formName(form.kind)).substr(2);
  std::string readAs = std::string("read as ") + formName(form.kind);
  DataSet data;
  std::vector<std::string> more;
  switch (form.kind) {
    case DataFileKind::Touchstone: {
      if (!read.sweep) {
        note(formWord + ": " + describe(read.error) + whenRefused);
        return out;
      }
      const auto& touchstone = *read.sweep;
      readAs += " (version " + touchstone.origin().versionText + ")";
      if (touchstone.size() > DataSet::kCapacity)
        more.push_back(std::to_string(touchstone.size()) + " frequencies, thinned evenly to " +
                       std::to_string(DataSet::kCapacity) + " (the first and the last kept)");
      for (auto& n : dialectNotes(touchstone.origin())) more.push_back(std::move(n));
      takeTouchstone(touchstone.points(evenlySpaced(touchstone.size(), DataSet::kCapacity)), touchstone.noise(), name,
                     data);
      break;
    }
    case DataFileKind::Text:
    case DataFileKind::Record: {
      const bool text = form.kind == DataFileKind::Text;
      // A file of neither shape: why, as the check of its shape says.
      if (!form.fits) {
        const auto fault = text ? formats::textDataFileFault(bytes) : formats::recordDataFileFault(bytes);
        note(formWord + ": " + describe(*fault) + whenRefused);
        return out;
      }
      try {
        if (text) {
          readTextDataInto(bytes, data);
        } else {
          readRecordDataInto(bytes, data);
        }
      } catch (const core::RuntimeFailure& f) {
        note(formWord + ": " + dataFileFailureWords(f.kind()) + whenRefused);
        return out;
      }
      data.fileName = name;
      break;
    }
  }
  if (!form.alsoFits.empty())
    readAs += std::string(form.chosenByName ? ", as its name says" : ", by its look") + ": its content reads as " +
              formName(form.alsoFits.front()) + " too";
  note(readAs);
  for (const auto& m : more) note(m);
  out.data = std::move(data);
  return out;
}

}  // namespace

StartFile readStartFile(const std::string& path) {
  // The browser's files are in its memory already: nothing to map.
#if defined(__EMSCRIPTEN__)
  constexpr bool kMapped = false;
#else
  constexpr bool kMapped = true;
#endif
  return readWhole(path, "; starting without a data set", kMapped);
}

StartFile readDataFile(const std::string& path) { return readWhole(path, "", false); }

}  // namespace datafile
