/*
 * Copies the selection from a base point to each further click, and supplies the selection phase
 * and band handling that derived commands reuse. The first click stores the base point and fills
 * m_pWork; later clicks set the target and send a confirmation, which leads to OnEntryStroke.
 * There the enough flag separates placing a copy from ending the series. m_nMoveStat tracks
 * whether a band is on the screen and must be right before anything is drawn in XOR.
 */
#include "commands/edit/com21.h"

#include "commands/edit/editcommon.h"
#include "framework/commandregistry.h"
#include "framework/resstring.h"
#include "framework/viewlink.h"
#include "interfaces/vuxsub2/base/drawhelpers.h"
#include "interfaces/vuxsub2/base/viewinfo.h"
#include "interfaces/vuxsub2/store/objmanage.h"
#include "interfaces/vuxsub2/strokes/stroke.h"
#include "interfaces/win/dc.h"
#include "interfaces/win/messages.h"

namespace {
const CommandRegistrar kRegistration({
    .number = 21,
    .className = "CCom21",
    .create = MakeCommand<CCom21>,
    .caption = "コピー",
    .itemId = 32792,
    .strings = {{IDS_COM21_SELECT, "コピーする図形を選択してください。"},
                {IDS_COM21_BASE, "コピー元の位置を指定してください。"},
                {IDS_COM21_TARGET, "コピー先の位置を指定してください。"}},
});
}  // namespace

CCom21::CCom21() {
  m_bPreConv = 1;
  m_bAutoSet = 1;
  m_strGuide[0] = LoadResString(IDS_COM21_SELECT);
  m_strGuide[1] = LoadResString(IDS_COM21_BASE);
  m_strGuide[2] = LoadResString(IDS_COM21_TARGET);
}

CCom21::~CCom21() { editcmd::FreeList(m_pWork); }

void CCom21::OnCommandChoice() {
  CObjManage* manage = GetManage();
  // An existing selection skips the selection phase, so the first click is already the base point.
  if (manage && manage->IsSnaped()) {
    SetSelectEnter();
    return;
  }
  m_bPointInput = 0;
  m_bSelecting = 1;
  SetMouseType(CURSOR_SELECT);
}

void CCom21::SetSelectEnter() {
  m_bPointInput = 1;
  m_bSelecting = 0;
  m_bSelected = 1;
  SetMouseType(CURSOR_DRAW);
}

bool CCom21::CheckSelection() {
  CObjManage* manage = GetManage();
  if (manage && manage->IsSnaped()) return true;
  // The selection can vanish between clicks, so the flags are put back to the selecting state.
  // m_nCT is left as it is.
  m_bSelecting = 1;
  m_bPointInput = 0;
  m_bSelected = 0;
  SetMouseType(CURSOR_SELECT);
  return false;
}

CMyObList* CCom21::CopySelection(const CDPoint& offset) {
  CObjManage* manage = GetManage();
  if (!manage) return nullptr;
  CWaitCursor wait;
  return manage->MakeGroupFromSnap(offset, 1);
}

unsigned long CCom21::OnLButtonDown(CDC*, CDPoint point) {
  if (!CheckSelection()) return 0;
  if (m_nCT == 0) {
    ReSetEnough();
    m_ptBase = CDPoint(point.x, point.y);
    editcmd::FreeList(m_pWork);
    // The copies are held relative to the base point, so drawing them at the cursor needs no
    // further subtraction.
    m_pWork = CopySelection(m_ptBase);
    m_nMoveStat = MOVE_NONE;
    m_nCT = 1;
    return 0;
  }
  // Every further click places one more copy from the same base point.
  m_bMemorize = 0;
  m_ptTarget = CDPoint(point.x, point.y);
  // The flag must be set before the confirmation is sent: OnEntryStroke takes a confirmation
  // without it as the end of the series and frees the list.
  SetEnough();
  if (IVuxView* view = FindActiveView()) view->SendCommand(ID_ENTRY_CONFIRM);
  AddCT();
  return 0;
}

void CCom21::DrawRubberBand(CDC* dc, const CDPoint& at) {
  IVuxView* view = FindActiveView();
  if (!view || !dc || !m_pWork) return;
  // A band of many strokes is taken off by painting the view again (in
  // bands on several threads) rather than by drawing every stroke once
  // more on this one; the repaint leaves no band drawn.
  if (m_nMoveStat == MOVE_ERASE && size_t(m_pWork->GetCount()) >= kShownByRepaint) {
    view->Invalidate();
    return;
  }
  CViewInfo* info = view->GetViewInfo();
  MyLine(dc, info, m_ptBase, at);
  m_pWork->Draw(dc, info, at, DRAW_TEMP, 0);
}

void CCom21::MoveBand(CDC* dc, const CDPoint& point) {
  if (!dc || !m_pWork || m_nCT < 1) return;
  // The old pen goes back into the device context after the move, and only if one was returned.
  CPen* old = editcmd::SelectRubberPen(FindActiveView(), dc);
  MoveRubberBand(dc, point);
  if (old) dc->SelectObject(old);
}

void CCom21::OnMouseMove(CDC* dc, CDPoint point) { MoveBand(dc, point); }

void CCom21::EraseBand() {
  if (m_nMoveStat != MOVE_DRAWN) return;
  IVuxView* view = FindActiveView();
  CDC* dc = view ? view->GetClientDC() : nullptr;
  if (!dc) return;
  XORmode(dc);
  m_nMoveStat = MOVE_ERASE;
  // This is a virtual call, so a derived command erases the band with its own drawing. It runs at
  // m_CurPoint, where the band was last drawn, because XOR removes a line only when the same line
  // is drawn again.
  OnMouseMove(dc, m_CurPoint);
  PSETmode(dc);
  view->ReleaseClientDC(dc);
  m_nMoveStat = MOVE_NONE;
}

void CCom21::BaseEntryStep() {
  EnsureRubberBandDrawn();
  CComBase::OnEntryStroke();
}

CStroke* CCom21::OnEntryStroke() {
  BaseEntryStep();
  if (m_pWork) {
    if (m_bEnough) {
      CWaitCursor wait;
      CObjManage* manage = GetManage();
      // Offsets are subtracted, hence the negated target. With base (10,5) and target (30,5), a
      // point at (12,5) is held as (2,0) and lands at (32,5). m_pWork itself stays untouched for
      // the next copy.
      CMyObList* result = m_pWork->Copy(CDPoint(-m_ptTarget.x, -m_ptTarget.y));
      // The new group ids keep a copy from being grouped with its source or with earlier copies.
      result->SetAnotherGroupID(editcmd::FreshGroupBase(manage, result));
      editcmd::HandOverList(result);
      OnEntryStrokeAfter();
    } else {
      editcmd::FreeList(m_pWork);
    }
  }
  m_nMoveStat = MOVE_NONE;
  return nullptr;
}

void CCom21::GetGuideString(CString& guide) {
  if (!m_bSelected) guide = m_strGuide[0];
  else guide = m_nCT == 0 ? m_strGuide[1] : m_strGuide[2];
}

CString CCom21::GetComCaption() { return CString(FindCommand(21)->caption); }
