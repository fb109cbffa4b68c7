/*
 * Moves a point in place onto geometry found in the active view's store and tells by the return
 * value whether the point is accepted. Each search result is a paper distance that is multiplied
 * by the view's pixel factor and compared with one common limit. The on-figure strategy reuses the
 * searches of the two simpler ones and chooses among them by the tool bar kind. Only the two-click
 * strategy carries state between calls: a click on a figure arms it, and later calls intersect the
 * figure under the cursor with the one kept then.
 */
#include "framework/pointsnap.h"

#include <limits>
#include <memory>

#include "framework/viewlink.h"
#include "interfaces/vuxsub2/base/geom.h"
#include "interfaces/vuxsub2/base/viewinfo.h"
#include "interfaces/vuxsub2/store/objmanage.h"
#include "interfaces/vuxsub2/strokes/line.h"
#include "interfaces/vuxsub2/strokes/stroke.h"

const int kCrossTypeFilter[9] = {1, 1, 1, 1, 1, 0, 0, 0, 1};

namespace {

// Counted in device pixels, so the reach on paper shrinks as the view zooms in: at 8 pixels per mm
// it is 2 mm, at 2 pixels per mm it is 8 mm.
constexpr double kSnapPixels = 16.0;

// What a strategy needs of the active view.
struct Drawing {
  CObjManage* manage = nullptr;
  double factor = 1.0;  // pixels per paper mm
  bool ok() const { return manage != nullptr; }
};

Drawing ActiveDrawing() {
  Drawing d;
  IVuxView* view = FindActiveView();
  if (!view) return d;
  d.manage = view->GetObjManage();
  // Without view info the factor stays 1.0, and the pixel limits then act as paper mm.
  if (CViewInfo* info = view->GetViewInfo()) d.factor = info->GetDeviceFactor();
  return d;
}

void SetCursor(int kind) { SetViewCursorKind(kind); }

// Takes the position of q but the flag of the caller's point, so a snap changes only where the
// point lies.
CDPoint Keep(const CDPoint& q, const CDPoint& flagFrom) { return CDPoint(q.x, q.y, flagFrom.flag); }

// Existing point: 1 and q set when a defining point lies within 16 pixels.
int OldPoint(const Drawing& d, const CDPoint& p, CDPoint& q, bool setCursor) {
  // q goes in as the cursor point and comes back as the found point; p stays untouched for the
  // distance test.
  q = p;
  if (d.manage->GetOldPoint(q) != 1) return 0;
  if (Hypot(q, p) * d.factor < kSnapPixels) {
    if (setCursor) SetCursor(CURSOR_SNAPHIT);
    return 1;
  }
  if (setCursor) SetCursor(CURSOR_DRAW);
  return 0;
}

// Nearest intersection: 1 and c set when the two nearest visible figures
// cross within 16 pixels; -1 when there is no intersection at all.
int NearestCross(const Drawing& d, const CDPoint& p, CDPoint& c) {
  auto near = d.manage->GetNearVisibleStrokes(p, 2, kCrossTypeFilter);
  if (near.size() < 2) return -1;
  const int t1 = near[0].stroke->GetStrokeType(), t2 = near[1].stroke->GetStrokeType();
  const bool curve2 = t2 == STROKE_ELLIPSE || t2 == STROKE_SPLINE;
  // Two curves of the ellipse and spline kinds count as having no intersection: a spline with an
  // ellipse stops here, a spline with a line goes on.
  if ((t1 == STROKE_SPLINE || t1 == STROKE_ELLIPSE) && curve2) return -1;
  CDPArray* points = near[0].stroke->MakeCrossPointArray(near[1].stroke);
  if (!points || points->GetSize() == 0) {
    delete points;
    return -1;
  }
  // The array is owned here, so the chosen point is copied out before the array is deleted.
  c = *points->GetAt(points->SerchNear(p));
  delete points;
  return Hypot(c, p) * d.factor < kSnapPixels ? 1 : 0;
}

}  // namespace

