/*
 * Lets the user pick an area with two clicks and scales and centres the view on it. The first
 * click stores a corner and draws a frame, mouse moves drag that frame, and the second click turns
 * the corners into paper coordinates. Frames are drawn in XOR mode, so drawing the same one again
 * erases it; m_ptCorner1 and m_ptCorner2 must therefore match the frame on the screen while the
 * state is 2.
 */
#include "framework/zoomcommand.h"

#include <algorithm>
#include <cmath>

#include "interfaces/vuxsub2/base/drawhelpers.h"
#include "interfaces/vuxsub2/base/viewinfo.h"
#include "interfaces/win/dc.h"

CZoomCommand::CZoomCommand() = default;
CZoomCommand::~CZoomCommand() = default;

namespace {
void DrawFrame(CDC* dc, CPoint a, CPoint b) {
  dc->Rectangle(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
}
}  // namespace

// Pixels under which a side of the window counts as no window.
constexpr int kMinWindow = 4;

unsigned long CZoomCommand::OnLButtonDown(CDC* dc, CPoint point) {
  IVuxView* view = FindActiveView();
  if (m_nState == 1) {
    m_ptCorner1 = m_ptCorner2 = point;
    m_nState = 2;
    CPen* old = static_cast<CPen*>(dc->SelectStockObject(WHITE_PEN));
    XORmode(dc);
    DrawFrame(dc, m_ptCorner1, m_ptCorner2);
    PSETmode(dc);
    dc->SelectObject(old);
    return 0;
  }
  if (m_nState == 2 && view) {
    // The corners are sorted below, so the pair the frame was last drawn with is kept here for
    // erasing it.
    const CPoint first = m_ptCorner1, drawn = m_ptCorner2;
    m_ptCorner2 = point;
    CPoint a(std::min(m_ptCorner1.x, m_ptCorner2.x), std::min(m_ptCorner1.y, m_ptCorner2.y));
    CPoint b(std::max(m_ptCorner1.x, m_ptCorner2.x), std::max(m_ptCorner1.y, m_ptCorner2.y));
    m_ptCorner1 = a;
    m_ptCorner2 = b;
    // Set before the returns below, so the command is inactive whichever way this click ends.
    m_nState = 0;
    CViewInfo* vi = view->GetViewInfo();
    if (!vi) return 0;
    if (b.x - a.x < kMinWindow || b.y - a.y < kMinWindow) {
      // A window a few pixels thin would zoom without bound (a slip of the
      // mouse, not a choice): the rubber band goes and the view stays.
      CPen* old = dc->SelectObject(view->GetPenObject(PEN_RUBBERBAND, 0));
      CBrush* oldBrush = static_cast<CBrush*>(dc->SelectStockObject(NULL_BRUSH));
      XORmode(dc);
      DrawFrame(dc, first, drawn);
      PSETmode(dc);
      if (old) dc->SelectObject(old);
      dc->SelectObject(oldBrush);
      SetViewCursorKind(m_nSavedCursor);
      return 0;
    }
    CDPoint p1 = vi->ViewToPap(a), p2 = vi->ViewToPap(b);
    double w = std::abs(p2.x - p1.x), h = std::abs(p2.y - p1.y);
    CSize client = vi->GetClientSize();
    // The smaller ratio makes the whole window fit: a client of 800 x 600 and an area of 200 x 100
    // give min(4, 6) = 4.
    vi->SetZoomFactor(std::min(client.cx / w, client.cy / h));
    vi->SetCenter((p1 + p2) / 2.0);
    view->ZoomedByWindow();
    SetViewCursorKind(m_nSavedCursor);
  }
  return 0;
}

void CZoomCommand::OnMouseMove(CDC* dc, CPoint point) {
  if (m_nState != 2) return;
  IVuxView* view = FindActiveView();
  CPen* old = dc->SelectObject(view ? view->GetPenObject(PEN_RUBBERBAND, 0) : nullptr);
  CBrush* oldBrush = static_cast<CBrush*>(dc->SelectStockObject(NULL_BRUSH));
  XORmode(dc);
  DrawFrame(dc, m_ptCorner1, m_ptCorner2);
  // The old frame goes first, then the new one is drawn and its corner remembered for the next
  // erase.
  DrawFrame(dc, m_ptCorner1, point);
  m_ptCorner2 = point;
  if (old) dc->SelectObject(old);
  dc->SelectObject(oldBrush);
}

void CZoomCommand::DrawTemp(CDC*) { m_nMoveStat = MOVE_NONE; }

// Only state 2 has a frame to erase; cursor and state are reset in every case.
void CZoomCommand::Cancel(IVuxView* view) {
  if (m_nState == 2 && view) {
    if (CDC* dc = view->GetClientDC()) {
      CPen* old = dc->SelectObject(view->GetPenObject(PEN_RUBBERBAND, 0));
      CBrush* oldBrush = static_cast<CBrush*>(dc->SelectStockObject(NULL_BRUSH));
      XORmode(dc);
      DrawFrame(dc, m_ptCorner1, m_ptCorner2);
      PSETmode(dc);
      if (old) dc->SelectObject(old);
      dc->SelectObject(oldBrush);
      view->ReleaseClientDC(dc);
    }
  }
  SetViewCursorKind(m_nSavedCursor);
  m_nState = 0;
}
