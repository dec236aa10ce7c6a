// The text data file reader ("gg"), fed any bytes as the file: see
// data_set_checks.h for what it must keep.
#include "data_set_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::checkReader(formats::readTextDataInto, fuzz::bytesOf(data, size));
  return 0;
}
