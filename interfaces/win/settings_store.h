#pragma once
// The program's per-user settings store: the stand-in for the registry key of
// the application (company "VOSK", application "ZOREK5 Ver7.0").  Values live
// in sections; each value is an integer, a text or a block of bytes.  The
// store is an INI file kept by Qt underneath; no Qt type appears here.
//
// One program-wide store serves the application (App()); tests and tools
// point it at a file of their own with SetAppFile() or make a store of their
// own over any file.
#include <memory>
#include <vector>

#include "interfaces/win/cstring.h"
#include "interfaces/win/wintypes.h"

class CSettingsStore {
 public:
  static constexpr const char* kCompany = "VOSK";
  static constexpr const char* kApplication = "ZOREK5 Ver7.0";

  // A store over the INI file at `path` (created on the first write).
  explicit CSettingsStore(const CString& path);
  ~CSettingsStore();
  CSettingsStore(const CSettingsStore&) = delete;
  CSettingsStore& operator=(const CSettingsStore&) = delete;

  const CString& GetPath() const { return m_path; }

  // Integer value; `def` when the value is missing or not a whole number.
  int GetInt(const char* section, const char* entry, int def) const;
  // Text value; `def` when the value is missing.
  CString GetString(const char* section, const char* entry, const char* def = "") const;
  // Byte block; false (and `out` empty) when the value is missing.
  bool GetBinary(const char* section, const char* entry, std::vector<BYTE>& out) const;
  bool Contains(const char* section, const char* entry) const;

  void WriteInt(const char* section, const char* entry, int value);
  void WriteString(const char* section, const char* entry, const char* value);
  void WriteBinary(const char* section, const char* entry, const BYTE* data, size_t size);
  void RemoveEntry(const char* section, const char* entry);
  void RemoveSection(const char* section);

  // Writes pending changes to the file.  False when the file could not be
  // written; the file keeps its previous contents then.
  bool Flush();

  // The program-wide store.  Until SetAppFile is called it is the file
  // DefaultAppFile().
  static CSettingsStore& App();
  static void SetAppFile(const CString& path);
  // <per-user settings folder>/<application>.ini
  static CString DefaultAppFile();

 private:
  struct Impl;
  CString m_path;
  std::unique_ptr<Impl> m_impl;
};

// The per-user folder for files the program writes during a run (settings
// profile, string list …): <user configuration folder>/VOSK/ZOREK5 Ver7.0.
// The environment variable ZOREK5_CONFIG_DIR replaces it when set.  No
// trailing separator.
CString UserSettingsFolder();
