/*
 * Gathers the chosen end points of lines at one common point, the mean of their positions. Clicks
 * go to a rectangle selector, and once something is snapped a group is made from the selection.
 * Entering then shifts the flagged points in that group, erases the originals and puts the group
 * into the drawing. The group pointer is the state shared between these steps, and it is owned
 * here until the strokes are handed to the view.
 */
#include "slope/frames/com104.h"

#include "framework/commandregistry.h"
#include "framework/resstring.h"
#include "framework/snapstroke.h"
#include "framework/viewlink.h"
#include "interfaces/vuxsub2/base/drawhelpers.h"
#include "interfaces/vuxsub2/store/myoblist.h"
#include "interfaces/vuxsub2/store/objmanage.h"
#include "interfaces/vuxsub2/strokes/line.h"
#include "interfaces/win/dc.h"
#include "interfaces/win/messages.h"

namespace {
const CommandRegistrar kRegistration({
    .number = 104,
    .className = "CCom104",
    .create = MakeCommand<CCom104>,
    .caption = "１個所へ端点移動",
    .itemId = 32893,
    .strings = {{CCom104::IDS_COM104_WINDOW, "移動させる端点を矩形で囲み、「確定 Enter」してください。"}},
});
}  // namespace

CCom104::CCom104() {
  m_bPreConv = 1;
  m_bAutoSet = 0;
  m_strGuide[0] = LoadResString(IDS_COM104_WINDOW);
}

CCom104::~CCom104() { FreeGroup(); }

// Deletes the strokes along with the list, so it may run only while the group has not been entered
// into the drawing.
void CCom104::FreeGroup() {
  if (!m_pGroup) return;
  m_pGroup->DeleteAll();
  delete m_pGroup;
  m_pGroup = nullptr;
}

CString CCom104::GetComCaption() { return "１個所へ端点移動"; }

void CCom104::GetGuideString(CString& guide) { guide = m_strGuide[0]; }

void CCom104::OnCommandChoice() {
  m_bAutoSet = 0;
  if (IVuxView* view = FindActiveChildView()) view->SendCommand(ID_RESET_SNAPALL);
  SetMouseType(CURSOR_SELECT);
}

unsigned long CCom104::OnLButtonDown(CDC* dc, CDPoint point) {
  IVuxView* view = FindActiveView();
  if (!view || !view->GetViewInfo()) return 0;
  if (!m_pSelector) {
    ReSetEnough();
    m_bAutoSet = 0;
    m_pSelector = std::make_unique<CSnapStrokeRect>(0);
  }
  m_pSelector->OnLButtonDown(dc, point);
  CObjManage* manage = GetManage();
  if (manage && manage->IsSnaped()) {
    SetEnough();
    m_bAutoSet = 1;
    SetMouseType(CURSOR_DRAW);
    // A further click can change the selection, so the earlier group is dropped and built again.
    FreeGroup();
    m_pGroup = manage->MakeGroupFromSnap(CDPoint(), 1);
    AddCT();
  }
  return 0;
}

void CCom104::OnMouseMove(CDC* dc, CDPoint point) {
  IVuxView* view = FindActiveView();
  if (!view || !view->GetViewInfo()) return;
  if (m_pSelector) m_pSelector->OnMouseMove(dc, point);
}

// The window's band is the selector's: after a repaint it draws anew.
void CCom104::DrawTemp(CDC* dc) {
  if (m_pSelector) m_pSelector->DrawTemp(dc);
  CComBase::DrawTemp(dc);
}

// Works in two passes, because the mean must be complete before any point is overwritten. Flagged
// points at (0,0), (4,0) and (2,6) all move to (2,2). A point shared by several lines counts once
// for each line.
CDPoint CCom104::MovePoint() {
  CDPoint target(0, 0);
  if (!m_pGroup) return target;
  double sx = 0.0, sy = 0.0;
  long count = 0;
  for (CStroke* s : m_pGroup->Items()) {
    if (s->GetStrokeType() != STROKE_LINE) continue;
    for (const CDPoint& p : static_cast<CLine*>(s)->Points()) {
      if (!p.flag) continue;
      sx += p.x;
      sy += p.y;
      ++count;
    }
  }
  // With no flagged point there is nothing to average; leaving here avoids a division by zero and
  // keeps the group as it was.
  if (count == 0) return target;
  target = CDPoint(sx / double(count), sy / double(count));
  for (CStroke* s : m_pGroup->Items()) {
    if (s->GetStrokeType() != STROKE_LINE) continue;
    for (CDPoint& p : static_cast<CLine*>(s)->Points()) {
      if (!p.flag) continue;
      p.x = target.x;
      p.y = target.y;
    }
  }
  return target;
}

CStroke* CCom104::OnEntryStroke() {
  SetMouseType(CURSOR_SELECT);
  CObjManage* manage = GetManage();
  // While nothing is chosen yet, Enter belongs to the selector. If that completes a selection the
  // group is only prepared, and a further Enter carries out the move.
  if (!m_bEnough && m_pSelector) {
    m_pSelector->OnEntryStroke();
    if (manage && manage->IsSnaped()) {
      SetEnough();
      m_bAutoSet = 1;
      FreeGroup();
      m_pGroup = manage->MakeGroupFromSnap(CDPoint(), 1);
    }
    return nullptr;
  }
  m_pSelector.reset();
  CComBase::OnEntryStroke();
  IVuxView* view = FindActiveView();
  if (!m_bEnough || !m_pGroup || !manage || !view) return nullptr;
  MovePoint();
  // The originals go and the moved copies come in the same step: one undo
  // brings every original back.
  manage->EraseSnapedStroke(1, 0, 0);
  m_pGroup->SetSnapAll(0);
  for (CStroke* s : m_pGroup->Items()) s->ResetPointCapture();
  CMyObList* list = m_pGroup;
  // The member is cleared before the strokes are handed over, so that FreeGroup can no longer
  // delete them.
  m_pGroup = nullptr;
  list->SetStop(0);
  view->EntryStrokeList(list, 0);
  if (CDC* dc = view->GetClientDC()) {
    PSETmode(dc);
    dc->SetBkMode(TRANSPARENT);
    list->Draw(dc, view->GetViewInfo(), CDPoint(), DRAW_NORMAL, 0);
    view->ReleaseClientDC(dc);
  }
  // The strokes now belong to the drawing, so the list is emptied with RemoveAll and not DeleteAll
  // before it is deleted.
  list->RemoveAll();
  delete list;
  m_bAutoSet = 0;
  return OnEntryStrokeAfter();
}
