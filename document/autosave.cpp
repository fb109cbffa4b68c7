#include "document/autosave.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <filesystem>
#include <sstream>
#include <string>
#include <system_error>

#include "document/vuxwindoc.h"
#include "interfaces/vuxsub2/store/objmanage.h"
#include "interfaces/win/prompter.h"
#include "interfaces/win/settings_store.h"

namespace fs = std::filesystem;

namespace {

const std::string kPrefix = "~";
const std::string kSuffix = ".tmp";
const std::string kCopyMark = "（コピー）";

bool IsAutoSaveName(const std::string& name) {
  return name.size() > kPrefix.size() + kSuffix.size() && name.compare(0, kPrefix.size(), kPrefix) == 0 &&
         name.compare(name.size() - kSuffix.size(), kSuffix.size(), kSuffix) == 0;
}

// A title split before its own extension ("図面.zrv" → "図面", ".zrv").
void SplitExtension(const std::string& title, std::string& stem, std::string& ext) {
  const size_t dot = title.rfind('.');
  if (dot == std::string::npos || dot == 0) {
    stem = title;
    ext.clear();
  } else {
    stem = title.substr(0, dot);
    ext = title.substr(dot);
  }
}

bool Exists(const std::string& path) {
  std::error_code ec;
  return fs::exists(fs::path(path), ec);
}

const std::string kLockPrefix = ".run-";
const std::string kLockSuffix = ".lock";

bool IsLockName(const std::string& name) {
  return name.size() > kLockPrefix.size() + kLockSuffix.size() &&
         name.compare(0, kLockPrefix.size(), kLockPrefix) == 0 &&
         name.compare(name.size() - kLockSuffix.size(), kLockSuffix.size(), kLockSuffix) == 0;
}

// The file paths a run's lock file lists, one a line.
std::vector<std::string> ReadRunList(int fd) {
  std::string text;
  char buf[4096];
  for (off_t at = 0;;) {
    const ssize_t n = pread(fd, buf, sizeof buf, at);
    if (n <= 0) break;
    text.append(buf, size_t(n));
    at += n;
  }
  std::vector<std::string> out;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);)
    if (!line.empty()) out.push_back(line);
  return out;
}

// A lock file of another run, held while the recovery looks at it.
struct OtherRun {
  int fd = -1;
  std::string path;
  bool alive = false;
  std::vector<std::string> files;
};

}  // namespace

CAutoSaver::CAutoSaver(CString folder, Services services) : m_folder(std::move(folder)), m_s(std::move(services)) {}

CAutoSaver::~CAutoSaver() {
  if (m_lockFd < 0) return;
  std::error_code ec;
  fs::remove(fs::path(m_lockPath), ec);
  close(m_lockFd);
}

bool CAutoSaver::HoldRunLock() {
  if (m_lockFd >= 0) return true;
  std::error_code ec;
  fs::create_directories(fs::path(m_folder.str()), ec);
  static std::atomic<int> counter{0};
  for (int tries = 0; tries < 100; ++tries) {
    const std::string path = m_folder.str() + "/" + kLockPrefix + std::to_string(getpid()) + "-" +
                             std::to_string(counter++) + kLockSuffix;
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return false;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
      close(fd);
      continue;
    }
    m_lockFd = fd;
    m_lockPath = path;
    return true;
  }
  return false;
}

void CAutoSaver::WriteRunList(const CString& extra) {
  if (m_lockFd < 0) return;
  std::string text;
  for (const std::string& f : m_own) text += f + "\n";
  if (!extra.IsEmpty() && !m_own.count(extra.str())) text += extra.str() + "\n";
  if (ftruncate(m_lockFd, 0) != 0) return;
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = pwrite(m_lockFd, text.data() + done, text.size() - done, off_t(done));
    if (n <= 0) return;
    done += size_t(n);
  }
}

CString CAutoSaver::DefaultFolder() { return UserSettingsFolder() + "/temp_auto"; }

void CAutoSaver::Configure(bool on, int minutes) {
  m_bOn = on;
  m_nIntervalMs = std::clamp(minutes, 1, kMaxMinutes) * 60000;
  Arm();
}

void CAutoSaver::Arm() {
  if (m_s.killTimer) m_s.killTimer();
  if (m_bOn && m_s.setTimer) m_s.setTimer(m_nIntervalMs);
}

