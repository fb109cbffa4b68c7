#pragma once
// Memory for lists of a million items asked for in huge pages.
#include <sys/mman.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <system_error>
#include <thread>
#include <vector>

#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23
#endif

namespace largemem {

// The size of a huge page.
constexpr uintptr_t kHuge = uintptr_t(2) << 20;

// Huge pages asked for the memory [from, to) (the whole 2 MiB pages within
// it), before any of it is written: the items of a million strokes fill
// thousands of pages, and each new page costs a fault, which on some
// machines costs more than the work done on the page.  Nothing else changes.
inline void AdviseLarge(const void* from, const void* to) {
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

// The pages of [from, to) made present on a thread of its own, ahead of
// the thread that is about to write them: a huge page is zeroed whole, 2 MiB
// at a time, on the first write into it, which the writer then need not
// wait for.  Nothing else changes (what is written stays as it is).  Stop
// (or the end of the object) waits for the thread; do so before the memory
// goes.  A range of less than kLeast bytes is left to the writer.
class Prefault {
 public:
  static constexpr size_t kLeast = size_t(4) << 20;
  Prefault() = default;
  ~Prefault() { Stop(); }
  Prefault(const Prefault&) = delete;
  Prefault& operator=(const Prefault&) = delete;

  void Start(const void* from, const void* to) {
    Stop();
    const auto lo = reinterpret_cast<uintptr_t>(from) & ~(kHuge - 1);
    const auto hi = reinterpret_cast<uintptr_t>(to);
    if (hi <= lo || hi - lo < kLeast) return;
    m_stop.store(false, std::memory_order_relaxed);
    try {
      m_thread = std::thread([this, lo, hi] {
        for (uintptr_t p = lo; p < hi && !m_stop.load(std::memory_order_relaxed); p += kHuge)
          if (::madvise(reinterpret_cast<void*>(p), std::min<uintptr_t>(uintptr_t(kHuge), hi - p), MADV_POPULATE_WRITE) != 0)
            break;  // not on this system: the writer takes the pages as before
      });
    } catch (const std::system_error&) {
    }
  }
  void Stop() {
    m_stop.store(true, std::memory_order_relaxed);
    if (m_thread.joinable()) m_thread.join();
  }

 private:
  std::atomic<bool> m_stop{false};
  std::thread m_thread;
};

}  // namespace largemem
