#pragma once
// The program-wide string list (the word history of the text dialog) and its
// file "_StrList.txt": CP932, one entry per line, CR LF; an empty line is an
// empty entry; no header and no count.  The reader accepts LF alone too.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "interfaces/win/cstring.h"

using CStringArray = std::vector<CString>;

constexpr const char* kStringListFileName = "_StrList.txt";

// The list of the run.
CStringArray& AppStringList();

enum class StringListLoad {
  Loaded,      // the file was read
  Missing,     // there is no file: the list is unchanged
  Unreadable,  // the file exists but cannot be read (or is too large): unchanged
};

// Appends the file's entries, in file order, to `list`.
StringListLoad LoadStringListFile(const CString& path, CStringArray& list);
// Replaces the file with the list (temporary file renamed over it).  An entry
// without a CP932 form is left out and named in `unencodable`.  False when
// the file could not be written; the old file is then as it was.
bool SaveStringListFile(const CString& path, const CStringArray& list, CStringArray* unencodable = nullptr);

// The file's bytes for a list, and the list of a file's bytes.
std::string RenderStringList(const CStringArray& list, CStringArray* unencodable = nullptr);
CStringArray ParseStringList(std::string_view bytes);

// Files larger than this are not read (a history list is a few kilobytes).
constexpr std::uintmax_t kMaxStringListFileSize = 16u << 20;
