/*
 * Adds a mirrored copy of the selection about an axis given by two clicks. The first click copies
 * the selection into m_pWork and fixes the axis start, mouse moves draw the mirrored copy through
 * DrawRubberBand, and the second click sets the axis end and sends the confirm command.
 * OnEntryStroke then mirrors the list and hands it over, or frees it when the axis was not
 * completed.
 */
#include "commands/edit/com25.h"

#include "commands/edit/editcommon.h"
#include "framework/commandregistry.h"
#include "framework/resstring.h"
#include "interfaces/vuxsub2/base/drawhelpers.h"
#include "interfaces/vuxsub2/base/viewinfo.h"
#include "interfaces/vuxsub2/store/objmanage.h"
#include "interfaces/win/dc.h"
#include "interfaces/win/messages.h"

namespace {
// Built during static initialisation. The number must match the one GetComCaption passes to
// FindCommand.
const CommandRegistrar kRegistration({
    .number = 25,
    .className = "CCom25",
    .create = MakeCommand<CCom25>,
    .caption = "ﾐﾗｰｺﾋﾟｰ",
    .itemId = 32810,
    .strings = {{IDS_COM25_SELECT, "ミラーコピー元の図形を選択してください。"},
                {IDS_COM25_START, "ミラーの中心線の開始点を指定してください。"},
                {IDS_COM25_END, "ミラーの中心線の終了点を指定してください。"}},
});
}  // namespace

CCom25::CCom25() {
  m_strGuide[0] = LoadResString(IDS_COM25_SELECT);
  m_strGuide[1] = LoadResString(IDS_COM25_START);
  m_strGuide[2] = LoadResString(IDS_COM25_END);
}

unsigned long CCom25::OnLButtonDown(CDC*, CDPoint point) {
  if (!CheckSelection()) return 0;
  const CDPoint p(point.x, point.y);
  if (m_nCT == 0) {
    ReSetEnough();
    m_vAxis.start = m_vAxis.end = p;
    // A list left from an abandoned axis is freed before the pointer is overwritten, or it would
    // leak.
    editcmd::FreeList(m_pWork);
    m_pWork = CopySelection(CDPoint());
    m_nMoveStat = MOVE_NONE;
    m_nCT = 1;
    return 0;
  }
  // An axis without a direction mirrors nowhere: the click is refused.
  if (p.x == m_vAxis.start.x && p.y == m_vAxis.start.y) return 0;
  m_vAxis.end = p;
  // The axis end and the enough state must be set before the confirm is sent, because
  // OnEntryStroke reads both.
  SetEnough();
  if (IVuxView* view = FindActiveView()) view->SendCommand(ID_ENTRY_CONFIRM);
  m_nCT = 0;
  return 0;
}

void CCom25::DrawRubberBand(CDC* dc, const CDPoint& at) {
  IVuxView* view = FindActiveView();
  if (!view || !dc || !m_pWork) return;
  CViewInfo* info = view->GetViewInfo();
  // With the cursor on the start point there is no direction to mirror about. From start (10,10),
  // a cursor at (10,20) mirrors about the vertical x = 10.
  if (!(at.x == m_vAxis.start.x && at.y == m_vAxis.start.y)) m_pWork->DrawMirror(dc, info, m_vAxis.start, at);
  MyLine(dc, info, m_vAxis.start, at);
}

void CCom25::OnMouseMove(CDC* dc, CDPoint point) { MoveBand(dc, point); }

CStroke* CCom25::OnEntryStroke() {
  BaseEntryStep();
  CObjManage* manage = GetManage();
  if (m_bEnough && m_pWork && manage) {
    CWaitCursor wait;
    m_pWork->Mirror(m_vAxis.start, m_vAxis.end);
    // The ids are changed while the list is still owned here; without new ones the copies would
    // share the groups of their originals.
    m_pWork->SetAnotherGroupID(editcmd::FreshGroupBase(manage, m_pWork));
    editcmd::HandOverList(m_pWork);
    OnEntryStrokeAfter();
  } else {
    editcmd::FreeList(m_pWork);
  }
  m_nMoveStat = MOVE_NONE;
  PostSetCommand(0);
  return nullptr;
}

void CCom25::GetGuideString(CString& guide) {
  if (!m_bSelected) guide = m_strGuide[0];
  else guide = m_nCT == 0 ? m_strGuide[1] : m_strGuide[2];
}

CString CCom25::GetComCaption() { return CString(FindCommand(25)->caption); }
