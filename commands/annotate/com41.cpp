/*
 * Builds a linear dimension from clicks and serves as the base of the commands that place the
 * dimension line otherwise. The first click creates one CSizeLine in m_pList, the second sets its
 * other foot, the third fixes the dimension line, and each later click may split a part in two.
 * The placing goes through the virtual SetSizeLinePosition, for the preview as well as for the
 * clicks. m_nCT holds the stage, and OnEntryStroke hands over all parts together once the third
 * click has marked them as enough.
 */
#include "commands/annotate/com41.h"

#include "framework/commandregistry.h"
#include "framework/resstring.h"
#include "interfaces/vuxsub2/base/drawhelpers.h"
#include "interfaces/vuxsub2/base/geom.h"
#include "interfaces/vuxsub2/base/viewinfo.h"
#include "interfaces/vuxsub2/strokes/size.h"
#include "interfaces/win/dc.h"
#include "interfaces/win/messages.h"

namespace {
// The caption names what the command measures: 41 the horizontal distance
// (menu "寸法（水平）"), 42 the vertical one.
const CommandRegistrar kRegistration({
    .number = 41,
    .className = "CCom41",
    .create = MakeCommand<CCom41>,
    .caption = "寸法線（水平）",
    .itemId = 32845,
    .strings = {{IDS_SIZE_FOOT1, "寸法線の下部 １ を指定してください。"},
                {IDS_SIZE_FOOT2, "寸法線の下部 ２ を指定してください。"},
                {IDS_SIZE_POSITION, "寸法線の上部を指定してください。"},
                {IDS_SIZE_DIVIDE, "寸法線の分割位置を指定してください。"}},
});
}  // namespace

CCom41::CCom41() {
  m_bAutoSet = 1;
  m_bPreConv = 1;
  m_strGuide[0] = LoadResString(IDS_SIZE_FOOT1);
  m_strGuide[1] = LoadResString(IDS_SIZE_FOOT2);
  m_strGuide[2] = LoadResString(IDS_SIZE_POSITION);
  m_strGuide[3] = LoadResString(IDS_SIZE_DIVIDE);
}

CCom41::~CCom41() = default;

CSizeLine* CCom41::First() const {
  return m_pList && !m_pList->IsEmpty() ? static_cast<CSizeLine*>(m_pList->GetHead()) : nullptr;
}

// The line takes its height from the cursor and its ends from the feet: feet (0,0) and (10,4) with
// the cursor at (3,20) give (0,20) to (10,20).
void CCom41::SetSizeLinePosition(CSizeLine* size, const CDPoint& p) {
  const CDPoint f1 = size->GetFoot(0), f2 = size->GetFoot(1);
  size->SetSizeLine(CDPoint(f1.x, p.y), CDPoint(f2.x, p.y));
}

CSizeLine* CCom41::SearchDividedSizeLine(const CDPoint& point) {
  if (!m_pList) return nullptr;
  for (CStroke* s : m_pList->Items()) {
    auto* part = static_cast<CSizeLine*>(s);
    const CDPoint a = part->GetLineStart(), b = part->GetLineEnd();
    CDPoint foot;
    if (CrossLP(a, b, point, &foot) != 1) continue;
    const double len = Hypot(a, b);
    // The margin grows with the part, 5e-8 for a length of 50. A foot on an end shared by two
    // parts matches neither, so no part of zero length is split off.
    if (Hypot(a, foot) > len * 1e-9 && Hypot(foot, b) > len * 1e-9) return part;
  }
  return nullptr;
}

void CCom41::DrawRubberBand(CDC* dc, const CDPoint& at) {
  IVuxView* view = FindActiveView();
  CSizeLine* first = First();
  if (!view || !dc || !first) return;
  CViewInfo* vi = view->GetViewInfo();
  if (m_nCT == 1) {
    CPen* old = first->SelectPen(dc, DRAW_TEMP, vi);
    MyLine(dc, vi, first->GetFoot(0), at);
    if (old) dc->SelectObject(old);
    return;
  }
  // After the third click the line stays put, and the cursor just moves the division preview.
  if (m_nCT == 2) SetSizeLinePosition(first, at);
  annot::DrawTempList(dc, vi, m_pList.get());
  if (m_nCT >= 3) {
    // The division preview: from the cursor's foot on the dimension line to the cursor.
    CrossLP(first->GetLineStart(), first->GetLineEnd(), at, &m_ptFoot);
    m_ptCursor = at;
    CPen* old = first->SelectPen(dc, DRAW_TEMP, vi);
    first->DrawSubLine(dc, vi, DRAW_TEMP, m_ptFoot, m_ptCursor);
    if (old) dc->SelectObject(old);
  }
}

unsigned long CCom41::OnLButtonDown(CDC* dc, CDPoint point) {
  const CDPoint p(point.x, point.y);
  if (m_nCT == 0) {
    m_pList.reset(new CMyObList);
    auto* size = new CSizeLine;
    SetViewProperty(*size);
    // Both feet and the line start on the click, so First() has a complete figure to give from
    // here on.
    size->SetFoot(0, p);
    size->SetFoot(1, p);
    size->SetSizeLine(p, p);
    m_pList->AddTail(size);
    ReSetEnough();
    m_nMoveStat = MOVE_NONE;
    m_CurPoint = p;
    m_nCT = 1;
    return 0;
  }
  CSizeLine* first = First();
  if (!first) return 0;
  if (m_nCT == 1) {
    if (p == first->GetFoot(0)) return 0;  // foot 2 must differ from foot 1
    ChangeRubberBand(dc, p, [&] {
      first->SetFoot(1, p);
      m_nCT = 2;
      SetSizeLinePosition(first, p);
    });
    return 0;
  }
  if (m_nCT == 2) {
    ChangeRubberBand(dc, p, [&] {
      SetSizeLinePosition(first, p);
      SetEnough();
      m_nCT = 3;
    });
    return 0;
  }
  CSizeLine* found = SearchDividedSizeLine(p);
  if (!found) return 0;
  ChangeRubberBand(dc, p, [&] {
    if (CSizeLine* part = found->DivideAt(p)) {
      m_pList->AddTail(part);
      // A refused split leaves the count alone; from here on m_nCT is the number of parts plus 2.
      ++m_nCT;
    }
  });
  return 0;
}

void CCom41::OnMouseMove(CDC* dc, CDPoint point) {
  if (!dc || !First() || m_nCT == 0) return;
  MoveRubberBand(dc, CDPoint(point.x, point.y));
}

CStroke* CCom41::OnEntryStroke() {
  if (!m_pList) {
    CComBase::OnEntryStroke();
    return nullptr;
  }
  // Takes the dimensions and the preview off the screen.
  EnsureRubberBandDrawn();
  CComBase::OnEntryStroke();
  m_nMoveStat = MOVE_NONE;
  if (m_bEnough) annot::HandOverList(*this, *m_pList);
  ReSetEnough();
  m_pList.reset();
  m_nCT = 0;
  return nullptr;
}

// Divisions push m_nCT past 3, where the last text stays.
void CCom41::GetGuideString(CString& guide) { guide = m_strGuide[m_nCT < 3 ? m_nCT : 3]; }

CString CCom41::GetComCaption() { return CString(FindCommand(41)->caption); }
