#pragma once
// Work over many strokes split into parts, one thread each (the first part
// on the calling thread); a small amount stays on the calling thread.  The
// callers arrange that every pass gives the same result whatever the number
// of parts.
#include <sys/mman.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <thread>
#include <vector>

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

// Huge pages asked for the memory [from, to) (the whole 2 MiB pages within
// it), before any of it is written: the items of a million strokes fill
// thousands of pages, and each new page costs a fault, which on some
// machines costs more than the work done on the page.  Nothing else changes.
inline void AdviseLarge(const void* from, const void* to) {
  constexpr uintptr_t kHuge = uintptr_t(2) << 20;
  const auto a = reinterpret_cast<uintptr_t>(from), b = reinterpret_cast<uintptr_t>(to);
  const uintptr_t lo = (a + kHuge - 1) & ~(kHuge - 1), hi = b & ~(kHuge - 1);
  if (hi > lo) ::madvise(reinterpret_cast<void*>(lo), hi - lo, MADV_HUGEPAGE);
}
// Room for n items in v, its new memory asked for in huge pages
// (AdviseLarge); nothing changes but the capacity, which grows at least
// twofold (a list grown a stroke at a time is not copied each time).
template <class T>
void ReserveLarge(std::vector<T>& v, size_t n) {
  if (v.capacity() >= n) return;
  v.reserve(std::max(n, 2 * v.capacity()));
  AdviseLarge(v.data() + v.size(), v.data() + v.capacity());
}

}  // namespace storeparts
