#pragma once
// CPointVec: the points of a polyline.  A vector of CDPoint that keeps up to
// two points inside itself (most lines of a drawing are single segments) and
// only larger counts on the heap, so that a two-point line is one allocation.
// It offers the part of std::vector's interface that the strokes and their
// callers use, and converts to a std::vector where one is asked for.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <new>
#include <stdexcept>
#include <type_traits>
#include <vector>

#include "interfaces/vuxsub2/base/dpoint.h"

// The memory of a stroke's parts (strokealloc.cpp): from the blocks of the
// strokes while a CStrokeBulkAlloc lives on the thread, else the heap.
void* AllocateStrokePart(size_t size);
void FreeStrokePart(void* p, size_t size) noexcept;

class CPointVec {
 public:
  using value_type = CDPoint;
  using size_type = size_t;
  using difference_type = std::ptrdiff_t;
  using reference = CDPoint&;
  using const_reference = const CDPoint&;
  using iterator = CDPoint*;
  using const_iterator = const CDPoint*;

  static constexpr uint32_t kInline = 2;

  CPointVec() noexcept {}
  explicit CPointVec(size_t n) { resize(n); }
  CPointVec(std::initializer_list<CDPoint> pts) { assign(pts.begin(), pts.end()); }
  CPointVec(const std::vector<CDPoint>& pts) { assign(pts.begin(), pts.end()); }  // NOLINT: implicit on purpose
  template <class It, class = std::enable_if_t<!std::is_integral_v<It>>>
  CPointVec(It first, It last) {
    assign(first, last);
  }
  CPointVec(const CPointVec& o) { assign(o.begin(), o.end()); }
  CPointVec(CPointVec&& o) noexcept { Steal(o); }
  ~CPointVec() { Free(); }

  CPointVec& operator=(const CPointVec& o) {
    if (this != &o) assign(o.begin(), o.end());
    return *this;
  }
  CPointVec& operator=(CPointVec&& o) noexcept {
    if (this != &o) {
      Free();
      Steal(o);
    }
    return *this;
  }
  CPointVec& operator=(const std::vector<CDPoint>& v) {
    assign(v.begin(), v.end());
    return *this;
  }
  CPointVec& operator=(std::initializer_list<CDPoint> pts) {
    assign(pts.begin(), pts.end());
    return *this;
  }

  // A copy as a std::vector, for interfaces that take one.
  operator std::vector<CDPoint>() const { return std::vector<CDPoint>(begin(), end()); }  // NOLINT
  std::vector<CDPoint> ToVector() const { return *this; }

  template <class It>
  void assign(It first, It last) {
    // The source may be this vector's own points: copy them out first.
    std::vector<CDPoint> tmp(first, last);
    clear();
    reserve(tmp.size());
    std::copy(tmp.begin(), tmp.end(), data());
    m_size = uint32_t(tmp.size());
  }

  size_t size() const { return m_size; }
  bool empty() const { return m_size == 0; }
  size_t capacity() const { return m_heap ? m_u.h.cap : kInline; }
  CDPoint* data() { return m_heap ? m_u.h.p : m_u.inl; }
  const CDPoint* data() const { return m_heap ? m_u.h.p : m_u.inl; }
  iterator begin() { return data(); }
  iterator end() { return data() + m_size; }
  const_iterator begin() const { return data(); }
  const_iterator end() const { return data() + m_size; }
  const_iterator cbegin() const { return begin(); }
  const_iterator cend() const { return end(); }
  CDPoint& operator[](size_t i) { return data()[i]; }
  const CDPoint& operator[](size_t i) const { return data()[i]; }
  CDPoint& at(size_t i) {
    if (i >= m_size) throw std::out_of_range("CPointVec::at");
    return data()[i];
  }
  const CDPoint& at(size_t i) const {
    if (i >= m_size) throw std::out_of_range("CPointVec::at");
    return data()[i];
  }
  CDPoint& front() { return data()[0]; }
  const CDPoint& front() const { return data()[0]; }
  CDPoint& back() { return data()[m_size - 1]; }
  const CDPoint& back() const { return data()[m_size - 1]; }

