/*
 * Holds the run-wide part and hatch settings and the two file paths. Each path accessor returns
 * the bound string if there is one and the local one otherwise, so callers use the same reference
 * either way.
 */
#include "commands/parts/partvalues.h"

#include <string>

namespace {
CString g_partPath = "部品\\";
CString g_hatchPath = "ハッチ\\";
CString* g_boundPart = nullptr;
CString* g_boundHatch = nullptr;
}  // namespace

CPartValues& PartValues() {
  static CPartValues values;
  return values;
}

CString& PartPath() { return g_boundPart ? *g_boundPart : g_partPath; }
CString& HatchPath() { return g_boundHatch ? *g_boundHatch : g_hatchPath; }

// Only the pointers are kept: a bound string must outlive its use here or be unbound with null.
void BindPartPaths(CString* partPath, CString* hatchPath) {
  g_boundPart = partPath;
  g_boundHatch = hatchPath;
}

void ResetPartValues() {
  PartValues() = CPartValues();
  // Assigned through the accessors, so a bound value is overwritten as well.
  PartPath() = "部品\\";
  HatchPath() = "ハッチ\\";
}

// Both kinds of separator count, and only the last dot cuts: "a/b.c.zrp" gives "b.c".
CString PartNameFromPath(const CString& path) {
  const std::string& s = path.str();
  const size_t sep = s.find_last_of("/\\");
  std::string name = sep == std::string::npos ? s : s.substr(sep + 1);
  // The real extension, whatever its length; a name that is only an
  // extension (".zrp") keeps it.
  const size_t dot = name.find_last_of('.');
  if (dot != std::string::npos && dot > 0) name.erase(dot);
  return CString(name);
}
