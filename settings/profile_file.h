#pragma once
// The settings profile "_VuxProfl.prf": one text file (CP932, CR LF) that
// keeps, from one run to the next, the settings the program and its libraries
// hold in static variables.  Each line is a key right-aligned in three
// characters, one blank and the value.  The keys and their variables are the
// program-wide table of interfaces/win/profile_binding.h.
//
// Reading: the key is the number in the first three characters, the value
// everything from the fifth character on.  Unknown keys are skipped, a key
// given twice takes its last line.  An empty value keeps the variable (or
// sets the key's empty-value constant); a number key whose value is not a
// number or lies outside the key's range keeps the variable's initial value.
//
// Writing: every registered key in its fixed order, "%3d %d", "%3d %f" or
// "%3d %s"; the file is written beside the target and renamed over it, so a
// failed save leaves the previous file as it was.
#include <string>
#include <string_view>
#include <vector>

#include "interfaces/win/cstring.h"

class CProfileFile {
 public:
  static constexpr const char* kFileName = "_VuxProfl.prf";

  CProfileFile();
  // Stores the path and reads the file.
  explicit CProfileFile(const CString& path);
  ~CProfileFile() = default;  // does not save

  // Stores the path and reads the file.  False when it could not be opened;
  // every variable then keeps its value.
  bool Load(const CString& path);
  // Reads the user's profile, or the shipped default when the user has none.
  // The user's path is stored for Save either way.
  bool Load(const CString& userPath, const CString& shippedDefaultPath);

  // Writes the file at the stored path.  False when it could not be written
  // (GetLastError says why); the previous file is then untouched.  A text
  // that has no CP932 form is written empty and reported the same way.
  bool Save();

  const CString& GetPath() const { return m_path; }
  const CString& GetLastError() const { return m_error; }

  // The file's bytes for the current values (CP932, CR LF).  Keys whose text
  // has no CP932 form are written empty and listed in `unencodable`.
  static std::string Render(std::vector<int>* unencodable = nullptr);
  // Applies one line (without its line break) to the variables.
  static void ApplyLine(std::string_view line);

  // <per-user settings folder>/_VuxProfl.prf
  static CString UserProfilePath();
  // <data folder>/_VuxProfl.prf: the default shipped with the program.
  static CString ShippedDefaultPath(const CString& dataFolder);

 private:
  CString m_path;
  CString m_error;
};
