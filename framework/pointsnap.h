#pragma once
// The snapping strategies that look at the drawing: existing points, points
// on a figure, and the two intersection strategies.  Each reaches the drawing
// through the active view (its store, transform and layer table); every
// search runs on the store's spatial index, so a mouse move costs the same
// in a drawing of a hundred strokes and of a million.
//
// "Within r pixels" means: paper distance x the view's pixels per paper mm
// compared with r.  Cursor kinds set here: 4 snap hit, 0 normal.
#include <memory>

#include "framework/pointoffset.h"
#include "interfaces/vuxsub2/base/dpoint.h"

class CStroke;
class CVect;

// Stroke types that take part in intersections, by type code 0..8: lines,
// arcs, ellipses, splines and hatches; not texts, leaders or dimensions.
extern const int kCrossTypeFilter[9];

// Mode 2: the nearest defining point of a stroke, within 16 pixels.
class CPointOffsetOldpoint : public CPointOffset {
 public:
  int Snap(CDPoint* point, int click, CDPoint* last) override;
};

// The intersection of the two visible figures nearest the cursor, within 16
// pixels.  Keeps nothing between calls.
class CPointOffsetCross2 : public CPointOffset {
 public:
  int Snap(CDPoint* point, int click, CDPoint* last) override;
};

// Mode 3: a point on a figure, by the kind chosen on the point tool bar:
// 4 the foot of the perpendicular from the last point, 5 the nearest
// intersection, 6 the nearer of an existing point and an intersection, other
// kinds the store's on-line points (0 nearest point, 1 end, 2 middle,
// 3 centre).
class CPointOffsetOnline : public CPointOffset {
 public:
  CPointOffsetOnline();
  ~CPointOffsetOnline() override;
  CPointOffsetOnline(const CPointOffsetOnline&) = delete;
  CPointOffsetOnline& operator=(const CPointOffsetOnline&) = delete;
  int Snap(CDPoint* point, int click, CDPoint* last) override;

  std::unique_ptr<CPointOffsetCross2> m_pCross2;
};

// Mode 4: the intersection of two figures picked one after the other.  The
// first click on a figure arms the strategy (and reaches no command); moves
// and the second click give the intersection nearest the cursor.  A line is
// taken as the infinite line through its picked segment, so segments that do
// not touch still give the point where their extensions cross.
//
// The first figure is kept as an own copy (or as the long line through the
// picked segment): erasing or undoing strokes between the two clicks never
// leaves the strategy pointing at a freed stroke.
class CPointOffsetCross : public CPointOffset {
 public:
  CPointOffsetCross();
  ~CPointOffsetCross() override;
  CPointOffsetCross(const CPointOffsetCross&) = delete;
  CPointOffsetCross& operator=(const CPointOffsetCross&) = delete;
  int Snap(CDPoint* point, int click, CDPoint* last) override;
  void Reset() override;

  CVect* m_pSect1 = nullptr;   // picked segment of the first line (owned)
  CVect* m_pSect2 = nullptr;   // picked segment of the second line (owned while in use)
  std::unique_ptr<CStroke> m_pFirst;  // the first figure: a copy, or the long line (owned)
  const CStroke* m_pFirstSource = nullptr;  // borrowed: the stroke picked first (compared, never used)
  int m_bArmed = 0;

 private:
  void ForgetFirst();
};
