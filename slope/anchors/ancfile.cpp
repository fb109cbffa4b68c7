#include "slope/anchors/ancfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "interfaces/win/archive.h"
#include "slope/anchors/anchor.h"
#include "slope/anchors/anctype.h"

namespace {

CAncFileResult Fail(CAncFileResult::Status status, const char* message, const CString& detail = CString()) {
  CAncFileResult r;
  r.status = status;
  if (message) r.messages.emplace_back(message);
  r.detail = detail;
  return r;
}

CString ErrnoText(const char* what) { return CString(std::string(what) + ": " + std::strerror(errno)); }

// Writes all bytes to a new temporary file in the target's folder, flushes
// it to disk and renames it over the target.  The temporary file is removed
// on any failure.
bool WriteFileReplacing(const std::string& path, const std::string& bytes, CString& error) {
  // The folder part of the path, kept with its slash ("" for the current folder).
  const size_t slash = path.rfind('/');
  const std::string dir = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  std::string tmp = dir + ".zka-XXXXXX";
  const int fd = mkstemp(tmp.data());
  if (fd < 0) {
    error = ErrnoText("cannot create a temporary file");
    return false;
  }
  // The new file gets the mode of the file it replaces, or the usual mode of
  // a new file.
  struct stat st {};
  mode_t mode;
  if (stat(path.c_str(), &st) == 0) {
    mode = st.st_mode & 07777;
  } else {
    const mode_t mask = umask(0);
    umask(mask);
    mode = 0666 & ~mask;
  }
  bool ok = fchmod(fd, mode) == 0;
  size_t done = 0;
  while (ok && done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      ok = false;
      break;
    }
    done += size_t(n);
  }
  if (ok) ok = fsync(fd) == 0;
  if (!ok) error = ErrnoText("cannot write");
  if (close(fd) != 0 && ok) {
    error = ErrnoText("cannot close");
    ok = false;
  }
  if (ok && std::rename(tmp.c_str(), path.c_str()) != 0) {
    error = ErrnoText("cannot replace the file");
    ok = false;
  }
  if (!ok) unlink(tmp.c_str());
  return ok;
}

}  // namespace

CAncFileResult SerializeAnc(CArchive& ar, CAncArray& grid, CAncTypeArray& types) {
  if (ar.IsStoring()) {
    ar << CString(kAncFileMagic);
    ar << int32_t(kAncFileVersion);
    grid.SerializeData(ar, kAncFileVersion);
    types.SerializeData(ar, kAncFileVersion);
    return {};
  }

  CAncFileResult r;
  try {
    const CString magic = ar.ReadCString();
    if (!(magic == kAncFileMagic)) return Fail(CAncFileResult::wrongMagic, kAncMsgWrongFormat);
    int32_t version;
    ar >> version;
    if (version <= 0) r.messages.emplace_back(kAncMsgOldVersion);
    CAncArray newGrid;
    CAncTypeArray newTypes;
    newGrid.SerializeData(ar, version);
    newTypes.SerializeData(ar, version);
    grid.Copy(&newGrid);
    types.Copy(&newTypes);
  } catch (const CArchiveException& e) {
    r.status = CAncFileResult::damaged;
    r.messages.emplace_back(kAncMsgCannotRead);
    r.detail = e.what();
  }
  return r;
}

CAncFileResult WriteAncFile(const CString& path, CAncArray& grid, CAncTypeArray& types) {
  if (path.IsEmpty()) return Fail(CAncFileResult::emptyPath, kAncMsgCannotWrite);
  CArchive ar;
  try {
    SerializeAnc(ar, grid, types);
  } catch (const CArchiveException& e) {
    // A text that the file's code page cannot hold.
    return Fail(CAncFileResult::cannotWrite, kAncMsgCannotWrite, CString(e.what()));
  }
  CString error;
  if (!WriteFileReplacing(path.str(), ar.GetBuffer(), error))
    return Fail(CAncFileResult::cannotWrite, kAncMsgCannotWrite, error);
  return {};
}

CAncFileResult ReadAncFile(const CString& path, CAncArray& grid, CAncTypeArray& types) {
  if (path.IsEmpty()) return Fail(CAncFileResult::emptyPath, kAncMsgCannotRead);
  std::ifstream in(path.str(), std::ios::binary);
  if (!in) return Fail(CAncFileResult::cannotOpen, nullptr, ErrnoText("cannot open"));
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return Fail(CAncFileResult::cannotOpen, nullptr, ErrnoText("cannot read"));
  CArchive ar(bytes);
  return SerializeAnc(ar, grid, types);
}
