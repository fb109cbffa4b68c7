/*
 * Runs a two-click placement: the first click has the derived Build fill m_pList, mouse moves
 * carry the dimension along as a rubber band, and the second click marks the entry as enough and
 * sends ID_ENTRY_CONFIRM. OnEntryStroke then hands the list over and returns the counter to 0 for
 * the next pick.
 */
#include "commands/annotate/pickedsize.h"

#include "framework/resstring.h"
#include "interfaces/vuxsub2/store/objmanage.h"
#include "interfaces/win/messages.h"

CComPickedSize::CComPickedSize(UINT pickGuide, UINT positionGuide) {
  m_bAutoSet = 1;
  m_bPreConv = 1;
  m_strGuide[0] = LoadResString(pickGuide);
  m_strGuide[1] = LoadResString(positionGuide);
}

CComPickedSize::~CComPickedSize() = default;

CStroke* CComPickedSize::Dimension() const {
  return m_pList && !m_pList->IsEmpty() ? m_pList->GetHead() : nullptr;
}

unsigned long CComPickedSize::OnLButtonDown(CDC* dc, CDPoint point) {
  const CDPoint p(point.x, point.y);
  if (m_nCT == 0) {
    CObjManage* manage = GetManage();
    if (!manage) return 0;
    CDPoint near;
    double dist = 0.0;
    // A stroke that does not fit leaves the counter at 0, so the next click picks again.
    if (!Build(manage->GetSnapedStroke(p, near, dist), p)) return 0;
    ReSetEnough();
    m_nMoveStat = MOVE_NONE;
    m_CurPoint = p;
    m_nCT = 1;
    return 0;
  }
  if (m_nCT == 1 && Dimension()) {
    ChangeRubberBand(dc, p, [] {});
    SetEnough();
    m_nCT = 2;
    if (IVuxView* view = FindActiveView()) view->SendCommand(ID_ENTRY_CONFIRM);
  }
  return 0;
}

void CComPickedSize::OnMouseMove(CDC* dc, CDPoint point) {
  if (!dc || !Dimension()) return;
  MoveRubberBand(dc, CDPoint(point.x, point.y));
}

CStroke* CComPickedSize::OnEntryStroke() {
  if (!m_pList) {
    CComBase::OnEntryStroke();
    return nullptr;
  }
  EnsureRubberBandDrawn();
  CComBase::OnEntryStroke();
  m_nMoveStat = MOVE_NONE;
  // m_bEnough is read before ReSetEnough; without it the dimension is dropped with the list.
  if (m_bEnough) annot::HandOverList(*this, *m_pList);
  ReSetEnough();
  m_pList.reset();
  Forget();
  m_nCT = 0;
  return nullptr;
}

void CComPickedSize::GetGuideString(CString& guide) { guide = m_strGuide[m_nCT == 0 ? 0 : 1]; }
