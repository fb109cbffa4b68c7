/*
 * Adds turned copies of the selection, one per target click or typed direction. Centre and
 * reference are handled by CCom23. Unlike a rotation, the originals stay, the value window remains
 * open and the click counter is not reset, so each later click is again a target.
 */
#include "commands/edit/com24.h"

#include "commands/edit/editcommon.h"
#include "framework/commandregistry.h"
#include "framework/resstring.h"
#include "interfaces/vuxsub2/base/geom.h"
#include "interfaces/vuxsub2/store/objmanage.h"
#include "interfaces/win/messages.h"

namespace {
const CommandRegistrar kRegistration({
    .number = 24,
    .className = "CCom24",
    .create = MakeCommand<CCom24>,
    .caption = "回転コピー",
    .itemId = 32820,
    .strings = {{IDS_COM24_SELECT, "回転ｺﾋﾟｰする図形を選択してください。"},
                {IDS_COM24_CENTRE, "回転ｺﾋﾟｰの中心を指定してください。"},
                {IDS_COM24_FROM, "回転ｺﾋﾟｰ元の角度を指定してください。"},
                {IDS_COM24_TO, "回転ｺﾋﾟｰ先の角度を指定してください。"}},
});
}  // namespace

CCom24::CCom24() {
  m_strGuide[0] = LoadResString(IDS_COM24_SELECT);
  m_strGuide[1] = LoadResString(IDS_COM24_CENTRE);
  m_strGuide[2] = LoadResString(IDS_COM24_FROM);
  m_strGuide[3] = LoadResString(IDS_COM24_TO);
}

unsigned long CCom24::OnLButtonDown(CDC*, CDPoint point) {
  if (!CheckSelection()) return 0;
  if (TakeCentreOrReference(point)) return 0;
  m_ptAngle = CDPoint(point.x, point.y);
  m_dAngle = GetSubAngle(m_ptBase, m_ptRef, m_ptAngle);
  SetEnough();
  if (IVuxView* view = FindActiveView()) view->SendCommand(ID_ENTRY_CONFIRM);
  // The counter stays at 2 or more, so TakeCentreOrReference declines the next click and it
  // becomes a target.
  AddCT();
  return 0;
}

void CCom24::OnMouseMove(CDC* dc, CDPoint point) { CCom23::OnMouseMove(dc, point); }

CStroke* CCom24::OnEntryStroke() {
  CObjManage* manage = GetManage();
  if (m_bEnough && m_pWork && manage) {
    const int ct = m_nCT;
    BaseEntryStep();
    // The counter is restored around the base step, so the series keeps its centre and reference.
    m_nCT = ct;
    CWaitCursor wait;
    // The turn is applied to a fresh copy, which leaves m_pWork unturned. With the reference at 0
    // degrees, targets of 30 and then 60 give copies turned by 30 and 60, not by 30 and 90.
    CMyObList* result = m_pWork->Copy(CDPoint());
    result->SetAnotherGroupID(editcmd::FreshGroupBase(manage, result));
    result->Rot(m_ptBase, m_dAngle);
    editcmd::HandOverList(result);
    OnEntryStrokeAfter();
    m_nMoveStat = MOVE_NONE;
    ShowValueWindow(true);
    return nullptr;
  }
  // Reached when the series ends without a target: the working list is dropped and the window
  // hidden.
  BaseEntryStep();
  editcmd::FreeList(m_pWork);
  ShowValueWindow(false);
  m_nMoveStat = MOVE_NONE;
  return nullptr;
}

void CCom24::OnInputParam(double value) {
  ClickInDirection(value);
  if (IVuxView* view = FindActiveView()) view->Invalidate();
}

CString CCom24::GetComCaption() { return CString(FindCommand(24)->caption); }