// ---------------------------------------------------------------- existing point

int CPointOffsetOldpoint::Snap(CDPoint* point, int, CDPoint*) {
  Drawing d = ActiveDrawing();
  if (!d.ok() || !point) return 0;
  CDPoint q;
  if (!OldPoint(d, *point, q, true)) return 0;
  *point = Keep(q, *point);
  return 1;
}

// ---------------------------------------------------------------- nearest intersection

int CPointOffsetCross2::Snap(CDPoint* point, int, CDPoint*) {
  Drawing d = ActiveDrawing();
  if (!d.ok() || !point) return 0;
  CDPoint c;
  const int hit = NearestCross(d, *point, c);
  // Without any intersection the cursor shape is left alone; one that is too far away sets it back
  // to normal. The point is unchanged in both cases.
  if (hit < 0) return 0;
  if (hit == 0) {
    SetCursor(CURSOR_DRAW);
    return 0;
  }
  *point = Keep(c, *point);
  SetCursor(CURSOR_SNAPHIT);
  return 1;
}

// ---------------------------------------------------------------- on a figure

CPointOffsetOnline::CPointOffsetOnline() : m_pCross2(std::make_unique<CPointOffsetCross2>()) {}

CPointOffsetOnline::~CPointOffsetOnline() = default;

// Kind 4 and the default kinds return 1 even when nothing was near enough, and the point then
// stays as it came; kinds 5 and 6 refuse with 0. A missing main frame gives kind -1, which is
// refused too.
int CPointOffsetOnline::Snap(CDPoint* point, int click, CDPoint* last) {
  IMainFrame* frame = FindMainFrame();
  const int kind = frame ? frame->GetPointComboInfo() : -1;
  if (kind < 0 || !point) return 0;
  Drawing d = ActiveDrawing();
  if (!d.ok()) return 0;
  switch (kind) {
    case 5:
      return m_pCross2->Snap(point, click, last);
    case 6: {
      CDPoint old, cross;
      // The search is told not to set the cursor, because its shape depends on both results
      // together.
      const bool oldHit = OldPoint(d, *point, old, false) == 1;
      const bool crossHit = NearestCross(d, *point, cross) == 1;
      SetCursor(oldHit || crossHit ? CURSOR_SNAPHIT : CURSOR_DRAW);
      if (!oldHit && !crossHit) return 0;
      // At equal distance the intersection wins.
      if (crossHit && (!oldHit || Hypot(cross, *point) <= Hypot(old, *point))) *point = Keep(cross, *point);
      else *point = Keep(old, *point);
      return 1;
    }
    case 4: {
      CDPoint q = *point;
      bool found = true;
      CDPoint near;
      double dist = 0.0;
      CStroke* s = d.manage->GetSnapedStroke(*point, near, dist, 1, 0, nullptr);
      if (s) {
        if (dist * d.factor > kSnapPixels) {
          found = false;  // exactly 16 pixels still counts
        } else if (s->GetStrokeType() == STROKE_LINE) {
          CDPoint on = *point;
          BOOL straight = FALSE;
          CVect seg;
          // The cursor decides which segment is meant, but the perpendicular is dropped from last.
          // With a segment from (0, 0) to (10, 0) and last at (3, 5), the foot is (3, 0).
          if (!s->GetOnlineNear(on, nullptr, nullptr, &straight, &seg) || !straight || !last) {
            found = false;
          } else {
            CDPoint foot;
            if (CrossLP(seg.start, seg.end, *last, &foot) < 0) found = false;
            else q = foot;
          }
        } else {
          // On other figures the nearest point is searched from last, not from the cursor; the
          // cursor stands in only when there is no last point.
          CDPoint from = last ? *last : *point;
          if (s->GetOnlineNear(from)) q = from;
          else found = false;
        }
      }
      SetCursor(found ? CURSOR_SNAPHIT : CURSOR_DRAW);
      if (found) *point = Keep(q, *point);
      return 1;
    }
    default: {
      CDPoint q = *point;
      if (d.manage->GetOnlinePoint(q, kind) == 1) {
        if (Hypot(q, *point) * d.factor < kSnapPixels) {
          *point = Keep(q, *point);
          SetCursor(CURSOR_SNAPHIT);
        } else {
          SetCursor(CURSOR_DRAW);
        }
      }
      return 1;
    }
  }
}

