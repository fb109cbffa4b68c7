#include "commands/annotate/com36.h"

#include "framework/commandregistry.h"
#include "framework/resstring.h"
#include "interfaces/vuxsub2/base/viewinfo.h"
#include "interfaces/vuxsub2/store/objmanage.h"
#include "interfaces/vuxsub2/strokes/line.h"
#include "interfaces/vuxsub2/strokes/size.h"
#include "interfaces/win/messages.h"

namespace {
const CommandRegistrar kRegistration({
    .number = 36,
    .className = "CCom36",
    .create = MakeCommand<CCom36>,
    .caption = "寸法線（連続線）",
    .itemId = 32861,
    .menuPath = "作図(&D)/寸法（連続線）(&J)...",
    .buttonText = "寸法（連続線）",
    .button = {.bar = 5, .index = 3},
    .accelerator = nullptr,
    .strings = {{IDS_COM36_PICK, "寸法線の対象の線を選択してください。"},
                {IDS_COM36_POSITION, "寸法線の位置を指定してください。"}},
});
}  // namespace

CCom36::CCom36() {
  m_bAutoSet = 1;
  m_bPreConv = 1;
  m_strGuide[0] = LoadResString(IDS_COM36_PICK);
  m_strGuide[1] = LoadResString(IDS_COM36_POSITION);
}

CCom36::~CCom36() = default;

CSizeJntLine* CCom36::Size() const {
  return m_pList && !m_pList->IsEmpty() ? static_cast<CSizeJntLine*>(m_pList->GetHead()) : nullptr;
}

void CCom36::DrawRubberBand(CDC* dc, const CDPoint& at) {
  IVuxView* view = FindActiveView();
  CSizeJntLine* size = Size();
  if (!view || !dc || !size) return;
  size->MakePara(m_pLine.get(), &at, m_pSeg.get(), 0.0);
  annot::DrawTempList(dc, view->GetViewInfo(), m_pList.get());
}

unsigned long CCom36::OnLButtonDown(CDC* dc, CDPoint point) {
  const CDPoint p(point.x, point.y);
  if (m_nCT == 0) {
    CObjManage* manage = GetManage();
    if (!manage) return 0;
    CDPoint near;
    double dist = 0.0;
    CStroke* picked = manage->GetSnapedStroke(p, near, dist);
    auto* line = dynamic_cast<CLine*>(picked);
    if (!line || line->GetSize() < 2) return 0;
    m_pLine = std::make_unique<CLine>(*line);
    m_pSeg.reset(m_pLine->SectionPicup(p));
    m_pList.reset(new CMyObList);
    m_pList->AddTail(new CSizeJntLine(m_pLine.get()));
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

void CCom36::OnMouseMove(CDC* dc, CDPoint point) {
  if (!dc || !Size()) return;
  MoveRubberBand(dc, CDPoint(point.x, point.y));
}

CStroke* CCom36::OnEntryStroke() {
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
  m_pLine.reset();
  m_pSeg.reset();
  m_nCT = 0;
  return nullptr;
}

void CCom36::GetGuideString(CString& guide) { guide = m_strGuide[m_nCT == 0 ? 0 : 1]; }

CString CCom36::GetComCaption() { return CString(FindCommand(36)->caption); }
