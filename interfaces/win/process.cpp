/*
 * Starts outside programs with posix_spawn, follows them with non-blocking waitpid calls, and
 * finds the folders and core count the process works with. RunProcess is Start, Wait and, on
 * timeout, Kill on a local CChildProcess. A positive m_pid means a child that has not been reaped
 * yet: Start sets it, and IsRunning or Kill resets it to -1 after reaping.
 */
#include "interfaces/win/process.h"

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

extern char** environ;

namespace {

// The regular-file test is needed because a folder with search permission also passes X_OK.
bool IsExecutableFile(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

// waitpid without blocking; true when the child is gone (status filled).
bool Reaped(pid_t pid, int& status) {
  for (;;) {
    pid_t r = ::waitpid(pid, &status, WNOHANG);
    if (r == pid) return true;
    // A signal interrupted the call, which says nothing about the child, so ask again.
    if (r == -1 && errno == EINTR) continue;
    if (r == -1) return true;  // not our child any more: nothing to wait for
    return false;
  }
}

}  // namespace

CString FindExecutable(const CString& name, const std::vector<CString>& firstFolders) {
  if (name.IsEmpty()) return CString();
  const std::string n = name.str();
  if (n.find('/') != std::string::npos) return IsExecutableFile(n) ? name : CString();
  std::vector<std::string> folders;
  for (const CString& f : firstFolders) folders.push_back(f.str());
  if (const char* path = std::getenv("PATH")) {
    std::string p(path);
    size_t start = 0;
    for (;;) {
      size_t end = p.find(':', start);
      std::string dir = p.substr(start, end == std::string::npos ? std::string::npos : end - start);
      // An empty PATH entry means the current folder: "/bin::/usr/bin" gives "/bin", "." and
      // "/usr/bin". Empty entries from firstFolders are skipped in the loop below instead.
      folders.push_back(dir.empty() ? "." : dir);
      if (end == std::string::npos) break;
      start = end + 1;
    }
  }
  for (const std::string& dir : folders) {
    if (dir.empty()) continue;
    std::string candidate = dir.back() == '/' ? dir + n : dir + "/" + n;
    if (IsExecutableFile(candidate)) return CString(candidate);
  }
  return CString();
}

namespace {

// Starts the program (standard input /dev/null, a process group of its own,
// default signal handling); -1 when it cannot be started.
pid_t Spawn(const CString& program, const std::vector<CString>& args, bool discardOutput,
            const CString& errorFile = CString()) {
  std::vector<std::string> strings;
  strings.push_back(program.str());
  for (const CString& a : args) strings.push_back(a.str());
  std::vector<char*> argv;
  // Taken only once the vector is complete, because growing it could move the strings and leave
  // these pointers dangling.
  for (std::string& s : strings) argv.push_back(s.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attr;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  if (discardOutput) posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  const std::string errorPath = errorFile.str();
  if (!errorPath.empty())
    posix_spawn_file_actions_addopen(&actions, 2, errorPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawnattr_init(&attr);
  // Group 0 makes the child the leader of a new group numbered like its own pid, which is what
  // lets Kill signal the group as -m_pid.
  posix_spawnattr_setpgroup(&attr, 0);
  sigset_t none;
  sigemptyset(&none);
  // The child would otherwise inherit the caller's blocked signals, and below, any signals the
  // caller ignores.
  posix_spawnattr_setsigmask(&attr, &none);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  sigaddset(&defaults, SIGTERM);
  sigaddset(&defaults, SIGINT);
  sigaddset(&defaults, SIGHUP);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  // The attributes set above take effect only when their flags are given here.
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  pid_t pid = -1;
  // posix_spawn does not search PATH, so a bare name means a file in the current folder;
  // FindExecutable does the searching.
  int rc = ::posix_spawn(&pid, argv[0], &actions, &attr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  return rc == 0 ? pid : -1;
}

}  // namespace

CChildProcess::~CChildProcess() { Kill(); }

bool CChildProcess::Start(const CString& program, const std::vector<CString>& args, bool discardOutput,
                          const CString& errorFile) {
  // Also refuses while an ended child has not yet been noticed by IsRunning or Wait, since its pid
  // still has to be reaped.
  if (m_pid > 0) return false;
  m_result = ProcessResult();
  const pid_t pid = Spawn(program, args, discardOutput, errorFile);
  if (pid <= 0) return false;
  m_pid = pid;
  m_result.started = true;
  return true;
}

bool CChildProcess::IsRunning() {
  if (m_pid <= 0) return false;
  int status = 0;
  if (!Reaped(m_pid, status)) return true;
  // A child ended by a signal leaves exited false, with started still true.
  if (WIFEXITED(status)) {
    m_result.exited = true;
    m_result.exitCode = WEXITSTATUS(status);
  }
  // Once reaped, the number may be given to another process, so Kill must not find it here.
  m_pid = -1;
  return false;
}

bool CChildProcess::Wait(int timeoutMs) {
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs);
  auto pause = std::chrono::milliseconds(1);
  while (IsRunning()) {
    // Tested after IsRunning, so a timeout of 0 still looks once and returns true for a child that
    // has already ended.
    if (timeoutMs >= 0 && Clock::now() >= deadline) return false;
    std::this_thread::sleep_for(pause);
    // The pauses run 1, 2, 4, 8, 16 and then 32 ms for the rest, so short programs are noticed
    // quickly and long ones cost little polling.
    if (pause < std::chrono::milliseconds(20)) pause *= 2;
  }
  return true;
}

// Signals the group and then the child itself, and blocks until the child is reaped so that no
// zombie remains. The result is left as it was, so exited stays false. Does nothing when no child
// is held, which lets the destructor call it unconditionally.
void CChildProcess::Kill() {
  if (m_pid <= 0) return;
  ::kill(-m_pid, SIGKILL);
  ::kill(m_pid, SIGKILL);
  int status = 0;
  while (::waitpid(m_pid, &status, 0) == -1 && errno == EINTR) {
  }
  m_pid = -1;
}

ProcessResult RunProcess(const CString& program, const std::vector<CString>& args, int timeoutMs,
                         bool discardOutput) {
  CChildProcess child;
  if (!child.Start(program, args, discardOutput)) return ProcessResult();
  if (!child.Wait(timeoutMs)) {
    child.Kill();
    ProcessResult result;
    result.started = true;
    result.timedOut = true;
    return result;
  }
  return child.Result();
}

CString ProgramFolder() {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? CString() : CString(exe.parent_path().string());
}

int UsableCores() {
  int n = 0;
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) n = CPU_COUNT(&set);
  // hardware_concurrency may return 0 when the count is unknown, hence the minimum of 1 below.
  if (n <= 0) n = int(std::thread::hardware_concurrency());
  return std::max(n, 1);
}

CString ProgramDataFolder() {
  const CString bin = ProgramFolder();
  return bin.IsEmpty() ? CString("data") : bin + "/data";
}

CPrivateFolder::CPrivateFolder(const char* prefix) {
  std::error_code ec;
  std::filesystem::path dir = std::filesystem::temp_directory_path(ec);
  if (ec) dir = "/tmp";
  std::string name = (dir / (std::string(prefix) + "-XXXXXX")).string();
  // mkdtemp writes the chosen letters over the X's in place, so name holds the real path
  // afterwards. On failure m_path stays empty and the destructor removes nothing.
  if (::mkdtemp(name.data())) m_path = CString(name);
}

CPrivateFolder::~CPrivateFolder() {
  if (m_path.IsEmpty()) return;
  std::error_code ec;
  // The error_code form reports failures without throwing a filesystem error out of the
  // destructor.
  std::filesystem::remove_all(m_path.c_str(), ec);
}
