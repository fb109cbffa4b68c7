#pragma once
// The system's limit on the size of a file this process writes, for a
// scope (the signal for going beyond it ignored, so that the write fails
// like one on a full disk).  A limit of 0 leaves the limit as it is.
#include <sys/resource.h>

#include <csignal>

class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &m_old);
    m_signal = std::signal(SIGXFSZ, SIG_IGN);
    if (bytes == 0) return;
    rlimit limit = m_old;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &m_old);
    std::signal(SIGXFSZ, m_signal);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit m_old{};
  void (*m_signal)(int) = nullptr;
};
