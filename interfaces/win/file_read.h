#pragma once
// Reading a whole file into memory.  Only regular files are read: a folder,
// a device or a pipe is refused (a folder opens on Linux and only its first
// read fails).  Errors are returned, never thrown.
#include <string>

#include "interfaces/win/cstring.h"

// The step that failed and its errno, for callers that word their own
// message.  Steps: "open", "type" (not a regular file), "read".
struct FileReadFailure {
  const char* step = nullptr;
  int err = 0;
};

// The user's words (Japanese, one line) for a failed file access of errno
// `err`: what the system says, in the program's language.
CString SystemErrorText(int err);

// Reads the file at `path` into `bytes`.  On failure `bytes` is empty,
// `error` (when given) holds the path and the system's reason, and
// `failure` (when given) names the step.
bool ReadWholeFile(const CString& path, std::string& bytes, CString* error = nullptr,
                   FileReadFailure* failure = nullptr);