  void reserve(size_t n) {
    if (n <= capacity()) return;
    if (n > kMaxSize) throw std::length_error("CPointVec: too many points");
    auto* p = static_cast<CDPoint*>(AllocateStrokePart(n * sizeof(CDPoint)));
    CDPoint* old = data();
    std::uninitialized_copy(old, old + m_size, p);
    if (m_heap) FreeStrokePart(m_u.h.p, m_u.h.cap * sizeof(CDPoint));
    m_u.h.p = p;
    m_u.h.cap = uint32_t(n);
    m_heap = 1;
  }
  void shrink_to_fit() {}
  void clear() { m_size = 0; }
  void resize(size_t n) {
    if (n > m_size) {
      reserve(n);
      std::uninitialized_fill(data() + m_size, data() + n, CDPoint());
    }
    m_size = uint32_t(n);
  }
  void push_back(const CDPoint& p) {
    if (m_size == capacity()) {
      const CDPoint copy = p;  // p may be one of this vector's points
      Grow(m_size + 1);
      data()[m_size++] = copy;
      return;
    }
    data()[m_size++] = p;
  }
  template <class... A>
  CDPoint& emplace_back(A&&... a) {
    push_back(CDPoint(std::forward<A>(a)...));
    return back();
  }
  void pop_back() {
    if (m_size) --m_size;
  }
  iterator insert(const_iterator pos, const CDPoint& p) {
    const size_t i = size_t(pos - begin());
    const CDPoint copy = p;
    if (m_size == capacity()) Grow(m_size + 1);
    CDPoint* d = data();
    std::copy_backward(d + i, d + m_size, d + m_size + 1);
    d[i] = copy;
    ++m_size;
    return d + i;
  }
  template <class It, class = std::enable_if_t<!std::is_integral_v<It>>>
  iterator insert(const_iterator pos, It first, It last) {
    const size_t i = size_t(pos - begin());
    std::vector<CDPoint> tmp(first, last);
    if (m_size + tmp.size() > capacity()) Grow(m_size + tmp.size());
    CDPoint* d = data();
    std::copy_backward(d + i, d + m_size, d + m_size + tmp.size());
    std::copy(tmp.begin(), tmp.end(), d + i);
    m_size += uint32_t(tmp.size());
    return d + i;
  }
  iterator erase(const_iterator pos) { return erase(pos, pos + 1); }
  iterator erase(const_iterator first, const_iterator last) {
    CDPoint* d = data();
    const size_t i = size_t(first - d), j = size_t(last - d);
    std::copy(d + j, d + m_size, d + i);
    m_size -= uint32_t(j - i);
    return d + i;
  }

  bool operator==(const CPointVec& o) const { return std::equal(begin(), end(), o.begin(), o.end()); }

 private:
  static constexpr size_t kMaxSize = 0x7FFFFFFFu;

  void Grow(size_t need) { reserve(std::max<size_t>(need, capacity() * 2)); }
  void Free() {
    if (m_heap) FreeStrokePart(m_u.h.p, m_u.h.cap * sizeof(CDPoint));
    m_heap = 0;
    m_size = 0;
  }
  void Steal(CPointVec& o) noexcept {
    m_size = o.m_size;
    m_heap = o.m_heap;
    if (o.m_heap) {
      m_u.h = o.m_u.h;
    } else {
      for (uint32_t i = 0; i < o.m_size; ++i) m_u.inl[i] = o.m_u.inl[i];
    }
    o.m_heap = 0;
    o.m_size = 0;
  }

  struct Heap {
    CDPoint* p;
    uint32_t cap;
  };
  union U {
    CDPoint inl[kInline];
    Heap h;
    U() {}
  } m_u;
  uint32_t m_size = 0;
  uint32_t m_heap = 0;
};

static_assert(std::is_trivially_copyable_v<CDPoint> && std::is_trivially_destructible_v<CDPoint>);
