/*
 * Places a point marker with each click: the click starts a CPointMark, marks it as enough and
 * asks the view to confirm. OnEntryStroke then gives the mark to the view, draws it on the client
 * DC and ends through OnEntryStrokeAfter. No preview is kept between clicks.
 */
#include "commands/annotate/com60.h"

#include "framework/commandregistry.h"
#include "framework/resstring.h"
#include "interfaces/vuxsub2/base/viewinfo.h"
#include "interfaces/vuxsub2/strokes/pointmark.h"
#include "interfaces/win/dc.h"
#include "interfaces/win/messages.h"

namespace {
const CommandRegistrar kRegistration({
    .number = 60,
    .className = "CCom60",
    .create = MakeCommand<CCom60>,
    .caption = "点マーカ",
    .itemId = 32920,
    .strings = {{IDS_COM60_POINT, "点マーカを追加する位置を指定してください"}},
});
}  // namespace

CCom60::CCom60() {
  m_bAutoSet = 1;
  m_bPreConv = 1;
  m_strGuide[0] = LoadResString(IDS_COM60_POINT);
}

CCom60::~CCom60() = default;

unsigned long CCom60::OnLButtonDown(CDC*, CDPoint point) {
  CPointMark* mark = StartFigure<CPointMark>();
  mark->SetPoint(0, CDPoint(point.x, point.y));
  SetEnough();
  if (IVuxView* view = FindActiveView()) view->SendCommand(ID_ENTRY_CONFIRM);
  return 0;
}

void CCom60::OnMouseMove(CDC*, CDPoint) {}

CStroke* CCom60::OnEntryStroke() {
  IVuxView* view = FindActiveView();
  // Without a view the mark can't be entered, so it is dropped and the next test takes the plain
  // way out.
  if (!view) m_pStroke.reset();
  if (!m_pStroke) {
    CComBase::OnEntryStroke();
    return nullptr;
  }
  SetViewProperty(*m_pStroke);
  CComBase::OnEntryStroke();
  if (!m_bEnough) {
    m_pStroke.reset();
    return nullptr;
  }
  CStroke* mark = m_pStroke.get();
  view->EntryStroke(mark, 0);
  if (CDC* dc = view->GetClientDC()) {
    // Drawn as an outline: the marker's own figure, nothing filled.
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    CGdiObject* oldBrush = dc->SelectStockObject(NULL_BRUSH);
    CPen* oldPen = mark->SelectPen(dc, DRAW_NORMAL, view->GetViewInfo());
    mark->Draw(dc, view->GetViewInfo(), DRAW_NORMAL);
    if (oldPen) dc->SelectObject(oldPen);
    // SelectStockObject returns a CGdiObject, so the old brush is cast back to select it as a
    // brush.
    if (auto* brush = dynamic_cast<CBrush*>(oldBrush)) dc->SelectObject(brush);
    dc->SetBkMode(oldMode);
    view->ReleaseClientDC(dc);
  }
  m_nMoveStat = MOVE_NONE;
  return OnEntryStrokeAfter();
}

// The figure is complete with its single click, so there is no point to step back to.
void CCom60::OnBackPoint() {}

int CCom60::GetEnBack() { return 0; }

void CCom60::GetGuideString(CString& guide) { guide = m_strGuide[0]; }

CString CCom60::GetComCaption() { return CString(FindCommand(60)->caption); }
