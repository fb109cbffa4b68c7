#include "interfaces/vuxsub2/strokes/strokelist.h"

#include "interfaces/vuxsub2/strokes/stroke.h"
#include "interfaces/win/archive.h"
#include "interfaces/win/largemem.h"

IMPLEMENT_SERIAL(CStrokeList, CObject, 1)

void CStrokeList::AddTailList(CStrokeList* other) {
  if (!other || other == this) return;
  m_items.insert(m_items.end(), other->m_items.begin(), other->m_items.end());
  other->m_items.clear();
}

CStroke* CStrokeList::RemoveAt(int i) {
  if (i < 0 || i >= GetCount()) return nullptr;
  CStroke* s = m_items[size_t(i)];
  m_items.erase(m_items.begin() + i);
  return s;
}

void CStrokeList::DeleteAll() {
  for (CStroke* s : m_items) delete s;
  m_items.clear();
}

// Layout: framework count, then each stroke as an object with its class tag.
// Every stroke of a list is its own: the archive hands out a stroke to one
// owner only (ReadOwnedObject refuses a stroke that another list, or this
// one, took already, and a reference back to a part still being read), so
// the strokes read form a tree whatever the file says.  A null entry is
// damage too.
void CStrokeList::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar.WriteCount(uint32_t(m_items.size()));
    // A list's strokes are its own: nothing in the archive refers back to
    // them, so the archive need not remember their addresses.
    ar.Reserve(m_items.size() * 64);
    for (CStroke* s : m_items) ar.WriteOwnedObject(s);
    return;
  }
  uint32_t n = ar.ReadCount();
  ar.CheckCount(n, 2);
  // Each stroke is one entry of the reader's object table: room for them
  // all at once (bounded by the bytes left, like the count itself).
  ar.ReserveObjects(n);
  std::vector<CStroke*> read;
  largemem::ReserveLarge(read, n);
  // The list's pages made present on another thread while it fills (as
  // many as the bytes left can hold strokes, each at least 16 of them).
  largemem::Prefault ahead;
  ahead.Start(read.data(), read.data() + std::min<size_t>(n, ar.Remaining() / 16));
  try {
    for (uint32_t i = 0; i < n; ++i) {
      auto* s = static_cast<CStroke*>(ar.ReadOwnedObject(RUNTIME_CLASS(CStroke)));
      if (!s) CArchive::Throw(CArchiveException::badData, "stroke list: null stroke");
      read.push_back(s);
    }
  } catch (...) {
    for (CStroke* s : read) delete s;
    throw;
  }
  if (m_items.empty())
    m_items = std::move(read);  // a list read whole is not copied again
  else
    m_items.insert(m_items.end(), read.begin(), read.end());
}
