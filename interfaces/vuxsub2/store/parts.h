#pragma once
// Work over many strokes split into parts, one thread each (the first part
// on the calling thread); a small amount stays on the calling thread.  The
// callers arrange that every pass gives the same result whatever the number
// of parts.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <exception>
#include <thread>
#include <type_traits>
#include <utility>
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

// An array of plain values whose memory is kept from one filling to the
// next and never zeroed: whoever sizes it writes what it reads (a million
// boxes written in parts would otherwise be written twice, and new memory
// is asked for in huge pages, AdviseLarge).
template <class T>
class PlainArray {
 public:
  PlainArray() = default;
  PlainArray(const PlainArray&) = delete;
  PlainArray& operator=(const PlainArray&) = delete;
  PlainArray(PlainArray&& o) noexcept { Swap(o); }
  PlainArray& operator=(PlainArray&& o) noexcept {
    PlainArray gone;
    gone.Swap(o);
    Swap(gone);
    return *this;
  }
  ~PlainArray() { ::operator delete(static_cast<void*>(m_items)); }
  void Swap(PlainArray& o) noexcept {
    std::swap(m_items, o.m_items);
    std::swap(m_size, o.m_size);
    std::swap(m_cap, o.m_cap);
  }

  T* data() { return m_items; }
  const T* data() const { return m_items; }
  size_t size() const { return m_size; }
  // n items: the first min(n, size()) as they were, the others unwritten.
  void Resize(size_t n) {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);
    if (n > m_cap) {
      const size_t cap = std::max(n, 2 * m_cap);
      void* raw = ::operator new(cap * sizeof(T));
      AdviseLarge(raw, static_cast<char*>(raw) + cap * sizeof(T));
      T* items = static_cast<T*>(raw);
      if (m_size) std::memcpy(static_cast<void*>(items), static_cast<const void*>(m_items), m_size * sizeof(T));
      ::operator delete(static_cast<void*>(m_items));
      m_items = items;
      m_cap = cap;
    }
    m_size = n;
  }

 private:
  T* m_items = nullptr;
  size_t m_size = 0, m_cap = 0;
};

}  // namespace storeparts
