/*
 * Draws strokes under construction and passes finished ones to the document. The two temporary
 * drawing helpers select a stroke's own pen, draw, and put the previous pen back. The hand-over
 * works on a copy of the caller's list, so the command keeps its own strokes and still has to free
 * them.
 */
#include "commands/annotate/annotdraw.h"

#include "framework/combase.h"
#include "framework/viewlink.h"
#include "interfaces/vuxsub2/base/viewinfo.h"
#include "interfaces/vuxsub2/strokes/stroke.h"
#include "interfaces/win/dc.h"

namespace annot {

void ListDeleter::operator()(CMyObList* list) const {
  if (!list) return;
  list->DeleteAll();
  delete list;
}

void DrawTempList(CDC* dc, CViewInfo* view, CMyObList* list) {
  if (!dc || !view || !list || list->IsEmpty()) return;
  CPen* old = list->GetHead()->SelectPen(dc, DRAW_TEMP, view);
  list->Draw(dc, view, CDPoint(), DRAW_TEMP, 0);
  if (old) dc->SelectObject(old);
}

void DrawTempStroke(CDC* dc, CViewInfo* view, CStroke* stroke) {
  if (!dc || !view || !stroke) return;
  CPen* old = stroke->SelectPen(dc, DRAW_TEMP, view);
  stroke->Draw(dc, view, DRAW_TEMP);
  if (old) dc->SelectObject(old);
}

bool HandOverList(CComBase& command, const CMyObList& list, int groupId) {
  IVuxView* view = FindActiveView();
  if (!view) return false;
  // A plain unique_ptr, not OwnedList: ListDeleter would delete the strokes, which the document is
  // about to own.
  std::unique_ptr<CMyObList> copy(list.Copy(CDPoint(0, 0)));
  if (!copy) return false;
  if (groupId > 0) copy->SetGroupID(groupId);
  copy->SetStop(0);
  // The strokes belong to the document from here on; the list object is ours.
  view->EntryStrokeList(copy.get(), 0);
  if (CDC* dc = view->GetClientDC()) {
    // Transparent mode keeps the gaps of dashed pens and the background of text from being filled;
    // the view's DC gets its old mode back before release.
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    copy->Draw(dc, view->GetViewInfo(), CDPoint(), DRAW_NORMAL, 0);
    dc->SetBkMode(oldMode);
    view->ReleaseClientDC(dc);
  }
  // Detaches the strokes without deleting them, so destroying the list object leaves the
  // document's strokes alone.
  copy->RemoveAll();
  command.OnEntryStrokeAfter();
  return true;
}

}  // namespace annot
