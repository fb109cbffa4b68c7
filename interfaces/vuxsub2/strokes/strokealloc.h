#pragma once
// Strokes allocated in bulk.  While a CStrokeBulkAlloc lives on a thread,
// the strokes made on that thread come from blocks of 2 MiB (one huge page
// where the system gives them) instead of one heap allocation each: reading
// a drawing of a million strokes makes a few dozen allocations and far
// fewer page faults.  The stroke objects and their lists of points
// (CPointVec) come from the blocks; their texts and other parts stay on the
// heap.
//
// Ownership does not change with it: every stroke is still deleted on its
// own by whoever holds it (the store, its undo record, the clipboard, a
// command's list), on any thread, while the scope lives or long after, and
// a list of points lets go of its memory as before.  A
// block counts its live strokes and goes with the last of them, so a
// stroke that outlives the store that read it stays valid; a block keeps
// its memory while any of its strokes lives.  While a block fills, the next
// one is made ready (its pages faulted in) on another thread.
#include <cstddef>

class CStrokeBulkAlloc {
 public:
  // on false: the scope changes nothing (a few strokes would not fill a
  // block and would keep its 2 MiB alive).
  explicit CStrokeBulkAlloc(bool on = true);
  ~CStrokeBulkAlloc();
  CStrokeBulkAlloc(const CStrokeBulkAlloc&) = delete;
  CStrokeBulkAlloc& operator=(const CStrokeBulkAlloc&) = delete;

  // Blocks alive now, in every thread (for tests and benchmarks).
  static size_t LiveBlocks();
  // Whether the stroke at p lives in a block.
  static bool InBlock(const void* p);

 private:
  friend struct CStrokeAllocator;
  struct Ahead;
  bool Open();
  void Seal();

  bool m_active = false;  // false for a scope inside another one (the outer one fills)
  char* m_block = nullptr;
  size_t m_used = 0;
  Ahead* m_ahead = nullptr;  // the next block, made ready on another thread
};
