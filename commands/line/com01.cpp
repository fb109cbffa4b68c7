#include "commands/line/com01.h"

#include "framework/commandregistry.h"
#include "framework/resstring.h"
#include "interfaces/vuxsub2/base/drawhelpers.h"
#include "interfaces/vuxsub2/base/viewinfo.h"
#include "interfaces/vuxsub2/store/objmanage.h"
#include "interfaces/vuxsub2/strokes/line.h"
#include "interfaces/win/dc.h"
#include "interfaces/win/messages.h"

namespace {
const CommandRegistrar kRegistration({
    .number = 1,
    .className = "CCom01",
    .create = MakeCommand<CCom01>,
    .caption = "直線",
    .itemId = 32772,
    .menuPath = "作図(&D)/単独線(&O)...",
    .buttonText = "単独線",
    .button = {.bar = 1, .index = 0, .image = nullptr},
    .accelerator = nullptr,
    .strings = {{IDS_COM01_START, "直線の開始位置を指定してください。"},
                {IDS_COM01_END, "直線の終了位置を指定してください。"}},
});
}  // namespace

CCom01::CCom01() {
  m_bAutoSet = 1;
  m_bPreConv = 1;
  m_strGuide[0] = LoadResString(IDS_COM01_START);
  m_strGuide[1] = LoadResString(IDS_COM01_END);
}

CCom01::~CCom01() { delete m_pStroke; }

CLine* CCom01::Line() const { return static_cast<CLine*>(m_pStroke); }

unsigned long CCom01::OnLButtonDown(CDC*, CDPoint point) {
  if (m_nCT == 0) {
    delete m_pStroke;
    m_pStroke = new CLine;
    m_nMoveStat = 0;
    m_bEnough = 0;
  }
  Line()->AddPt(CDPoint(point.x, point.y, point.flag));
  AddCT();
  CStroke* stroke = m_pStroke;
  if (m_nCT == 2) {
    SetEnough();
    // The second click finishes the line at once.
    if (IVuxView* view = FindActiveView()) view->SendCommand(ID_ENTRY_CONFIRM);
  }
  return reinterpret_cast<unsigned long>(stroke);
}

void CCom01::DrawBand(CDC* dc, const CDPoint& from) {
  IVuxView* view = FindActiveView();
  if (!view || !dc) return;
  MyLine(dc, view->GetViewInfo(), from, m_CurPoint);
}

void CCom01::OnMouseMove(CDC* dc, CDPoint point) {
  if (m_nCT == 0 || !m_pStroke || Line()->GetSize() == 0) return;
  IVuxView* view = FindActiveView();
  if (!view) return;
  CPen* old = m_pStroke->SelectPen(dc, DRAW_TEMP, view->GetViewInfo());
  const CDPoint last = *Line()->GetLastPoint();
  switch (m_nMoveStat) {
    case 0:
      m_CurPoint = point;
      DrawBand(dc, last);
      m_nMoveStat = 1;
      break;
    case 1:
      DrawBand(dc, last);
      m_CurPoint = point;
      DrawBand(dc, last);
      break;
    default:
      // The band of the first point is erased after the second point was added.
      DrawBand(dc, *Line()->GetPt(0));
      break;
  }
  if (old) dc->SelectObject(old);
}

CStroke* CCom01::HandOver() {
  if (!m_pStroke) return nullptr;
  IVuxView* view = FindActiveView();
  if (!view) {
    delete m_pStroke;
    m_pStroke = nullptr;
    return nullptr;
  }
  CComBase::OnEntryStroke();
  if (m_bEnough) {
    view->EntryStroke(m_pStroke, 0);
    if (CDC* dc = view->GetClientDC()) {
      dc->SetBkMode(TRANSPARENT);
      CPen* old = m_pStroke->SelectPen(dc, DRAW_NORMAL, view->GetViewInfo());
      m_pStroke->Draw(dc, view->GetViewInfo(), DRAW_NORMAL);
      if (old) dc->SelectObject(old);
      view->ReleaseClientDC(dc);
    }
    return OnEntryStrokeAfter();
  }
  delete m_pStroke;
  m_pStroke = nullptr;
  return nullptr;
}

CStroke* CCom01::OnEntryStroke() {
  if (!m_pStroke) return CComBase::OnEntryStroke();
  if (FindActiveView()) m_pStroke->SetProperty();
  CStroke* result = HandOver();
  m_nMoveStat = 0;
  return result;
}

void CCom01::OnBackPoint() {
  if (!m_pStroke || Line()->GetSize() < 1) return;
  if (IVuxView* view = FindActiveView()) {
    if (CDC* dc = view->GetClientDC()) {
      XORmode(dc);
      m_nMoveStat = 2;
      OnMouseMove(dc, m_CurPoint);
      view->ReleaseClientDC(dc);
    }
  }
  m_nCT = 0;
  delete m_pStroke;
  m_pStroke = nullptr;
}

int CCom01::GetEnBack() { return m_nCT > 0 ? 1 : 0; }

void CCom01::GetGuideString(CString& guide) { guide = m_strGuide[m_nCT % 2]; }

CString CCom01::GetComCaption() { return CString(FindCommand(1)->caption); }
