/*
 * Reads a file range into memory on a second thread while a user consumes it. Run publishes the
 * byte count in m_state, and WaitFor reports the user's progress in m_used; each side sleeps on
 * the counter the other writes. The release store after each pread makes the bytes visible to
 * whoever loads the count with acquire.
 */
#include "interfaces/win/bytefill.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

ByteFill::ByteFill(int fd, off_t offset, char* to, size_t size, std::shared_ptr<const void> keep)
    : m_fd(fd), m_offset(offset), m_to(to), m_size(size), m_keep(std::move(keep)) {}

std::shared_ptr<ByteFill> ByteFill::Whole(size_t size, std::shared_ptr<const void> keep) {
  std::shared_ptr<ByteFill> fill(new ByteFill(-1, 0, nullptr, size, std::move(keep)));
  fill->m_state.store(size | kEnded, std::memory_order_release);
  return fill;
}

std::shared_ptr<ByteFill> ByteFill::Start(int fd, off_t offset, char* to, size_t size, std::shared_ptr<const void> keep) {
  std::shared_ptr<ByteFill> fill(new ByteFill(fd, offset, to, size, std::move(keep)));
  try {
    // A raw pointer: a shared one would keep the object alive, so dropping the last user could not
    // stop the thread.
    fill->m_thread = std::thread([f = fill.get()] { f->Run(true); });
  } catch (const std::system_error&) {
    // Unthrottled, since no user can raise m_used before this returns.
    fill->Run(false);
  }
  return fill;
}

ByteFill::~ByteFill() {
  m_used.store(kStop, std::memory_order_release);
  m_used.notify_all();
  // Joined before the descriptor closes and m_keep lets go of the memory, as Run uses both.
  if (m_thread.joinable()) m_thread.join();
  if (m_fd >= 0) ::close(m_fd);
}

void ByteFill::Run(bool alongside) {
  size_t done = 0;
  int err = 0;
  while (done < m_size) {
    if (alongside) {
      // Not too far ahead of the user, nor at all once told to stop.
      uint64_t used = m_used.load(std::memory_order_acquire);
      // With used at 0 and full chunks, it still reads at 4 MiB and sleeps at 4.5 MiB.
      while (used != kStop && done > used + kAhead) {
        m_used.wait(used, std::memory_order_acquire);
        used = m_used.load(std::memory_order_acquire);
      }
      if (used == kStop) break;
    }
    const size_t want = std::min(kChunk, m_size - done);
    const ssize_t n = ::pread(m_fd, m_to + done, want, m_offset + off_t(done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      err = errno;
      break;
    }
    if (n == 0) break;  // the file ends here (cut short meanwhile)
    done += size_t(n);
    // The last bytes are published together with kEnded below.
    if (done < m_size) {
      m_state.store(done, std::memory_order_release);
      m_state.notify_all();
    }
  }
  m_err = err;
  m_state.store(done | kEnded, std::memory_order_release);
  m_state.notify_all();
}

size_t ByteFill::WaitFor(size_t need, size_t used) {
  const uint64_t before = m_used.load(std::memory_order_relaxed);
  // Progress never moves back, and kStop is not overwritten.
  if (before != kStop && used > before) {
    m_used.store(used, std::memory_order_release);
    m_used.notify_one();
  }
  for (;;) {
    const uint64_t s = m_state.load(std::memory_order_acquire);
    // After the end this can be less than need.
    if ((s & kEnded) || (s & ~kEnded) >= need) return size_t(s & ~kEnded);
    m_state.wait(s, std::memory_order_acquire);
  }
}
