/*
 * Moves the drawing's coordinate origin: a point on the paper and the real value that belongs to
 * it. OnCommandChoice asks whether to pick a new point; Yes waits for OnLButtonDown, No takes the
 * current point, and both then call OnEntryStroke with the enough flag set. That method marks the
 * point, asks for the value and writes both through pointers into the view's data, recording an
 * undo step. Any other answer just ends the command.
 */
#include "programcommands/com50.h"

#include "dialogs/setcoordoridlg.h"
#include "framework/commandregistry.h"
#include "interfaces/vuxsub2/base/drawhelpers.h"
#include "interfaces/vuxsub2/base/viewinfo.h"
#include "interfaces/vuxsub2/store/objmanage.h"
#include "interfaces/win/dc.h"
#include "interfaces/win/messages.h"
#include "interfaces/win/prompter.h"

namespace {
const CommandRegistrar kRegistration({
    .number = 50,
    .className = "CCom50",
    .create = MakeCommand<CCom50>,
    .caption = "原寸座標の原点",
    .itemId = 32867,
    .strings = {},
});

const char* const kAsk = "原寸における座標の原点をマウスで変更できます。\n現在の原点を変更しますか？";

// The drawing's origin: the point on the paper and the real value there.
CDPoint* OriginPoint(IVuxView* view) {
  CViewInfo* info = view ? view->GetViewInfo() : nullptr;
  return info ? info->GetOriginPoint() : nullptr;
}
CDPoint* OriginValue(IVuxView* view) {
  CViewInfo* info = view ? view->GetViewInfo() : nullptr;
  // The value in the view info comes first; the view's own real origin stands in when there is
  // none.
  if (info && info->GetOriginValue()) return info->GetOriginValue();
  return view ? view->GetRealOrigin() : nullptr;
}
}  // namespace

CCom50::CCom50() {
  m_bAutoSet = 1;
  m_bPreConv = 1;
  m_bContinue = 0;
}

void CCom50::OnCommandChoice() {
  IVuxView* view = FindActiveView();
  if (view) view->SendCommand(ID_RESET_SNAPALL);
  ReSetEnough();
  switch (AfxMessageBox(kAsk, MB_YESNOCANCEL | MB_ICONINFORMATION, "座標原点")) {
    case IDYES: break;  // the click gives the point
    case IDNO:
      // Keeping the point still leads to the dialog, so the value alone can be changed.
      if (const CDPoint* p = OriginPoint(view)) m_ptPicked = *p;
      SetEnough();
      OnEntryStroke();
      break;
    default: PostSetCommand(0); break;
  }
}

unsigned long CCom50::OnLButtonDown(CDC*, CDPoint point) {
  m_ptPicked = point;
  SetEnough();
  OnEntryStroke();
  return 0;
}

CStroke* CCom50::OnEntryStroke() {
  IVuxView* view = FindActiveView();
  const bool enough = m_bEnough != 0;
  ReSetEnough();  // once: Esc afterwards only ends the command
  if (view && enough) {
    if (CDC* dc = view->GetClientDC()) {
      Symbol(dc, view->GetViewInfo(), m_ptPicked, 3);
      view->ReleaseClientDC(dc);
    }
    // The undo and redo steps below keep these two addresses, so both objects must stay in place
    // as long as such a step can run.
    CDPoint* point = OriginPoint(view);
    CDPoint* value = OriginValue(view);
    CSetCoordOriDlg dlg;
    if (value) {
      dlg.m_dX = value->x;
      dlg.m_dY = value->y;
    }
    // The dialog opens only when both targets exist; otherwise the command ends without a change.
    if (point && value && dlg.DoModal() == IDOK) {
      // Copied before the assignments, since the pointers will show the new values afterwards and
      // undo needs the old ones.
      const CDPoint oldPoint = *point, oldValue = *value;
      // Built from x and y alone, so a third coordinate of the click is not carried over.
      const CDPoint newPoint(m_ptPicked.x, m_ptPicked.y), newValue(dlg.m_dX, dlg.m_dY);
      *point = newPoint;
      *value = newValue;
      m_ptValue = newValue;
      if (CObjManage* manage = GetManage()) {
        // One undo step, and the drawing is modified.
        manage->RecordAction(
            [point, value, oldPoint, oldValue] {
              *point = oldPoint;
              *value = oldValue;
            },
            [point, value, newPoint, newValue] {
              *point = newPoint;
              *value = newValue;
            });
        manage->CountOneUp();
      }
      view->Invalidate();
    }
  }
  // Reached on each path, so the command ends after one try whether or not the dialog was
  // accepted.
  PostSetCommand(0);
  return nullptr;
}

CString CCom50::GetComCaption() { return CString(FindCommand(50)->caption); }
