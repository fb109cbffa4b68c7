// The libFuzzer entry of one target; ZOREK5_FUZZ_FUNCTION names it, or
// ZOREK5_FUZZ_EXCHANGE_KEY the key of an exchange format.
#include "fuzz/fuzz_targets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
#ifdef ZOREK5_FUZZ_EXCHANGE_KEY
  return fuzz::ExchangeImport(ZOREK5_FUZZ_EXCHANGE_KEY, data, size);
#else
  return fuzz::ZOREK5_FUZZ_FUNCTION(data, size);
#endif
}
