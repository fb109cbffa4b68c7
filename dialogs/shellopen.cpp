/*
 * Holds one replaceable handler, created on first use in a function-local static, and calls it
 * directly on the caller's thread.
 */
#include "dialogs/shellopen.h"

namespace {
ShellOpenHandler& Handler() {
  static ShellOpenHandler h;
  return h;
}
}  // namespace

ShellOpenHandler SetShellOpenHandler(ShellOpenHandler handler) {
  ShellOpenHandler old = std::move(Handler());
  Handler() = std::move(handler);
  return old;
}

void ShellOpen(const CString& pathOrUrl) {
  if (!pathOrUrl.IsEmpty() && Handler()) Handler()(pathOrUrl);
}
