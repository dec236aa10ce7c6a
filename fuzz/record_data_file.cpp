// The record data file reader ("g"), fed any bytes as the file: see
// data_set_checks.h for what it must keep. A data set read from a record
// file is saved as a text data file, the only form the program writes.
#include "data_set_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::checkReader(formats::readRecordDataInto, fuzz::bytesOf(data, size));
  return 0;
}
