// The text data file reader ("gg"), fed any bytes as the file: see
// data_set_checks.h for what it must keep.
#include "data_set_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::DataSet before = fuzz::inMemory();
  fuzz::DataSet read = before;
  try {
    program::readTextDataInto(fuzz::bytesOf(data, size), read);
  } catch (const core::RuntimeFailure& failure) {
    fuzz::checkFailedRead(failure, before, read);
    return 0;
  }
  fuzz::checkReadKeepsTheRest(before, read);
  fuzz::checkSavedAndReadBack(read);
  return 0;
}
