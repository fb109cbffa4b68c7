#pragma once
// Makes the test process the reaper of the processes orphaned below it for
// as long as it lives (PR_SET_CHILD_SUBREAPER), so that a test can wait for
// a grandchild (what a program it ran started) and learn how it ended,
// whatever the system's first process does with orphans.
#include <sys/prctl.h>
#include <sys/types.h>
#include <sys/wait.h>

#include <cerrno>

namespace testsupport {

class OrphanReaper {
 public:
  OrphanReaper() { ::prctl(PR_SET_CHILD_SUBREAPER, 1); }
  ~OrphanReaper() { ::prctl(PR_SET_CHILD_SUBREAPER, 0); }
  OrphanReaper(const OrphanReaper&) = delete;
  OrphanReaper& operator=(const OrphanReaper&) = delete;

  // Waits for the orphan `pid` to end: true when a signal ended it.
  static bool EndedBySignal(pid_t pid, int signal) {
    int status = 0;
    pid_t r;
    do r = ::waitpid(pid, &status, 0);
    while (r < 0 && errno == EINTR);
    return r == pid && WIFSIGNALED(status) && WTERMSIG(status) == signal;
  }
};

}  // namespace testsupport
