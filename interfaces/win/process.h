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
// whole group (SIGKILL) and reaped, so nothing is left behind.  With
// `discardOutput` its standard output goes to /dev/null.
ProcessResult RunProcess(const CString& program, const std::vector<CString>& args, int timeoutMs,
                         bool discardOutput = false);

// A program left running while the caller does other things (a wait that
// the user can cancel): started from an argument list like RunProcess,
// polled, waited for or ended with its whole group.  Destroying the object
// ends a program still running and reaps it.
class CChildProcess {
 public:
  CChildProcess() = default;
  ~CChildProcess();
  CChildProcess(const CChildProcess&) = delete;
  CChildProcess& operator=(const CChildProcess&) = delete;

  // False when the program could not be started (or one is running already).
  // With `errorFile` its standard error goes to that file (created or
  // emptied, mode 0600) for the caller to read afterwards.
  bool Start(const CString& program, const std::vector<CString>& args, bool discardOutput = false,
             const CString& errorFile = CString());
  // True while the program runs (looks without waiting).
  bool IsRunning();
  // Waits at most timeoutMs milliseconds (negative: no limit); true when it has ended.
  bool Wait(int timeoutMs);
  // Ends the program and its group now and reaps it.
  void Kill();
  // What became of it (exited and exitCode once it has ended by itself).
  const ProcessResult& Result() const { return m_result; }

 private:
  int m_pid = -1;
  ProcessResult m_result;
};

// The executable file for `name`: a name with a '/' is taken as it is; other
// names are looked for in `firstFolders`, then in the folders of PATH.  Empty
// when there is no executable regular file of that name.
CString FindExecutable(const CString& name, const std::vector<CString>& firstFolders = {});

// The folder of the running program (the install's "bin"); empty when the
// system does not say.
CString ProgramFolder();

// The data folder installed beside the program ("<program folder>/data";
// "data" of the current folder when the system does not say).
CString ProgramDataFolder();

// Cores this process may run on (its affinity; the machine's count when the
// system does not say), at least 1.
int UsableCores();

// A new folder of this process alone (mode 0700) under the system's
// temporary folder, named "<prefix>-XXXXXX"; empty on failure.  It is
// removed with everything in it when the object goes.
class CPrivateFolder {
 public:
  explicit CPrivateFolder(const char* prefix);
  ~CPrivateFolder();
  CPrivateFolder(const CPrivateFolder&) = delete;
  CPrivateFolder& operator=(const CPrivateFolder&) = delete;
  const CString& Path() const { return m_path; }

 private:
  CString m_path;
};
