#pragma once
// Opening a file or a web page with the desktop's default program.  The
// program installs the desktop's opener; the desktop's failure is not
// reported.  Tests install a recorder.
#include <functional>

#include "interfaces/win/cstring.h"

using ShellOpenHandler = std::function<void(const CString& pathOrUrl)>;
// Returns the handler installed before.
ShellOpenHandler SetShellOpenHandler(ShellOpenHandler handler);
// Nothing happens for an empty text or without a handler.
void ShellOpen(const CString& pathOrUrl);
