#include "framework/resstring.h"

#include <unordered_map>

namespace {
std::unordered_map<UINT, CString>& Table() {
  static std::unordered_map<UINT, CString> table;
  return table;
}
}  // namespace

CString LoadResString(UINT id) {
  auto it = Table().find(id);
  return it == Table().end() ? CString() : it->second;
}

void RegisterResString(UINT id, const char* text) { Table()[id] = text; }

void RegisterResStrings(std::initializer_list<std::pair<UINT, const char*>> strings) {
  for (const auto& [id, text] : strings) Table()[id] = text;
}
