#pragma once
// Where the anchor-design program TALVEN is installed: the path registered by
// the link dialog, kept in the program's settings store (section "Talven",
// entry "Path"), where the anchor functions find it.
#include "interfaces/win/cstring.h"

class CSettingsStore;

// The registered path; empty when no program is linked.
CString GetRegistratedTalvenPath();
// Stores the path; an empty path removes the link.
void RegisterTalvenPath(const CString& path);
// The same on a given store (tests, tools).
CString GetRegistratedTalvenPath(const CSettingsStore& store);
void RegisterTalvenPath(CSettingsStore& store, const CString& path);

// Whether a top-level window of that title exists.  The anchor-design
// program is a Windows program and never runs beside this one on Linux: the
// answer is always no.
bool IsExistSpecificWindow(const CString& windowName);