void CAutoSaver::OnTimer() {
  if (m_bBusy) {
    m_bPending = true;  // the periodic timer keeps running
    return;
  }
  if (m_s.waitCursor) m_s.waitCursor(true);
  AutoSaveAllDocuments();
  if (m_s.waitCursor) m_s.waitCursor(false);
  // The next save comes one full interval after this one.
  Arm();
  m_bPending = false;
}

void CAutoSaver::OnCommandState(int running) {
  m_bBusy = running;
  if (!running && m_bPending) OnTimer();
}

void CAutoSaver::AutoSaveAllDocuments() {
  if (!m_s.documents) return;
  const std::vector<CVuxWinDoc*> docs = m_s.documents();
  // Drawings closed since the last save take their files with them.
  std::vector<const CVuxWinDoc*> closed;
  for (const auto& [doc, slot] : m_paths)
    if (std::find(docs.begin(), docs.end(), doc) == docs.end()) closed.push_back(doc);
  for (const CVuxWinDoc* doc : closed) DocumentClosed(doc);
  for (CVuxWinDoc* doc : docs) {
    CString error;
    if (!AutoSave(doc, error)) AfxMessageBox(error, MB_OK | MB_ICONEXCLAMATION);
  }
}

CString CAutoSaver::NewPathFor(const CVuxWinDoc* doc) {
  std::string stem, ext;
  SplitExtension(doc->GetTitle().str(), stem, ext);
  for (int n = 1;; ++n) {
    const std::string name =
        kPrefix + (n == 1 ? stem + ext : stem + "(" + std::to_string(n) + ")" + ext) + kSuffix;
    const CString path = m_folder + "/" + name;
    bool taken = false;
    for (const auto& [other, slot] : m_paths)
      if (other != doc && slot.path == path) taken = true;
    // A file this run did not write belongs to an earlier run: kept.
    if (!taken && Exists(path.str()) && !m_own.count(path.str())) taken = true;
    if (!taken) return path;
  }
}

CString CAutoSaver::AutoSavePathOf(const CVuxWinDoc* doc) const {
  auto it = m_paths.find(doc);
  return it == m_paths.end() ? CString() : it->second.path;
}

bool CAutoSaver::AutoSave(CVuxWinDoc* doc, CString& error) {
  std::error_code ec;
  fs::create_directories(fs::path(m_folder.str()), ec);  // a folder that exists is fine
  // The name follows the title: a drawing saved under a new name gets a file
  // of that name, and its old file goes once the new one is written.
  const CString title = doc->GetTitle();
  Slot previous;
  auto it = m_paths.find(doc);
  if (it != m_paths.end() && it->second.title != title) {
    previous = it->second;
    m_paths.erase(it);
    it = m_paths.end();
  }
  const CString path = it != m_paths.end() ? it->second.path : NewPathFor(doc);
  m_paths[doc] = Slot{title, path};
  // Listed as this run's before it exists, so that no other run takes it
  // for an ended run's file.
  if (HoldRunLock()) WriteRunList(path);
  // Written at the current version whatever the drawing was read from, so
  // that a recovered drawing has everything; a copy, the drawing unchanged.
  if (!doc->WriteTo(path, kCurrentFileVersion, error)) {
    if (!previous.path.IsEmpty()) m_paths[doc] = previous;
    return false;
  }
  m_own.insert(path.str());
  if (!previous.path.IsEmpty() && previous.path != path && m_own.count(previous.path.str())) {
    fs::remove(fs::path(previous.path.str()), ec);
    m_own.erase(previous.path.str());
  }
  WriteRunList();
  return true;
}

void CAutoSaver::DocumentClosed(const CVuxWinDoc* doc) {
  auto it = m_paths.find(doc);
  if (it == m_paths.end()) return;
  std::error_code ec;
  if (m_own.count(it->second.path.str())) {
    fs::remove(fs::path(it->second.path.str()), ec);
    m_own.erase(it->second.path.str());
    WriteRunList();
  }
  m_paths.erase(it);
}

