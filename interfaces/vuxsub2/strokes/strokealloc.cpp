#include "interfaces/vuxsub2/strokes/strokealloc.h"

#include <sys/mman.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <system_error>
#include <thread>

#include "interfaces/vuxsub2/strokes/stroke.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define ZOREK5_POISON(p, n) ASAN_POISON_MEMORY_REGION((p), (n))
#define ZOREK5_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION((p), (n))
#else
#define ZOREK5_POISON(p, n) ((void)(p), (void)(n))
#define ZOREK5_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace {

constexpr unsigned kBlockBits = 21;
constexpr size_t kBlock = size_t(1) << kBlockBits;
constexpr size_t kAlign = 16;
// Larger objects (none of the kinds is) go to the heap.
constexpr size_t kLargest = kBlock / 64;

// At the start of each block: twice the number of its live strokes, plus 1
// while a scope still fills it.  The block goes when this reaches 0, which
// happens once.
struct BlockHeader {
  std::atomic<size_t> state;
};
constexpr size_t kHeader = (sizeof(BlockHeader) + kAlign - 1) / kAlign * kAlign;

// One bit per 2 MiB of the address space below 2^47: whether a block starts
// there.  A stroke's address tells at once whether it came from a block.
constexpr unsigned kAddressBits = 47;
constexpr size_t kRegions = size_t(1) << (kAddressBits - kBlockBits);
std::atomic<uint64_t> g_regions[kRegions / 64];
std::atomic<size_t> g_liveBlocks{0};

thread_local CStrokeBulkAlloc* t_scope = nullptr;

size_t RegionOf(const void* p) { return reinterpret_cast<uintptr_t>(p) >> kBlockBits; }

BlockHeader* HeaderOf(const void* p) {
  return reinterpret_cast<BlockHeader*>(reinterpret_cast<uintptr_t>(p) & ~(uintptr_t(kBlock) - 1));
}

void Release(BlockHeader* h) {
  const size_t r = RegionOf(h);
  // Out of the table before the memory can be handed out again.
  g_regions[r / 64].fetch_and(~(uint64_t(1) << (r % 64)), std::memory_order_acq_rel);
  g_liveBlocks.fetch_sub(1, std::memory_order_relaxed);
  h->~BlockHeader();
  ZOREK5_UNPOISON(h, kBlock);
  std::free(h);
}

// Memory for a block with its pages in place (one huge page where the
// system allows it: one fault instead of 512); null when there is none or
// it lies beyond what the table covers.
void* NewBlockMemory() {
  void* mem = std::aligned_alloc(kBlock, kBlock);
  if (!mem) return nullptr;
  if (RegionOf(mem) >= kRegions) {
    std::free(mem);
    return nullptr;
  }
  ::madvise(mem, kBlock, MADV_HUGEPAGE);
  // The system zeroes a page when it is first written: here, not in the
  // middle of the allocations.
  auto* bytes = static_cast<volatile char*>(mem);
  for (size_t at = 0; at < kBlock; at += 4096) bytes[at] = 0;
  return mem;
}

}  // namespace

// While the scope fills one block, a thread of its own gets the next one
// ready; Take waits for it, and the thread goes on with the one after.  One
// thread for the whole scope (starting one per block costs more than a
// block's faults).
struct CStrokeBulkAlloc::Ahead {
  enum : int { kMaking, kReady, kStop };
  std::thread worker;
  std::atomic<int> state{kMaking};
  void* mem = nullptr;  // the block made ready (while kReady)

  // False when no thread could be started.
  bool Start() {
    try {
      worker = std::thread([this] { Run(); });
      return true;
    } catch (const std::system_error&) {
      return false;
    }
  }
  void Run() {
    for (;;) {
      void* m = NewBlockMemory();
      mem = m;
      int expected = kMaking;
      if (!state.compare_exchange_strong(expected, kReady, std::memory_order_acq_rel)) {
        std::free(m);  // stopped meanwhile
        mem = nullptr;
        return;
      }
      state.notify_all();
      state.wait(kReady, std::memory_order_acquire);
      if (state.load(std::memory_order_acquire) == kStop) return;
    }
  }
  // The block made ready (null when there was no memory for one).
  void* Take() {
    state.wait(kMaking, std::memory_order_acquire);
    void* m = mem;
    mem = nullptr;
    state.store(kMaking, std::memory_order_release);
    state.notify_all();
    return m;
  }
  ~Ahead() {
    const int was = state.exchange(kStop, std::memory_order_acq_rel);
    state.notify_all();
    if (worker.joinable()) worker.join();
    if (was == kReady) std::free(mem);  // made ready and not used
  }
};

