// The libFuzzer entry of one target; ZOREK5_FUZZ_FUNCTION names it.
#include "fuzz/fuzz_targets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzz::ZOREK5_FUZZ_FUNCTION(data, size);
}
