#include "commands/annotate/com37.h"

#include "framework/commandregistry.h"
#include "framework/resstring.h"
#include "interfaces/vuxsub2/base/geom.h"
#include "interfaces/vuxsub2/base/viewinfo.h"
#include "interfaces/vuxsub2/store/objmanage.h"
#include "interfaces/vuxsub2/strokes/arc.h"
#include "interfaces/vuxsub2/strokes/size.h"
#include "interfaces/win/messages.h"

namespace {
const CommandRegistrar kRegistration({
    .number = 37,
    .className = "CCom37",
    .create = MakeCommand<CCom37>,
    .caption = "寸法線（円弧）",
    .itemId = 32849,
    .menuPath = "作図(&D)/寸法（円弧）(&C)...",
    .buttonText = "寸法（円弧）",
    .button = {.bar = 5, .index = 4},
    .accelerator = nullptr,
    .strings = {{IDS_COM37_PICK, "寸法線の対象の円弧を選択してください。"},
                {IDS_COM37_POSITION, "寸法線の位置を指定してください。"}},
});
}  // namespace

CCom37::CCom37() {
  m_bAutoSet = 1;
  m_bPreConv = 1;
  m_strGuide[0] = LoadResString(IDS_COM37_PICK);
  m_strGuide[1] = LoadResString(IDS_COM37_POSITION);
}

CCom37::~CCom37() = default;

CSizeArc* CCom37::Size() const {
  return m_pList && !m_pList->IsEmpty() ? static_cast<CSizeArc*>(m_pList->GetHead()) : nullptr;
}

void CCom37::DrawRubberBand(CDC* dc, const CDPoint& at) {
  IVuxView* view = FindActiveView();
  CSizeArc* size = Size();
  if (!view || !dc || !size) return;
  size->SetRad(Hypot(size->Points()[0], at));
  annot::DrawTempList(dc, view->GetViewInfo(), m_pList.get());
}

unsigned long CCom37::OnLButtonDown(CDC* dc, CDPoint point) {
  const CDPoint p(point.x, point.y);
  if (m_nCT == 0) {
    CObjManage* manage = GetManage();
    if (!manage) return 0;
    CDPoint near;
    double dist = 0.0;
    auto* arc = dynamic_cast<CArc*>(manage->GetSnapedStroke(p, near, dist));
    // A full circle has no arc length to show.
    if (!arc || arc->IsCircle()) return 0;
    m_pList.reset(new CMyObList);
    m_pList->AddTail(new CSizeArc(arc));
    ReSetEnough();
    m_nMoveStat = MOVE_NONE;
    m_CurPoint = p;
    m_nCT = 1;
    return 0;
  }
  if (m_nCT == 1 && Size()) {
    ChangeRubberBand(dc, p, [] {});
    SetEnough();
    m_nCT = 2;
    if (IVuxView* view = FindActiveView()) view->SendCommand(ID_ENTRY_CONFIRM);
  }
  return 0;
}

void CCom37::OnMouseMove(CDC* dc, CDPoint point) {
  if (!dc || !Size()) return;
  MoveRubberBand(dc, CDPoint(point.x, point.y));
}

CStroke* CCom37::OnEntryStroke() {
  if (!m_pList) {
    CComBase::OnEntryStroke();
    return nullptr;
  }
  EnsureRubberBandDrawn();
  CComBase::OnEntryStroke();
  m_nMoveStat = MOVE_NONE;
  if (m_bEnough) annot::HandOverList(*this, *m_pList);
  ReSetEnough();
  m_pList.reset();
  m_nCT = 0;
  return nullptr;
}

void CCom37::GetGuideString(CString& guide) { guide = m_strGuide[m_nCT == 0 ? 0 : 1]; }

CString CCom37::GetComCaption() { return CString(FindCommand(37)->caption); }
