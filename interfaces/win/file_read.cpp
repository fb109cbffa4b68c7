/*
 * Loads a regular file into a string and turns errno values into Japanese sentences. ReadWholeFile
 * opens, checks the type and then reads to the end; its failures leave through one lambda that
 * empties the output and fills whichever reports were asked for. SystemErrorText words those
 * reports, and also the ones in file_replace.cpp.
 */
#include "interfaces/win/file_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

CString SystemErrorText(int err) {
  switch (err) {
    case ENOENT:
    case ENOTDIR: return "ファイルが見つかりません。";
    case EACCES:
    case EPERM: return "ファイルを扱う権限がありません。";
    case EISDIR: return "ファイルではなくフォルダです。";
    case EINVAL: return "普通のファイルではありません。";
    case ENOSPC:
    case EDQUOT: return "ディスクの空きが足りません。";
    case EROFS: return "書き込みできない場所です。";
    case EMFILE:
    case ENFILE: return "開いているファイルが多すぎます。";
    case ENAMETOOLONG: return "ファイル名が長すぎます。";
    case ENOMEM: return "メモリが足りません。";
    case EBUSY:
    case ETXTBSY: return "ファイルが使用中です。";
    case EEXIST: return "同じ名前のファイルがあります。";
    case EXDEV: return "別のドライブへは移せません。";
    case EIO: return "装置の読み書きでエラーが起きました。";
    default: return CString::Formatted("ファイルを扱えません (エラー番号 %d)。", err);
  }
}

bool ReadWholeFile(const CString& path, std::string& bytes, CString* error, FileReadFailure* failure) {
  bytes.clear();
  auto fail = [&](const char* step, int err) {
    bytes.clear();
    if (error) *error = path + ": " + SystemErrorText(err);
    if (failure) *failure = FileReadFailure{step, err};
    return false;
  };
  // With O_NONBLOCK, opening a pipe that has no writer returns at once, so the type check below
  // can refuse it instead of the call hanging here.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return fail("open", errno);
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    // Saved first, because close may change errno.
    const int err = errno;
    ::close(fd);
    return fail("open", err);
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    return fail("type", S_ISDIR(st.st_mode) ? EISDIR : EINVAL);
  }
  // The size is only a hint for the allocation. The loop runs until read returns 0, so a file that
  // grows meanwhile is still read to its end.
  if (st.st_size > 0) bytes.reserve(size_t(st.st_size));
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      const int err = errno;
      ::close(fd);
      return fail("read", err);
    }
    bytes.append(buffer, size_t(n));
  }
  ::close(fd);
  return true;
}
