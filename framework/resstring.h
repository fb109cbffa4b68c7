#pragma once
// The program's string table (the framework's resource chain): the main
// program registers its strings at start; libraries load them by id.
#include <initializer_list>
#include <utility>

#include "interfaces/win/cstring.h"
#include "interfaces/win/wintypes.h"

// Empty text when the id is not registered.
CString LoadResString(UINT id);
void RegisterResString(UINT id, const char* text);
void RegisterResStrings(std::initializer_list<std::pair<UINT, const char*>> strings);