struct CStrokeAllocator {
  static void* Allocate(size_t size) {
    CStrokeBulkAlloc* scope = t_scope;
    size = (size + kAlign - 1) / kAlign * kAlign;
    if (!scope || size > kLargest) return ::operator new(size);
    if (!scope->m_block || scope->m_used + size > kBlock) {
      scope->Seal();
      if (!scope->Open()) return ::operator new(size);
    }
    char* p = scope->m_block + scope->m_used;
    scope->m_used += size;
    reinterpret_cast<BlockHeader*>(scope->m_block)->state.fetch_add(2, std::memory_order_relaxed);
    ZOREK5_UNPOISON(p, size);
    return p;
  }

  static void Free(void* p, size_t size) noexcept {
    if (!p) return;
    if (!CStrokeBulkAlloc::InBlock(p)) {
      ::operator delete(p);
      return;
    }
    ZOREK5_POISON(p, (size + kAlign - 1) / kAlign * kAlign);
    (void)size;
    BlockHeader* h = HeaderOf(p);
    if (h->state.fetch_sub(2, std::memory_order_acq_rel) == 2) Release(h);
  }
};

CStrokeBulkAlloc::CStrokeBulkAlloc(bool on) {
  if (!on || t_scope) return;
  m_active = true;
  t_scope = this;
}

CStrokeBulkAlloc::~CStrokeBulkAlloc() {
  if (!m_active) return;
  Seal();
  delete m_ahead;  // a block made ready and not used goes back
  t_scope = nullptr;
}

bool CStrokeBulkAlloc::Open() {
  void* mem = m_ahead ? m_ahead->Take() : nullptr;
  if (!mem) mem = NewBlockMemory();
  if (!mem) return false;  // the heap serves
  // The next block, ready by the time this one is full (and so on).
  if (!m_ahead) {
    m_ahead = new (std::nothrow) Ahead;
    if (m_ahead && !m_ahead->Start()) {
      delete m_ahead;
      m_ahead = nullptr;
    }
  }
  auto* h = new (mem) BlockHeader{};
  h->state.store(1, std::memory_order_relaxed);
  ZOREK5_POISON(static_cast<char*>(mem) + kHeader, kBlock - kHeader);
  g_liveBlocks.fetch_add(1, std::memory_order_relaxed);
  const size_t r = RegionOf(mem);
  g_regions[r / 64].fetch_or(uint64_t(1) << (r % 64), std::memory_order_acq_rel);
  m_block = static_cast<char*>(mem);
  m_used = kHeader;
  return true;
}

void CStrokeBulkAlloc::Seal() {
  if (!m_block) return;
  auto* h = reinterpret_cast<BlockHeader*>(m_block);
  m_block = nullptr;
  m_used = 0;
  if (h->state.fetch_sub(1, std::memory_order_acq_rel) == 1) Release(h);
}

size_t CStrokeBulkAlloc::LiveBlocks() { return g_liveBlocks.load(std::memory_order_relaxed); }

bool CStrokeBulkAlloc::InBlock(const void* p) {
  const size_t r = RegionOf(p);
  return r < kRegions && (g_regions[r / 64].load(std::memory_order_acquire) >> (r % 64)) & 1;
}

void* CStroke::operator new(size_t size) { return CStrokeAllocator::Allocate(size); }

void* AllocateStrokePart(size_t size) { return CStrokeAllocator::Allocate(size); }

void FreeStrokePart(void* p, size_t size) noexcept { CStrokeAllocator::Free(p, size); }

void CStroke::operator delete(void* p, size_t size) noexcept { CStrokeAllocator::Free(p, size); }