std::vector<CString> CAutoSaver::ListAutoSaveFiles() const {
  std::vector<CString> out;
  std::error_code ec;
  for (fs::directory_iterator it(fs::path(m_folder.str()), ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (IsAutoSaveName(name)) out.push_back(m_folder + "/" + name);
  }
  std::sort(out.begin(), out.end(), [](const CString& a, const CString& b) { return a.str() < b.str(); });
  return out;
}

CString CAutoSaver::GetAutoSaveCopyName(const CString& path) {
  const fs::path p(path.str());
  std::string name = p.filename().string();
  if (IsAutoSaveName(name)) name = name.substr(kPrefix.size(), name.size() - kPrefix.size() - kSuffix.size());
  std::string stem, ext;
  SplitExtension(name, stem, ext);
  const std::string copy = stem + kCopyMark + ext;
  const std::string folder = p.parent_path().string();
  return CString(folder.empty() ? copy : folder + "/" + copy);
}

int CAutoSaver::RecoverAutoSavedFiles(bool noAsk) {
  // The other runs' lock files: a lock that cannot be taken is a living
  // run's, whose files are not offered; the locks of ended runs are held
  // until the recovery is over.
  std::vector<OtherRun> runs;
  struct Release {
    std::vector<OtherRun>& runs;
    ~Release() {
      for (OtherRun& r : runs)
        if (r.fd >= 0) close(r.fd);
    }
  } release{runs};
  {
    std::error_code ec;
    for (fs::directory_iterator it(fs::path(m_folder.str()), ec), end; !ec && it != end; it.increment(ec)) {
      const std::string name = it->path().filename().string();
      const std::string path = m_folder.str() + "/" + name;
      if (!IsLockName(name) || path == m_lockPath) continue;
      OtherRun run;
      run.path = path;
      run.fd = open(path.c_str(), O_RDWR | O_CLOEXEC);
      if (run.fd < 0) continue;
      run.alive = flock(run.fd, LOCK_EX | LOCK_NB) != 0;
      run.files = ReadRunList(run.fd);
      runs.push_back(std::move(run));
    }
  }
  std::vector<CString> files = ListAutoSaveFiles();
  // Files this run wrote are not an earlier run's, nor those a living run lists.
  std::erase_if(files, [this, &runs](const CString& f) {
    if (m_own.count(f.str()) != 0) return true;
    for (const OtherRun& r : runs)
      if (r.alive && std::find(r.files.begin(), r.files.end(), f.str()) != r.files.end()) return true;
    return false;
  });
  if (files.empty()) return 0;
  if (!noAsk && AfxMessageBox(CString(kRecoverQuestion), MB_YESNO | MB_ICONQUESTION, CString(kRecoverCaption)) != IDYES)
    return 0;
  HoldRunLock();
  // Only the empty drawing of the start makes way, never one the user opened
  // or began.
  if (m_s.documents && m_s.closeUntouched) {
    const std::vector<CVuxWinDoc*> docs = m_s.documents();
    if (!docs.empty()) {
      CVuxWinDoc* first = docs.front();
      if (first->GetPathName().IsEmpty() && !first->IsModified() && !first->CanUndo() &&
          first->GetObjManage()->GetStrokeList()->GetCount() == 0 && m_s.closeUntouched(first))
        DocumentClosed(first);
    }
  }
  int recovered = 0;
  for (const CString& file : files) {
    CVuxWinDoc* doc = m_s.openRecovered ? m_s.openRecovered(file) : nullptr;
    if (!doc) {
      // A file that cannot be read is put aside under a name that is no
      // longer offered, and kept.
      std::error_code ec;
      fs::rename(fs::path(file.str()), fs::path(file.str() + ".damaged"), ec);
      continue;
    }
    doc->SetPathName(CString());
    doc->SetTitle(fs::path(GetAutoSaveCopyName(file).str()).filename().string());
    doc->SetModifiedFlag(true);
    // The file becomes this drawing's own: replaced by its next auto-save,
    // deleted at this run's normal exit.
    m_paths[doc] = Slot{doc->GetTitle(), file};
    m_own.insert(file.str());
    WriteRunList();
    ++recovered;
  }
  // The ended runs' files are this run's now (or put aside): their lock
  // files go.
  std::error_code ec;
  for (const OtherRun& r : runs)
    if (!r.alive) fs::remove(fs::path(r.path), ec);
  return recovered;
}

void CAutoSaver::DeleteAutoSavedFiles(const std::vector<CString>& keep) {
  std::error_code ec;
  for (const std::string& f : m_own) {
    if (std::find_if(keep.begin(), keep.end(), [&f](const CString& k) { return k.str() == f; }) != keep.end())
      continue;
    fs::remove(fs::path(f), ec);
  }
  m_own.clear();
  m_paths.clear();
  WriteRunList();
}
