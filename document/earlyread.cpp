#include "document/earlyread.h"

#include <pthread.h>
#include <sys/stat.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

namespace earlyread {
namespace {

// Which file a path names and how it stood: another file under the path,
// or the same one written meanwhile, no longer matches.
struct FileId {
  dev_t dev = 0;
  ino_t ino = 0;
  off_t size = 0;
  long long mtimeSec = 0;
  long mtimeNsec = 0;
  long long ctimeSec = 0;
  long ctimeNsec = 0;
  bool operator==(const FileId&) const = default;
};

bool IdOf(const CString& path, FileId& id) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  id = FileId{st.st_dev,         st.st_ino,         st.st_size, st.st_mtim.tv_sec, st.st_mtim.tv_nsec,
              st.st_ctim.tv_sec, st.st_ctim.tv_nsec};
  return true;
}

struct Ahead {
  CString path;
  FileId id;
  std::mutex mutex;
  std::condition_variable wake;
  bool go = false;       // the archive may be read
  bool dropped = false;  // nobody will take the read
  CVuxWinDoc::FileReadPtr read;  // the reading thread's until it ends
  std::thread worker;

  ~Ahead() {
    if (!worker.joinable()) return;
    {
      std::lock_guard<std::mutex> lock(mutex);
      dropped = true;
    }
    wake.notify_all();
    worker.join();
  }
};

// Begun, neither taken nor dropped (touched by the main thread only).
std::unique_ptr<Ahead>& Current() {
  static std::unique_ptr<Ahead> current;
  return current;
}

void Work(Ahead* a) {
  pthread_setname_np(pthread_self(), "zorek5-read");
  // Whatever goes wrong here leaves no read: the open then reads the file
  // itself, as it would have.
  try {
    CVuxWinDoc::FileReadPtr read = CVuxWinDoc::LoadFile(a->path);
    {
      std::unique_lock<std::mutex> lock(a->mutex);
      a->wake.wait(lock, [a] { return a->go || a->dropped; });
      if (a->dropped) return;
    }
    CVuxWinDoc::ReadArchive(*read);
    // The main thread looks at it only after joining this thread.
    a->read = std::move(read);
  } catch (...) {
    a->read.reset();
  }
}

// Ends the reading thread of `a` (letting it read the archive when `go`).
void Finish(Ahead& a, bool go) {
  {
    std::lock_guard<std::mutex> lock(a.mutex);
    if (go) a.go = true;
    else a.dropped = true;
  }
  a.wake.notify_all();
  a.worker.join();
}

}  // namespace

void Begin(const CString& path) {
  Drop();
  auto a = std::make_unique<Ahead>();
  a->path = path;
  if (path.IsEmpty() || !IdOf(path, a->id)) return;
  try {
    a->worker = std::thread(Work, a.get());
  } catch (const std::system_error&) {
    return;  // no thread to be had: the open reads the file itself
  }
  Current() = std::move(a);
}

void SettingsInPlace() {
  Ahead* a = Current().get();
  if (!a) return;
  {
    std::lock_guard<std::mutex> lock(a->mutex);
    a->go = true;
  }
  a->wake.notify_all();
}

CVuxWinDoc::FileReadPtr Take(const CString& path) {
  if (!Current() || Current()->path != path) return nullptr;
  std::unique_ptr<Ahead> a = std::move(Current());
  Finish(*a, true);
  FileId now;
  if (!IdOf(path, now) || !(now == a->id)) return nullptr;
  return std::move(a->read);
}

void Drop() {
  std::unique_ptr<Ahead> a = std::move(Current());
  if (a) Finish(*a, false);
}

bool Pending() { return Current() != nullptr; }

}  // namespace earlyread
