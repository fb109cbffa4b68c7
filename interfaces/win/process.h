#pragma once
// Outside programs: started from an argument list (never through a shell),
// waited for with a time limit.
#include <vector>

#include "interfaces/win/cstring.h"

struct ProcessResult {
  bool started = false;   // the program could be started
  bool exited = false;    // it ended by itself (false: killed by a signal or timed out)
  bool timedOut = false;  // it ran past the time limit and was ended
  int exitCode = 0;       // valid when exited
};

// Runs `program` with `args` (argv[1] on), standard input from /dev/null and
// in a process group of its own, and waits at most `timeoutMs` milliseconds
// (negative: no limit).  A program still running then is ended with its
// whole group (SIGKILL) and reaped, so nothing is left behind.
ProcessResult RunProcess(const CString& program, const std::vector<CString>& args, int timeoutMs);

// The executable file for `name`: a name with a '/' is taken as it is; other
// names are looked for in `firstFolders`, then in the folders of PATH.  Empty
// when there is no executable regular file of that name.
CString FindExecutable(const CString& name, const std::vector<CString>& firstFolders = {});
