/*
 * Draws a line touching two picked circles. The step m_nCT leads OnLButtonDown through the first
 * circle, the second circle and the final click; accepting the second one makes MakeVect fill the
 * candidate array. From then on mouse moves go through the rubber band, whose drawing records the
 * nearest candidate in m_nNear, and OnEntryStroke turns that candidate into a line. CancelCircles
 * ends both outcomes of an entry by clearing the picks and candidates.
 */
#include "commands/curve/com06.h"

#include "commands/curve/curvecommon.h"
#include "framework/commandregistry.h"
#include "framework/resstring.h"
#include "interfaces/vuxsub2/base/drawhelpers.h"
#include "interfaces/vuxsub2/store/objmanage.h"
#include "interfaces/vuxsub2/strokes/arc.h"
#include "interfaces/vuxsub2/strokes/line.h"
#include "interfaces/win/dc.h"
#include "interfaces/win/messages.h"

namespace {
const CommandRegistrar kRegistration({
    .number = 6,
    .className = "CCom06",
    .create = MakeCommand<CCom06>,
    .caption = "2円の接線",
    .itemId = 32807,
    .strings = {{IDS_COM06_CIRCLE1, "接円 １ を選択してください。"},
                {IDS_COM06_CIRCLE2, "接円 ２ を選択してください。"},
                {IDS_COM06_POSITION, "接線の位置を指定してください。"}},
});
}  // namespace

CCom06::CCom06() {
  m_bAutoSet = 1;
  m_bPreConv = 1;
  m_strGuide[0] = LoadResString(IDS_COM06_CIRCLE1);
  m_strGuide[1] = LoadResString(IDS_COM06_CIRCLE2);
  m_strGuide[2] = LoadResString(IDS_COM06_POSITION);
}

CCom06::~CCom06() = default;

void CCom06::OnCommandChoice() {
  if (IVuxView* view = FindActiveView()) view->SendCommand(ID_RESET_SNAPALL);
}

// Both circles must be set, because the slope for the sign pair is computed from the two of them.
// When no slope exists, out is left untouched and 0 comes back.
int CCom06::GetSessen(CVect& out, int a, int b) {
  double slope = 0.0;
  if (!m_pCircle1 || !m_pCircle2 || m_pCircle1->mKatamuki(m_pCircle2, a, b, &slope) != 1) return 0;
  // The touching points: on circle 1 on the side a, on circle 2 on the side b.
  out = CVect(m_pCircle1->Setten(slope, a, m_pCircle2), m_pCircle2->Setten(slope, b, m_pCircle1));
  return 1;
}

int CCom06::MakeVect() {
  // Pairs with equal signs come first, so outer tangents get the lower indexes and win a tie in
  // SelectNear.
  static const int kSigns[4][2] = {{1, 1}, {-1, -1}, {-1, 1}, {1, -1}};
  m_nSessen = 0;
  for (const auto& s : kSigns) {
    CVect v;
    // Found tangents are stored without gaps. Two circles that cross have only the outer pair, so
    // they fill slots 0 and 1 and the count is 2.
    if (GetSessen(v, s[0], s[1])) m_vSessen[m_nSessen++] = v;
  }
  return m_nSessen;
}

// Returns -1 when there are no candidates, which callers must check before indexing.
int CCom06::SelectNear(const CDPoint& p) const {
  int best = -1;
  double bestDist = 9e20;
  for (int i = 0; i < m_nSessen; ++i) {
    const double d = m_vSessen[i].GetDistance(CDPoint(p.x, p.y));
    if (d < bestDist) {
      bestDist = d;
      best = i;
    }
  }
  return best;
}

void CCom06::DrawRubberBand(CDC* dc, const CDPoint& at) {
  CViewInfo* info = ActiveViewInfo();
  const int i = SelectNear(at);
  if (!dc || !info || i < 0) return;
  // Drawing has this lasting effect: the index kept here is the tangent OnEntryStroke will add, so
  // the entered line matches the one shown.
  m_nNear = i;
  CPen* old = SelectBandPen(dc, nullptr);
  MyLine(dc, info, m_vSessen[i]);
  if (old) dc->SelectObject(old);
}

