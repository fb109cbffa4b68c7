/*
 * Holds the texts by id, together with the ids that were claimed twice, in one table shared by all
 * functions here.
 */
#include "framework/resstring.h"

#include <unordered_map>

namespace {
struct Table {
  std::unordered_map<UINT, CString> texts;
  std::vector<UINT> conflicts;
};

// Built on the first call, so registrars that run during static initialisation find it ready in
// whatever order they run.
Table& TheTable() {
  static Table table;
  return table;
}
}  // namespace

CString LoadResString(UINT id) {
  const auto& texts = TheTable().texts;
  auto it = texts.find(id);
  return it == texts.end() ? CString() : it->second;
}

bool HasResString(UINT id) { return TheTable().texts.count(id) != 0; }

void RegisterResString(UINT id, const char* text) {
  Table& t = TheTable();
  const CString value(text ? text : "");
  // emplace leaves an existing entry alone. Each differing attempt lists the id again, so the
  // conflict list can hold duplicates.
  auto [it, added] = t.texts.emplace(id, value);
  if (!added && it->second != value) t.conflicts.push_back(id);
}

void RegisterResStrings(std::initializer_list<std::pair<UINT, const char*>> strings) {
  for (const auto& [id, text] : strings) RegisterResString(id, text);
}

std::vector<UINT> ResStringConflicts() { return TheTable().conflicts; }
