/*
 * Rotates the selection about a centre, by the angle between a reference direction and a target
 * direction. The click counter drives the steps: 0 takes the centre, 1 the reference, and 2 or
 * more the target. A typed angle is turned into a point and passed through the same click path.
 * The working copies keep their drawing coordinates and are turned about m_ptBase, both in the
 * band and in the result.
 */
#include "commands/edit/com23.h"

#include <cmath>

#include "commands/edit/editcommon.h"
#include "framework/commandregistry.h"
#include "framework/resstring.h"
#include "framework/valuewindow.h"
#include "interfaces/vuxsub2/base/drawhelpers.h"
#include "interfaces/vuxsub2/base/geom.h"
#include "interfaces/vuxsub2/base/viewinfo.h"
#include "interfaces/vuxsub2/store/objmanage.h"
#include "interfaces/win/dc.h"
#include "interfaces/win/messages.h"

namespace {
const CommandRegistrar kRegistration({
    .number = 23,
    .className = "CCom23",
    .create = MakeCommand<CCom23>,
    .caption = "回転",
    .itemId = 32794,
    .strings = {{IDS_COM23_SELECT, "回転する図形を選択してください。"},
                {IDS_COM23_CENTRE, "回転の中心を指定してください。"},
                {IDS_COM23_FROM, "回転元の角度を指定してください。"},
                {IDS_COM23_TO, "回転先の角度を指定してください。"}},
});
constexpr double kPi = 3.141592654;
}  // namespace

CCom23::CCom23() {
  m_strGuide[0] = LoadResString(IDS_COM23_SELECT);
  m_strGuide[1] = LoadResString(IDS_COM23_CENTRE);
  m_strGuide[2] = LoadResString(IDS_COM23_FROM);
  m_strGuide[3] = LoadResString(IDS_COM23_TO);
}

CCom23::~CCom23() {
  if (m_pSizeInput) {
    m_pSizeInput->DestroyWindow();
    delete m_pSizeInput;
    m_pSizeInput = nullptr;
  }
}

void CCom23::OnCommandChoice() {
  CCom21::OnCommandChoice();
  // The value window is created once and kept until the destructor; ShowValueWindow only shows or
  // hides it.
  if (!m_pSizeInput) {
    m_pSizeInput = new CSizeInput1("角度");
    m_pSizeInput->Create(CSizeInput1::IDD, ViewInputTarget());
  }
}

void CCom23::ShowValueWindow(bool show) {
  if (!m_pSizeInput) return;
  if (show) m_pSizeInput->EnableCombo(FALSE);
  m_pSizeInput->ShowWindow(show);
}

bool CCom23::TakeCentreOrReference(const CDPoint& point) {
  if (m_nCT == 0) {
    ReSetEnough();
    m_ptBase = CDPoint(point.x, point.y);
    m_nMoveStat = MOVE_NONE;
    m_nCT = 1;
    return true;
  }
  if (m_nCT == 1) {
    // Equal points give no direction to measure from. The click still counts as handled, and the
    // counter stays at 1.
    if (point.x == m_ptBase.x && point.y == m_ptBase.y) return true;  // no direction: ignored
    m_bMemorize = 0;
    // The band must come off before the counter changes, because DrawRubberBand chooses its shape
    // by m_nCT and would otherwise redraw a different figure in XOR.
    EraseBand();
    m_ptRef = m_ptAngle = CDPoint(point.x, point.y);
    editcmd::FreeList(m_pWork);
    // The zero offset keeps the copies at their real coordinates, since Rot turns them about
    // m_ptBase and not about the origin.
    m_pWork = CopySelection(CDPoint());
    m_dAngle = 0.0;
    m_nMoveStat = MOVE_NONE;
    m_nCT = 2;
    MoveShiftOrign(&m_ptBase);
    ShowValueWindow(true);
    return true;
  }
  return false;
}

unsigned long CCom23::OnLButtonDown(CDC*, CDPoint point) {
  if (!CheckSelection()) return 0;
  if (TakeCentreOrReference(point)) return 0;
  ShowValueWindow(false);
  m_ptAngle = CDPoint(point.x, point.y);
  m_dAngle = GetSubAngle(m_ptBase, m_ptRef, m_ptAngle);
  SetEnough();
  if (IVuxView* view = FindActiveView()) view->SendCommand(ID_ENTRY_CONFIRM);
  m_nCT = 0;
  return 0;
}