void CCom06::OnMouseMove(CDC* dc, CDPoint point) {
  if (m_nCT != 2 || !dc) return;
  MoveRubberBand(dc, point);
}

unsigned long CCom06::OnLButtonDown(CDC* dc, CDPoint point) {
  IVuxView* view = FindActiveView();
  CObjManage* manage = view ? view->GetObjManage() : nullptr;
  if (!manage) return 0;
  const CDPoint p(point.x, point.y);
  if (m_nCT < 2) {
    CDPoint near;
    double dist = 0.0;
    CStroke* picked = manage->GetSnapedStroke(p, near, dist);
    if (!picked || picked->GetStrokeType() != STROKE_ARC) return 0;
    auto* circle = static_cast<CArc*>(picked);
    if (m_nCT == 0) {
      m_pCircle1 = circle;
      circle->Hilight(dc, view->GetViewInfo(), 1);
      m_nCT = 1;
      return StrokeResult(circle);
    }
    // A circle has no tangent with itself, so a second pick of the same one is ignored and the
    // step stays at 1.
    if (circle == m_pCircle1) return 0;
    // Must be set before MakeVect, which reads both circles from the members.
    m_pCircle2 = circle;
    if (MakeVect() == 0) {
      // No common tangent (one circle inside the other): not taken.
      m_pCircle2 = nullptr;
      return 0;
    }
    // Highlighted only after tangents were found, so a refused circle never looks selected.
    circle->Hilight(dc, view->GetViewInfo(), 1);
    m_nCT = 2;
    m_nMoveStat = MOVE_NONE;
    return StrokeResult(circle);
  }
  // The click position is not passed on; the entry uses the candidate in m_nNear.
  SetEnough();
  OnEntryStroke();
  return 0;
}

// The highlights come off while the pointers are still set. The circles belong to the document, so
// they are only forgotten here, not deleted.
void CCom06::CancelCircles() {
  IVuxView* view = FindActiveView();
  CDC* dc = view ? view->GetClientDC() : nullptr;
  for (CArc* c : {m_pCircle1, m_pCircle2})
    if (c) c->CancelHilight(dc, view ? view->GetViewInfo() : nullptr);
  if (dc) view->ReleaseClientDC(dc);
  m_pCircle1 = m_pCircle2 = nullptr;
  m_nSessen = 0;
  m_nNear = -1;
}

CStroke* CCom06::OnEntryStroke() {
  IVuxView* view = FindActiveView();
  EnsureRubberBandDrawn();
  CComBase::OnEntryStroke();
  m_nMoveStat = MOVE_NONE;
  if (!m_bEnough || !view || m_nNear < 0) {
    CancelCircles();
    m_bEnough = 0;
    return nullptr;
  }
  auto* line = new CLine(m_vSessen[m_nNear].start, m_vSessen[m_nNear].end);
  SetViewProperty(*line);
  if (CObjManage* manage = view->GetObjManage()) manage->AddTail(line, 0);
  if (CDC* dc = view->GetClientDC()) {
    dc->SetBkMode(TRANSPARENT);
    CPen* old = line->SelectPen(dc, DRAW_NORMAL, view->GetViewInfo());
    line->Draw(dc, view->GetViewInfo(), DRAW_NORMAL);
    if (old) dc->SelectObject(old);
    view->ReleaseClientDC(dc);
  }
  // Comes after the line has been built, since it resets m_nNear and the candidate count.
  CancelCircles();
  OnEntryStrokeAfter();
  return line;
}

void CCom06::GetGuideString(CString& guide) { guide = m_strGuide[(m_nCT >= 0 && m_nCT <= 2) ? m_nCT : 0]; }

// The number must match the one in kRegistration, through which the caption is found.
CString CCom06::GetComCaption() { return CString(FindCommand(6)->caption); }
