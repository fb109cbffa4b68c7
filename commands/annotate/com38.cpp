/*
 * Makes a radius dimension from two clicks, keeping the figure in m_pStroke throughout. The first
 * click creates it with both points in one place, mouse moves shift point 1, and the second click
 * fixes that point and sends the entry command. OnEntryStroke hands the figure over and sets m_nCT
 * back to 0, so the next click begins another dimension.
 */
#include "commands/annotate/com38.h"

#include "commands/annotate/annotdraw.h"
#include "framework/commandregistry.h"
#include "framework/resstring.h"
#include "interfaces/vuxsub2/base/viewinfo.h"
#include "interfaces/vuxsub2/strokes/size.h"
#include "interfaces/win/messages.h"

namespace {
const CommandRegistrar kRegistration({
    .number = 38,
    .className = "CCom38",
    .create = MakeCommand<CCom38>,
    .caption = "寸法線（半径）",
    .itemId = 32848,
    .strings = {{IDS_COM38_CENTRE, "半径寸法の中心位置を指定してください。"},
                {IDS_COM38_TIP, "矢印記号の先端を指定してください。"}},
});
}  // namespace

CCom38::CCom38() {
  m_bAutoSet = 1;
  m_bPreConv = 1;
  m_strGuide[0] = LoadResString(IDS_COM38_CENTRE);
  m_strGuide[1] = LoadResString(IDS_COM38_TIP);
}

CCom38::~CCom38() = default;

CSizeRadius* CCom38::Size() const { return static_cast<CSizeRadius*>(m_pStroke.get()); }

void CCom38::DrawRubberBand(CDC* dc, const CDPoint& at) {
  IVuxView* view = FindActiveView();
  if (!view || !dc || !Size()) return;
  Size()->SetPoint(1, at);
  annot::DrawTempStroke(dc, view->GetViewInfo(), Size());
}

unsigned long CCom38::OnLButtonDown(CDC* dc, CDPoint point) {
  const CDPoint p(point.x, point.y);
  if (m_nCT == 0) {
    // StartFigure has to come first: Size() reads the new figure from m_pStroke.
    SetViewProperty(*StartFigure<CSizeRadius>());
    Size()->SetPoint(0, p);
    Size()->SetPoint(1, p);
    m_CurPoint = p;
    m_nCT = 1;
    return 0;
  }
  if (m_nCT == 1 && Size()) {
    // The callback is empty because DrawRubberBand itself sets point 1 to the clicked position.
    ChangeRubberBand(dc, p, [] {});
    SetEnough();
    // At step 2 further clicks do nothing until OnEntryStroke resets the count.
    m_nCT = 2;
    if (IVuxView* view = FindActiveView()) view->SendCommand(ID_ENTRY_CONFIRM);
  }
  return 0;
}

void CCom38::OnMouseMove(CDC* dc, CDPoint point) {
  if (!dc || !Size()) return;
  MoveRubberBand(dc, CDPoint(point.x, point.y));
}

CStroke* CCom38::OnEntryStroke() {
  // Entry before the first click has no figure to hand over and only runs the base step.
  if (!m_pStroke) {
    CComBase::OnEntryStroke();
    return nullptr;
  }
  CStroke* result = HandOverStroke();
  m_nMoveStat = MOVE_NONE;
  m_nCT = 0;
  return result;
}

void CCom38::GetGuideString(CString& guide) { guide = m_strGuide[m_nCT == 0 ? 0 : 1]; }

CString CCom38::GetComCaption() { return CString(FindCommand(38)->caption); }
