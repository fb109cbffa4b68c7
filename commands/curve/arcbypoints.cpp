/*
 * Keeps the steps shared by commands that build an arc click by click: StartArc creates the figure
 * and advances the counter, Arc returns it, and OnEntryStroke hands it over.
 */
#include "commands/curve/arcbypoints.h"

#include "commands/curve/curvecommon.h"
#include "framework/resstring.h"
#include "interfaces/vuxsub2/base/geom.h"
#include "interfaces/vuxsub2/strokes/arc.h"

CComArcByPoints::CComArcByPoints(UINT guide) {
  m_bAutoSet = 1;
  m_bPreConv = 1;
  m_strGuide[0] = LoadResString(guide);
}

CComArcByPoints::~CComArcByPoints() = default;

CArc* CComArcByPoints::Arc() const { return static_cast<CArc*>(m_pStroke.get()); }

unsigned long CComArcByPoints::StartArc(const CDPoint& p, int kind) {
  CArc* arc = StartFigure<CArc>();
  *arc = CArc(p, 0.0, kind, 0.0, kPai);
  m_ptFirst = p;
  AddCT();
  return StrokeResult(arc);
}

CStroke* CComArcByPoints::OnEntryStroke() {
  if (!FindActiveView()) {
    m_pStroke.reset();
    return nullptr;
  }
  if (!m_pStroke) return nullptr;
  // An unfinished figure skips the view's properties but still goes through HandOverStroke, which
  // settles what becomes of it.
  if (m_bEnough) SetViewProperty(*m_pStroke);
  CStroke* result = HandOverStroke();
  m_nMoveStat = MOVE_NONE;
  return result;
}

void CComArcByPoints::GetGuideString(CString& guide) { guide = m_strGuide[0]; }
