#pragma once
// Memory for lists of a million items asked for in huge pages.
#include <sys/mman.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace largemem {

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

}  // namespace largemem
