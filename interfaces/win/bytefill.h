#pragma once
// Bytes of a file arriving in memory from a thread of their own, in order,
// while they are being used: the user takes the bytes that have arrived and
// waits for the rest.  The thread keeps only a few megabytes ahead of the
// place the user last said it had reached, so that what it reads is still in
// the processor's cache when it is used.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <sys/types.h>
#include <thread>

class ByteFill {
 public:
  // Reads `size` bytes of the file `fd` (a descriptor of its own, closed at
  // the end) from `offset` on into `to`.  `keep` is held until the reading
  // has stopped (the memory `to` points into).  Where no thread can be
  // started the bytes are read here and now.
  static std::shared_ptr<ByteFill> Start(int fd, off_t offset, char* to, size_t size, std::shared_ptr<const void> keep);
  // Bytes all there already, held by `keep` (no thread, no file).
  static std::shared_ptr<ByteFill> Whole(size_t size, std::shared_ptr<const void> keep);
  // Stops the reading and waits for its thread.
  ~ByteFill();
  ByteFill(const ByteFill&) = delete;
  ByteFill& operator=(const ByteFill&) = delete;

  size_t Size() const { return m_size; }
  // Bytes arrived so far, from the start on.
  size_t Arrived() const { return size_t(m_state.load(std::memory_order_acquire) & ~kEnded); }
  // Whether the reading has ended (every byte arrived, the file ended
  // early or a read failed).
  bool Ended() const { return (m_state.load(std::memory_order_acquire) & kEnded) != 0; }
  // Where the bytes end: Size() until the reading ends, then what arrived.
  size_t End() const {
    const uint64_t s = m_state.load(std::memory_order_acquire);
    return (s & kEnded) ? size_t(s & ~kEnded) : m_size;
  }
  // Waits until at least `need` bytes have arrived or the reading has
  // ended, and returns the bytes arrived.  `used`: how far the user has
  // got (the thread reads at most kAhead bytes beyond it).
  size_t WaitFor(size_t need, size_t used);
  // Waits for the end of the reading; returns the bytes arrived.
  size_t Finish() { return WaitFor(m_size, m_size); }
  // After the end: the system's error number of a read that failed (0:
  // none; the file may still have ended early).
  int Error() const { return Ended() ? m_err : 0; }

  static constexpr size_t kChunk = size_t(1) << 19;
  static constexpr size_t kAhead = size_t(4) << 20;

 private:
  ByteFill(int fd, off_t offset, char* to, size_t size, std::shared_ptr<const void> keep);
  // alongside: on a thread of its own, which keeps near the user.
  void Run(bool alongside);

  static constexpr uint64_t kEnded = uint64_t(1) << 63;
  static constexpr uint64_t kStop = ~uint64_t(0);
  const int m_fd;  // -1: none
  const off_t m_offset;
  char* const m_to;
  const size_t m_size;
  std::shared_ptr<const void> m_keep;
  int m_err = 0;                       // written before the end is published
  std::atomic<uint64_t> m_state{0};    // bytes arrived, | kEnded at the end
  std::atomic<uint64_t> m_used{0};     // how far the user has got; kStop to stop
  std::thread m_thread;
};
