/*
 * Replaces a file by writing a temporary one in the same directory and renaming it over the
 * target. The overload taking bytes wraps WriteAll in a callback and hands it to the other
 * overload, which does all the work. Checks on the target come before the temporary file is
 * created; after that, each error exit removes it. The order write, permissions, fsync, close,
 * rename matters, since the rename makes the new contents visible.
 */
#include "interfaces/win/file_replace.h"
#include "interfaces/win/file_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {
CString ErrnoText(const char* what, int err) { return CString(what) + ": " + SystemErrorText(err); }
bool IsReadOnly(const std::string& path, const struct stat& st) {
  // Mode 0444 gives 0 here and counts as read-only even where access would succeed. access adds
  // what the bits don't show, such as a file system mounted read-only.
  return (st.st_mode & 0222) == 0 || ::access(path.c_str(), W_OK) != 0;
}
}  // namespace

bool IsWriteProtected(const CString& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && IsReadOnly(path.str(), st);
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A write of 0 bytes sets no errno, so one is supplied for callers that report it.
      if (n == 0) errno = EIO;
      return false;
    }
    bytes.remove_prefix(size_t(n));
  }
  return true;
}

bool WriteFileReplacing(const CString& path, std::string_view bytes, CString* error, FileReplaceFailure* failure) {
  return WriteFileReplacing(path, [bytes](int fd) { return WriteAll(fd, bytes); }, error, failure);
}

bool WriteFileReplacing(const CString& path, const std::function<bool(int fd)>& write, CString* error,
                        FileReplaceFailure* failure) {
  auto fail = [&](const char* step, int err, const CString& text) {
    if (error) *error = text;
    if (failure) *failure = FileReplaceFailure{step, err};
    return false;
  };
  // Write beside the file a link points to, so the link stays a link.
  std::string target = path.str();
  struct stat st {};
  if (lstat(target.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    if (char* real = realpath(target.c_str(), nullptr)) {
      target = real;
      std::free(real);
    }
  }
  // From here st describes the resolved target; its mode is used again for the permissions below.
  const bool exists = stat(target.c_str(), &st) == 0;
  if (exists && !S_ISREG(st.st_mode))
    return fail("rename", S_ISDIR(st.st_mode) ? EISDIR : EINVAL, CString(target) + ": 通常のファイルではありません");
  // A read-only file is not replaced (a rename would replace it whatever its
  // mode), nor one that this user may not write.
  if (exists && IsReadOnly(target, st))
    return fail("open", EACCES, CString(target) + ": 読み取り専用のファイルには上書きできません");

  const size_t slash = target.rfind('/');
  const std::string dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : target.substr(0, slash));
  const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
  // Same directory, because rename can't cross file systems. "/a/b.txt" gives dir "/a" and the
  // template "/a/.b.txt.XXXXXX"; mkstemp writes the real name into tmp.
  std::string tmp = (slash == std::string::npos ? std::string() : target.substr(0, slash + 1)) + "." + base + ".XXXXXX";
  const int fd = mkstemp(tmp.data());
  if (fd < 0) {
    const int err = errno;
    return fail("open", err, ErrnoText(dir.c_str(), err));
  }

  auto abandon = [&](const char* step, int err) {
    ::close(fd);
    ::unlink(tmp.c_str());
    return fail(step, err, ErrnoText(tmp.c_str(), err));
  };
  // Cleared so that a callback failing without setting errno is reported as EIO, not as some older
  // error.
  errno = 0;
  if (!write(fd)) return abandon("write", errno ? errno : EIO);
  // A new file gets the usual permissions, a replaced one keeps its own.
  mode_t mode = 0666;
  if (exists) {
    mode = st.st_mode & 07777;
  } else {
    // The umask can only be read by setting it, so it is put back at once. With 022 a new file
    // gets 0644; mkstemp alone would leave it 0600.
    const mode_t mask = umask(0);
    umask(mask);
    mode &= ~mask;
  }
  fchmod(fd, mode);
  // Without this flush before the rename, a crash could leave the target's name on incomplete
  // contents.
  if (::fsync(fd) != 0) return abandon("fsync", errno);
  // abandon isn't used from here on, as it would close the descriptor a second time.
  if (::close(fd) != 0) {
    const int err = errno;
    ::unlink(tmp.c_str());
    return fail("close", err, ErrnoText(tmp.c_str(), err));
  }
  if (std::rename(tmp.c_str(), target.c_str()) != 0) {
    const int err = errno;
    ::unlink(tmp.c_str());
    return fail("rename", err, ErrnoText(target.c_str(), err));
  }
  // Flushes the directory so that the rename itself survives a crash. The replacement has already
  // happened, so the outcome doesn't change the result.
  const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return true;
}
