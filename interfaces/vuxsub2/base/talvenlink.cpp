/*
 * Reads and writes one settings entry that holds a program path; the overloads without a store
 * pass the application's own store to those that do the work.
 */
#include "interfaces/vuxsub2/base/talvenlink.h"

#include "interfaces/win/settings_store.h"

namespace {
constexpr const char* kSection = "Talven";
constexpr const char* kEntry = "Path";
}  // namespace

CString GetRegistratedTalvenPath(const CSettingsStore& store) { return store.GetString(kSection, kEntry, ""); }

void RegisterTalvenPath(CSettingsStore& store, const CString& path) {
  if (path.IsEmpty()) store.RemoveEntry(kSection, kEntry);
  else store.WriteString(kSection, kEntry, path.c_str());
  // Follows a removal as well as a write.
  store.Flush();
}

CString GetRegistratedTalvenPath() { return GetRegistratedTalvenPath(CSettingsStore::App()); }

void RegisterTalvenPath(const CString& path) { RegisterTalvenPath(CSettingsStore::App(), path); }

bool IsExistSpecificWindow(const CString&) { return false; }
