#pragma once
// Safe replacement of a whole file: the bytes go to a temporary file beside
// the target, are flushed to disk and renamed over the target only when
// everything was written.  A read-only target (no write permission for
// anyone, or none for this user) is not replaced: that is a failed write.  A failed write leaves the old file as it was and
// no temporary file behind.  A replaced file keeps its permissions (a new
// one gets the usual ones under the umask); a symbolic link stays a link and
// the file it points to is replaced.
#include <functional>
#include <string_view>

#include "interfaces/win/cstring.h"

// The step that failed and its errno, for callers that word their own
// message.  Steps: "open" (the temporary file), "write", "fsync", "close",
// "rename" (also for a target that is not a regular file).
struct FileReplaceFailure {
  const char* step = nullptr;
  int err = 0;
};

// True when `path` names an existing file that is not replaced: no write
// permission for anyone (looked at in the mode bits, so that it holds for
// root too), or none for this user.
bool IsWriteProtected(const CString& path);

// Writes `bytes` to `path` as above.  On failure `error` (when given) says
// why and `failure` (when given) names the step.
bool WriteFileReplacing(const CString& path, std::string_view bytes, CString* error = nullptr,
                        FileReplaceFailure* failure = nullptr);

// The same with the bytes written by `write` into the temporary file, whose
// descriptor it gets (for writers that stream their output instead of
// building it in memory first).  `write` returns false, with errno set, when
// it fails; the step is then "write".
bool WriteFileReplacing(const CString& path, const std::function<bool(int fd)>& write, CString* error = nullptr,
                        FileReplaceFailure* failure = nullptr);

// Writes all of `bytes` to `fd` (again after an interrupted or short write);
// false, with errno set, when the system refuses.
bool WriteAll(int fd, std::string_view bytes);
