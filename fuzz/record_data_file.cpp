// The record data file reader ("g"), fed any bytes as the file: see
// data_set_checks.h for what it must keep. A data set read from a record
// file is saved as a text data file, the only form the program writes.
#include "data_set_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::DataSet before = fuzz::inMemory();
  fuzz::DataSet read = before;
  try {
    program::readRecordDataInto(fuzz::bytesOf(data, size), read);
  } catch (const core::RuntimeFailure& failure) {
    fuzz::checkFailedRead(failure, before, read);
    return 0;
  }
  fuzz::checkReadKeepsTheRest(before, read);
  fuzz::checkSavedAndReadBack(read);
  return 0;
}
