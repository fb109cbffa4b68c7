/*
 * Turns a false condition into a stderr line and an abort.
 */
#include <cstdio>
#include <cstdlib>

#include "fuzz/fuzz_targets.h"

void fuzz::Check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "fuzz: broken rule: %s\n", what);
  std::abort();
}
