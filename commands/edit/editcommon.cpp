/*
 * Shared helpers for result lists, group ids and pens. Both list functions take the pointer by
 * reference and set it to null, so calling FreeList again after either of them does nothing.
 */
#include "commands/edit/editcommon.h"

#include <unordered_set>

#include "framework/groupid.h"
#include "framework/viewlink.h"
#include "interfaces/vuxsub2/store/myoblist.h"
#include "interfaces/vuxsub2/store/objmanage.h"
#include "interfaces/vuxsub2/strokes/stroke.h"
#include "interfaces/win/dc.h"

namespace editcmd {

void HandOverList(CMyObList*& list) {
  if (!list) return;
  IVuxView* view = FindActiveView();
  if (!view) {
    FreeList(list);
    return;
  }
  HandOverStrokes(*view, *list);
  delete list;
  list = nullptr;
}

void FreeList(CMyObList*& list) {
  if (!list) return;
  list->DeleteAll();
  delete list;
  list = nullptr;
}

int FreshGroupBase(CObjManage* manage, const CMyObList* list) {
  if (!manage) return 0;
  size_t groups = 0;
  if (list) {
    // Counts groups, not strokes: ids 5, 5, 8 and 0 make two groups, as 0 means no group.
    std::unordered_set<int> ids;
    for (const CStroke* s : list->Items())
      if (s->GetGroupID() != 0) ids.insert(s->GetGroupID());
    groups = ids.size();
  }
  int base = manage->GetMaxGroupID();
  // The limit itself counts as used. With a limit of 100 and a base of 90, nine groups fit (91 to
  // 99), while ten would reach 100 and cause the renumbering.
  if (groups > 0 && size_t(CObjManage::MAX_GROUP_ID) - size_t(base) <= groups) base = manage->TidyGroupID();
  return base;
}

// The leading :: reaches the global function; the bare name would also find this one.
int NewGroupID(CObjManage* manage) { return ::NewGroupID(manage); }

int CurrentLineType(IVuxView* view) {
  const int lt = view ? view->GetDrawingValue(DV_LINETYPE) : 0;
  return lt < 0 ? 0 : lt;
}

CPen* SelectRubberPen(IVuxView* view, CDC* dc) {
  if (!view || !dc) return nullptr;
  CPen* pen = view->GetPenObject(PEN_RUBBERBAND, 0);
  return pen ? dc->SelectObject(pen) : nullptr;
}

}  // namespace editcmd