void CCom23::DrawRubberBand(CDC* dc, const CDPoint& at) {
  IVuxView* view = FindActiveView();
  if (!view || !dc) return;
  CViewInfo* info = view->GetViewInfo();
  if (m_nCT == 1) {
    MyLine(dc, info, m_ptBase, at);
    return;
  }
  if (!m_pWork) return;
  // The angle is computed from the point given, not from m_dAngle, so an erase at the old point
  // repeats exactly what was drawn there. With centre (0,0), reference (10,0) and cursor (0,10),
  // the selection shows a quarter turn.
  m_pWork->DrawRot(dc, info, m_ptBase, GetSubAngle(m_ptBase, m_ptRef, at));
  MyLine(dc, info, m_ptBase, m_ptRef);
  MyLine(dc, info, m_ptBase, at);
}

void CCom23::OnMouseMove(CDC* dc, CDPoint point) {
  if (!dc || m_nCT < 1) return;
  // An erase skips this block, so taking the band off changes neither the displayed value nor
  // m_dAngle.
  if (m_nCT >= 2 && m_nMoveStat != MOVE_ERASE) {
    if (!m_pWork) return;
    // The window shows the absolute direction of the cursor line, while m_dAngle is the turn from
    // the reference. With the reference at 30 degrees and the cursor at 90, it shows 90 and the
    // turn is 60.
    const double degrees = MyAtan(m_ptBase, point) / kPi * 180.0;
    SendCursorValue(m_pSizeInput, degrees, 0);
    m_dAngle = GetSubAngle(m_ptBase, m_ptRef, point);
  }
  CPen* old = editcmd::SelectRubberPen(FindActiveView(), dc);
  MoveRubberBand(dc, point);
  if (old) dc->SelectObject(old);
}

void CCom23::ClickInDirection(double degrees) {
  if (m_nCT < 1) return;
  const double rad = degrees / 180.0 * kPi;
  // Only the direction counts, so the distance of 100 is arbitrary. An input of 90 with centre
  // (20,10) gives about (20,110).
  const CDPoint p(m_ptBase.x + 100.0 * std::cos(rad), m_ptBase.y + 100.0 * std::sin(rad));
  IVuxView* view = FindActiveView();
  CDC* dc = view ? view->GetClientDC() : nullptr;
  if (dc) {
    XORmode(dc);
    // The band moves to the typed direction first, so that the screen and the move state match the
    // point clicked next.
    OnMouseMove(dc, p);
    PSETmode(dc);
  }
  OnLButtonDown(dc, p);
  if (dc) view->ReleaseClientDC(dc);
}

void CCom23::OnInputParam(double value) { ClickInDirection(value); }

CStroke* CCom23::OnEntryStroke() {
  m_bMemorize = 1;
  BaseEntryStep();
  CObjManage* manage = GetManage();
  if (m_bEnough && m_pWork && manage) {
    CWaitCursor wait;
    manage->EraseSnapedStroke(1, 0, 1);
    // Mouse moves overwrite m_dAngle, so the final turn is taken again from the three stored
    // points.
    m_dAngle = GetSubAngle(m_ptBase, m_ptRef, m_ptAngle);
    m_pWork->Rot(m_ptBase, m_dAngle);
    manage->SetSnapLev(1);
    m_pWork->SetSnapAll(1);
    editcmd::HandOverList(m_pWork);
    OnEntryStrokeAfter();
  } else {
    editcmd::FreeList(m_pWork);
    ShowValueWindow(false);
  }
  m_nMoveStat = MOVE_NONE;
  return nullptr;
}

void CCom23::GetGuideString(CString& guide) {
  if (!m_bSelected) guide = m_strGuide[0];
  else guide = m_strGuide[m_nCT == 0 ? 1 : (m_nCT == 1 ? 2 : 3)];
}

CString CCom23::GetComCaption() { return CString(FindCommand(23)->caption); }
