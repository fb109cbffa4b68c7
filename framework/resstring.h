#pragma once
// The program's one string table (the framework's resource chain).  Every
// library registers its own strings, under named ids, when it is loaded
// (StringTableRegistrar); commands register their guide texts with their
// command registration.  Code loads texts by id and names no text itself.
#include <initializer_list>
#include <utility>
#include <vector>

#include "interfaces/win/cstring.h"
#include "interfaces/win/wintypes.h"

// Empty text when the id is not registered.
CString LoadResString(UINT id);
// True when the id has a text.
bool HasResString(UINT id);

// Enters a text.  An id that already has another text keeps its first text,
// and the id is listed by ResStringConflicts (two libraries claimed one id);
// the same text again is no conflict.
void RegisterResString(UINT id, const char* text);
void RegisterResStrings(std::initializer_list<std::pair<UINT, const char*>> strings);
std::vector<UINT> ResStringConflicts();

// Registers a library's strings when the library is loaded.
struct StringTableRegistrar {
  StringTableRegistrar(std::initializer_list<std::pair<UINT, const char*>> strings) { RegisterResStrings(strings); }
};
