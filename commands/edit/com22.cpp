/*
 * Moves the selection by erasing the originals and handing over the working copies at the target.
 * The base click is left to CCom21; the target click confirms and resets the click counter. The
 * moved strokes are selected again, so the next click can start another move.
 */
#include "commands/edit/com22.h"

#include "commands/edit/editcommon.h"
#include "framework/commandregistry.h"
#include "framework/resstring.h"
#include "interfaces/vuxsub2/store/objmanage.h"
#include "interfaces/win/messages.h"

namespace {
const CommandRegistrar kRegistration({
    .number = 22,
    .className = "CCom22",
    .create = MakeCommand<CCom22>,
    .caption = "移動",
    .itemId = 32793,
    .strings = {{IDS_COM22_SELECT, "移動する図形を選択してください。"},
                {IDS_COM22_BASE, "移動元の位置を指定してください。"},
                {IDS_COM22_TARGET, "移動先の位置を指定してください。"}},
});
}  // namespace

CCom22::CCom22() {
  m_strGuide[0] = LoadResString(IDS_COM22_SELECT);
  m_strGuide[1] = LoadResString(IDS_COM22_BASE);
  m_strGuide[2] = LoadResString(IDS_COM22_TARGET);
}

void CCom22::PlaceAt(const CDPoint& point) {
  m_ptTarget = CDPoint(point.x, point.y);
  SetEnough();
  if (IVuxView* view = FindActiveView()) view->SendCommand(ID_ENTRY_CONFIRM);
  // Back to zero, so the next click is taken as a new base point, not as another target.
  m_nCT = 0;
}

unsigned long CCom22::OnLButtonDown(CDC* dc, CDPoint point) {
  if (m_nCT == 0) return CCom21::OnLButtonDown(dc, point);
  if (!CheckSelection()) return 0;
  PlaceAt(point);
  return 0;
}

void CCom22::OnMouseMove(CDC* dc, CDPoint point) { MoveBand(dc, point); }

void CCom22::HandOverMoved(int eraseKeep) {
  CObjManage* manage = GetManage();
  if (!manage || !m_pWork) return;
  CWaitCursor wait;
  // The originals go first and the copies come in afterwards, while m_pWork still holds the only
  // geometry needed.
  manage->EraseSnapedStroke(1, 0, eraseKeep);
  // The working copies are not needed after the hand-over: they go to the
  // target themselves instead of being copied once more (a move of a
  // million strokes would make a second million).
  m_pWork->Offset(CDPoint(-m_ptTarget.x, -m_ptTarget.y));
  manage->SetSnapLev(1);
  // Without this the next click would fail CheckSelection and fall back to the selection phase.
  m_pWork->SetSnapAll(1);
  editcmd::HandOverList(m_pWork);
  OnEntryStrokeAfter();
}

CStroke* CCom22::OnEntryStroke() {
  BaseEntryStep();
  if (m_bEnough && m_pWork) HandOverMoved(1);
  // This matters when the move was cancelled; after a hand-over m_pWork is already null.
  editcmd::FreeList(m_pWork);
  m_nMoveStat = MOVE_NONE;
  return nullptr;
}

CString CCom22::GetComCaption() { return CString(FindCommand(22)->caption); }
