#pragma once
// The recent-file list of the File menu: newest first, at most 10 entries,
// each path once.
#include <vector>

#include "interfaces/win/cstring.h"

class CRecentFileList {
 public:
  explicit CRecentFileList(int size = 10) : m_size(size) {}
  // Replaces the list (empty entries and repeats dropped, cut to the size).
  void Set(const std::vector<CString>& paths);
  // Puts the path first; an entry of the same path moves there.
  void Add(const CString& path);
  void Remove(int index);
  const std::vector<CString>& Items() const { return m_items; }
  int GetSize() const { return m_size; }

 private:
  int m_size;
  std::vector<CString> m_items;
};
