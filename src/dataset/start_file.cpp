#include "dataset/start_file.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "dataset/failure_words.h"
#include "formats/dat_files.h"
#include "formats/recognise.h"
#include "formats/touchstone.h"
#include "formats/touchstone_take.h"

namespace program {

using formats::DataFileKind;
using formats::evenlySpaced;
using formats::kMaxDataFileBytes;
using formats::readRecordDataInto;
using formats::readTextDataInto;
using formats::readTouchstone;
using formats::recogniseDataFile;
using formats::takeTouchstone;
using formats::TouchstoneRead;

namespace {

namespace fs = std::filesystem;

constexpr const char* kWithout = "; starting without a data set";

}  // namespace

StartFile readStartFile(const std::string& path) {
  StartFile out;
  auto note = [&](const std::string& what) { out.notes.push_back(path + ": " + what); };
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) {
    note(std::string(fs::exists(path, ec) ? "not a file" : "no such file") + kWithout);
    return out;
  }
  if (fs::file_size(path, ec) > kMaxDataFileBytes || ec) {
    note(std::string("too large to be a data file") + kWithout);
    return out;
  }
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  if (!in || in.bad()) {
    note(std::string("cannot be read") + kWithout);
    return out;
  }
  const std::string bytes = s.str();
  const std::string name = fs::path(path).filename().string();

  DataSet data;
  switch (recogniseDataFile(bytes)) {
    case DataFileKind::Touchstone: {
      const TouchstoneRead read = readTouchstone(bytes);
      if (!read.file) {
        note(describe(read.error) + kWithout);
        return out;
      }
      const auto& file = *read.file;
      if (file.points.size() > DataSet::kCapacity)
        note(std::to_string(file.points.size()) + " frequencies, thinned evenly to " +
             std::to_string(DataSet::kCapacity) + " (the first and the last kept)");
      takeTouchstone(file, evenlySpaced(file.points.size(), DataSet::kCapacity), file.noise, name, data);
      break;
    }
    case DataFileKind::Text:
    case DataFileKind::Record: {
      const bool text = recogniseDataFile(bytes) == DataFileKind::Text;
      try {
        if (text) {
          readTextDataInto(bytes, data);
        } else {
          readRecordDataInto(bytes, data);
        }
      } catch (const core::RuntimeFailure& f) {
        note(std::string(text ? "text data file: " : "record data file: ") + dataFileFailureWords(f.kind()) + kWithout);
        return out;
      }
      if (!data.loaded()) {
        note(std::string(text ? "text data file" : "record data file") + ": its count is 0, negative or not a number" +
             kWithout);
        return out;
      }
      data.fileName = name;
      break;
    }
  }
  out.data = std::move(data);
  return out;
}

}  // namespace program
