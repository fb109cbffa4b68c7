/*
 * Keeps the list free of repeats and empty paths and within its size by checking or trimming at
 * each insertion.
 */
#include "shell/recentfiles.h"

#include <algorithm>

void CRecentFileList::Set(const std::vector<CString>& paths) {
  m_items.clear();
  for (const CString& p : paths) {
    if (p.IsEmpty() || std::find(m_items.begin(), m_items.end(), p) != m_items.end()) continue;
    if (int(m_items.size()) >= m_size) break;
    m_items.push_back(p);
  }
}

void CRecentFileList::Add(const CString& path) {
  if (path.IsEmpty()) return;
  // Erased before the insertion, so adding c to a, b, c gives c, a, b without a repeat.
  m_items.erase(std::remove(m_items.begin(), m_items.end(), path), m_items.end());
  m_items.insert(m_items.begin(), path);
  if (int(m_items.size()) > m_size) m_items.resize(size_t(m_size));
}

void CRecentFileList::Remove(int index) {
  if (index >= 0 && index < int(m_items.size())) m_items.erase(m_items.begin() + index);
}
