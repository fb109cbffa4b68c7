#pragma once
// The clipboard's text, for the dialogs' copy and paste of cells.  The Qt
// side installs the system clipboard; until then (and in tests) the text
// stays inside the process.
#include <functional>

#include "interfaces/win/cstring.h"

CString GetClipboardText();
void SetClipboardText(const CString& text);

// Installs the clipboard's reader and writer (empty functions: back to the
// text inside the process).
void SetTextClipboard(std::function<CString()> get, std::function<void(const CString&)> set);
