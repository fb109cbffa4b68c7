#pragma once
// Small helpers of the frame commands for their owning stroke lists.
#include <memory>
#include <vector>

#include "interfaces/vuxsub2/store/myoblist.h"
#include "interfaces/vuxsub2/strokes/line.h"

namespace framelists {

// Deletes the list with its strokes and nulls the pointer.
inline void FreeList(CMyObList*& list) {
  if (!list) return;
  list->DeleteAll();
  delete list;
  list = nullptr;
}

// An owning pointer to a list that goes with its strokes.
struct ListWithStrokes {
  void operator()(CMyObList* list) const { FreeList(list); }
};
using OwnedList = std::unique_ptr<CMyObList, ListWithStrokes>;

// Moves the strokes of `from` to the end of `to` and deletes the list object.
inline void AppendAndDrop(CMyObList* to, CMyObList*& from) {
  if (!from) return;
  to->AddTailList(from, 0);
  from->RemoveAll();
  delete from;
  from = nullptr;
}

inline CLine* AsLine(CStroke* s) {
  return s && s->GetStrokeType() == STROKE_LINE ? static_cast<CLine*>(s) : nullptr;
}

// Takes out and deletes the strokes for which `drop` answers true.
template <class Drop>
void DeleteIf(CMyObList* list, Drop drop) {
  if (!list) return;
  std::vector<CStroke*> keep;
  for (CStroke* s : list->Items()) {
    if (drop(s))
      delete s;
    else
      keep.push_back(s);
  }
  list->Items() = std::move(keep);
}

}  // namespace framelists
