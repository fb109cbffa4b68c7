#pragma once
// Work over many strokes split into parts, one thread each (the first part
// on the calling thread); a small amount stays on the calling thread.  The
// callers arrange that every pass gives the same result whatever the number
// of parts.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <thread>
#include <vector>

#include "interfaces/win/largemem.h"
#include "interfaces/win/process.h"

namespace storeparts {

constexpr size_t kPartMin = 32768;  // items per part at least

// Parts for n items: one per core this process may use (at most 8).
inline size_t PartsFor(size_t n) {
  static const size_t cores = size_t(std::clamp(UsableCores(), 1, 8));
  return std::clamp<size_t>(n / kPartMin, 1, cores);
}

// work(part, from, to) for the parts of [0, n); an exception of any part is
// thrown again here once all have ended.
template <class Work>
void InParts(size_t n, size_t parts, Work&& work) {
  if (parts <= 1) {
    work(size_t(0), size_t(0), n);
    return;
  }
  std::vector<std::exception_ptr> errors(parts);
  auto run = [&](size_t k) {
    try {
      work(k, n * k / parts, n * (k + 1) / parts);
    } catch (...) {
      errors[k] = std::current_exception();
    }
  };
  std::vector<std::thread> pool;
  pool.reserve(parts - 1);
  for (size_t k = 1; k < parts; ++k) pool.emplace_back(run, k);
  run(0);
  for (std::thread& t : pool) t.join();
  for (const std::exception_ptr& e : errors)
    if (e) std::rethrow_exception(e);
}

using largemem::AdviseLarge;
using largemem::ReserveLarge;

}  // namespace storeparts
