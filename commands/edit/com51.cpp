/*
 * Drives the resize as a chain of states: selection, factors, base click, target click.
 * m_bSelected, m_bFactorSet and m_nCT record how far it has come, and the guide text and the mouse
 * handlers branch on them. The factor dialog opens from the command choice, a mouse move or a
 * click, whichever first meets a selection without factors. The scaled copies stay in m_pWork from
 * the base click until OnEntryStroke hands them over or frees them.
 */
#include "commands/edit/com51.h"

#include "commands/edit/com51dlg.h"
#include "commands/edit/editcommon.h"
#include "framework/commandregistry.h"
#include "framework/resstring.h"
#include "interfaces/vuxsub2/store/objmanage.h"
#include "interfaces/win/messages.h"

namespace {
const CommandRegistrar kRegistration({
    .number = 51,
    .className = "CCom51",
    .create = MakeCommand<CCom51>,
    .caption = "図形サイズ変更",
    .itemId = 32871,
    .strings = {{IDS_COM51_SELECT, "サイズ変更する図形を選択してください。"},
                {IDS_COM51_FACTOR, "サイズ変更する倍率を設定してください。"},
                {IDS_COM51_BASE, "サイズ変更の中心位置を指定してください。"},
                {IDS_COM51_TARGET, "サイズ変更後の表示位置を指定してください。"}},
});
}  // namespace

CCom51::CCom51() {
  m_strGuide[0] = LoadResString(IDS_COM51_SELECT);
  m_strGuide[1] = LoadResString(IDS_COM51_FACTOR);
  m_strGuide[2] = LoadResString(IDS_COM51_BASE);
  m_strGuide[3] = LoadResString(IDS_COM51_TARGET);
}

bool CCom51::AskFactors(bool updateView) {
  DispGuideString(m_strGuide[1]);
  CCom51Dlg dlg;
  // Cancelling leaves m_bFactorSet at 0 and posts command 0, so a caller that gets false has to
  // stop there.
  if (dlg.DoModal() != IDOK) {
    PostSetCommand(0);
    return false;
  }
  if (updateView)
    if (IVuxView* view = FindActiveView()) view->Invalidate();
  m_bPointInput = 1;
  m_bSelecting = 0;
  m_dX = dlg.m_dX;
  // With the same-factor box checked the Y value is ignored: X 2 and Y 3 give 2 for both
  // directions.
  m_dY = dlg.m_bSameFactor ? dlg.m_dX : dlg.m_dY;
  m_bTextSize = dlg.m_bTextSize;
  m_bFactorSet = 1;
  m_bSelected = 1;
  DispGuideString(m_strGuide[2]);
  return true;
}

void CCom51::OnCommandChoice() {
  CObjManage* manage = GetManage();
  if (!manage || !manage->IsSnaped()) {
    m_bPointInput = 0;
    m_bSelecting = 1;
    SetMouseType(CURSOR_SELECT);
    return;
  }
  AskFactors(true);
}

void CCom51::OnMouseMove(CDC* dc, CDPoint point) {
  if (m_nCT == 0 && !m_bFactorSet) {
    // A move under MOVE_ERASE only takes a drawing off the screen, so it must not open the dialog.
    if (!m_bSelecting && m_nMoveStat != MOVE_ERASE) AskFactors(false);
    return;
  }
  MoveBand(dc, point);
}

unsigned long CCom51::OnLButtonDown(CDC*, CDPoint point) {
  if (!CheckSelection()) return 0;
  if (!m_bFactorSet && !AskFactors(false)) return 0;
  if (m_nCT == 0) {
    ReSetEnough();
    m_ptBase = CDPoint(point.x, point.y);
    editcmd::FreeList(m_pWork);
    CMyObList* unscaled = CopySelection(m_ptBase);
    // m_nCT is still 0 here and m_pWork is already null, so the next click is taken as the base
    // click again.
    if (!unscaled) return 0;
    m_pWork = unscaled->CopyMagnify(CDPoint(m_dX, m_dY), CDPoint(), m_bTextSize);
    // CopyMagnify built a list of its own, so the unscaled copies have served their purpose.
    editcmd::FreeList(unscaled);
    m_pWork->SetMinMax();
    m_nMoveStat = MOVE_NONE;
    m_nCT = 1;
    return 0;
  }
  PlaceAt(point);
  return 0;
}

CStroke* CCom51::OnEntryStroke() {
  BaseEntryStep();
  // Without m_bEnough, which the base click resets, the scaled copies are dropped and not handed
  // over.
  if (m_bEnough && m_pWork) HandOverMoved(0);
  editcmd::FreeList(m_pWork);
  if (IVuxView* view = FindActiveView()) view->SendCommand(ID_UPDATE_SCALELIST);
  m_nMoveStat = MOVE_NONE;
  PostSetCommand(0);
  return nullptr;
}

void CCom51::GetGuideString(CString& guide) {
  if (!m_bSelected) guide = m_strGuide[0];
  else if (!m_bFactorSet) guide = m_strGuide[1];
  else guide = m_strGuide[(m_nCT % 2 == 0) ? 2 : 3];
}

// The caption is read back from the registration above, so this number has to match its .number.
CString CCom51::GetComCaption() { return CString(FindCommand(51)->caption); }