// ---------------------------------------------------------------- two-click intersection

CPointOffsetCross::CPointOffsetCross() = default;

CPointOffsetCross::~CPointOffsetCross() {
  ForgetFirst();
  delete m_pSect2;
}

// Drops the segment, the copy and the source pointer together, so that a new pick is not compared
// with remains of the former one.
void CPointOffsetCross::ForgetFirst() {
  delete m_pSect1;
  m_pSect1 = nullptr;
  m_pFirst.reset();
  m_pFirstSource = nullptr;
}

// Only disarms. The kept figure stays allocated until the next first click or the destructor calls
// ForgetFirst.
void CPointOffsetCross::Reset() { m_bArmed = 0; }

// While unarmed only click 1 acts, and it returns 0 even when it arms. While armed, moves deliver
// the intersection as well, and only a click that finds one disarms; a click that misses leaves
// the first figure waiting.
int CPointOffsetCross::Snap(CDPoint* point, int click, CDPoint*) {
  Drawing d = ActiveDrawing();
  if (!d.ok() || !point) return 0;
  // The figure under the point.
  CDPoint near;
  double dist = 0.0;
  CStroke* picked = d.manage->GetSnapedStroke(*point, near, dist, 1, 1, kCrossTypeFilter);
  // The negated comparison also drops the figure when the distance is not a number.
  if (picked && !(dist * d.factor < kSnapPixels)) picked = nullptr;

  if (!m_bArmed) {
    if (click != 1) return 0;
    ForgetFirst();
    if (picked) {
      if (picked->GetStrokeType() == STROKE_LINE) m_pSect1 = picked->SectionPicup(*point);
      CVect longLine;
      if (m_pSect1 && m_pSect1->CreateLongLine(longLine)) {
        m_pFirst = std::make_unique<CLine>(longLine.start, longLine.end);
      } else {
        // No long line could be made, or the figure is not a line: a clone of the whole stroke
        // takes its place.
        delete m_pSect1;
        m_pSect1 = nullptr;
        m_pFirst.reset(picked->Clone());
      }
      m_pFirstSource = picked;
      m_bArmed = 1;
    }
    return 0;  // the first click never reaches the command
  }

  if (!picked || !m_pFirst) return 0;
  CStroke* other = nullptr;
  std::unique_ptr<CLine> temporary;
  if (picked->GetStrokeType() == STROKE_LINE) {
    delete m_pSect2;
    m_pSect2 = picked->SectionPicup(*point);
    // Lines are compared by segment, not by stroke, so two different segments of the same stroke
    // can still be intersected.
    if (!m_pSect2 || (m_pSect1 && *m_pSect2 == *m_pSect1)) return 0;
    CVect longLine;
    const bool made = m_pSect2->CreateLongLine(longLine);
    delete m_pSect2;
    m_pSect2 = nullptr;
    if (!made) return 0;
    temporary = std::make_unique<CLine>(longLine.start, longLine.end);
    other = temporary.get();
  } else {
    // Other figures are compared by the address of the stroke, which keeps a figure from being
    // intersected with its own copy.
    if (picked == m_pFirstSource) return 0;
    other = picked;
  }
  CDPArray* points = other->MakeCrossPointArray(m_pFirst.get());
  temporary.reset();
  if (!points || points->GetSize() == 0) {
    delete points;
    return 0;
  }
  *point = Keep(*points->GetAt(points->SerchNear(*point)), *point);
  delete points;
  if (click == 1) {
    m_bArmed = 0;
    ForgetFirst();
  }
  return 1;
}
