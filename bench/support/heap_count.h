#pragma once
// The heap a benchmark program holds now and at most since the last reset
// (g_heapPeak = g_heapNow), counted by replacing the global operator new and
// delete.  Include it in one source file of a benchmark program only: it
// defines the operators.
#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

inline std::atomic<long long> g_heapNow{0}, g_heapPeak{0};

__attribute__((noinline)) void* operator new(size_t n) {
  void* p = std::malloc(n ? n : 1);
  if (!p) throw std::bad_alloc();
  const long long now = g_heapNow += static_cast<long long>(malloc_usable_size(p));
  long long peak = g_heapPeak.load();
  while (now > peak && !g_heapPeak.compare_exchange_weak(peak, now)) {
  }
  return p;
}
__attribute__((noinline)) void operator delete(void* p) noexcept {
  if (!p) return;
  g_heapNow -= static_cast<long long>(malloc_usable_size(p));
  std::free(p);
}
void operator delete(void* p, size_t) noexcept { operator delete(p); }
