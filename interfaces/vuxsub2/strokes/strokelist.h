#pragma once
// CStrokeList: a plain list of stroke pointers, the container of this layer
// (a part's own strokes, line forms and cut pieces handed out by strokes).
// Like the framework's object lists it frees its strokes only through
// DeleteAll; deleting the list object frees the list alone.
#include <vector>

#include "interfaces/win/object.h"

class CStroke;
class CArchive;

class CStrokeList : public CObject {
  DECLARE_SERIAL(CStrokeList)

 public:
  CStrokeList() = default;
  ~CStrokeList() override = default;
  CStrokeList(const CStrokeList&) = delete;
  CStrokeList& operator=(const CStrokeList&) = delete;

  int GetCount() const { return int(m_items.size()); }
  bool IsEmpty() const { return m_items.empty(); }
  CStroke* GetAt(int i) const { return (i >= 0 && i < GetCount()) ? m_items[size_t(i)] : nullptr; }
  CStroke* GetHead() const { return m_items.empty() ? nullptr : m_items.front(); }
  CStroke* GetTail() const { return m_items.empty() ? nullptr : m_items.back(); }
  void AddTail(CStroke* s) { if (s) m_items.push_back(s); }
  // Takes over every stroke of `other` (which is left empty).
  void AddTailList(CStrokeList* other);
  // Removes (without deleting) and returns stroke i.
  CStroke* RemoveAt(int i);
  // Drops the pointers.
  void RemoveAll() { m_items.clear(); }
  // Deletes the strokes and empties the list.
  void DeleteAll();

  std::vector<CStroke*>::const_iterator begin() const { return m_items.begin(); }
  std::vector<CStroke*>::const_iterator end() const { return m_items.end(); }
  std::vector<CStroke*>& Items() { return m_items; }
  const std::vector<CStroke*>& Items() const { return m_items; }

  // Count (framework count) followed by every stroke as an object with its
  // class tag.  A damaged record throws CArchiveException; the strokes read
  // up to then are freed and the list keeps what it had before.
  void Serialize(CArchive& ar) override;

 private:
  std::vector<CStroke*> m_items;
};
