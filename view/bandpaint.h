#pragma once
// A long visible list painted by several threads.  The off-screen picture is
// cut into horizontal bands; every band is drawn by one thread, in store
// order, with every stroke whose pixels can reach the band, into a picture
// of its own that is tall enough to hold each of those strokes whole (so no
// stroke is cut anywhere the full picture would not cut it).  The band's own
// rows then go back into the full picture.  Each pixel thus sees the same
// strokes in the same order, drawn the same way, as when one thread draws
// the list: the picture is the same, only sooner.
#include <functional>
#include <vector>

class CDC;
class CStroke;
class CViewInfo;

namespace bandpaint {

enum Result {
  kDone = 0,     // the list is drawn
  kStopped = 1,  // asked to stop; the picture is partly drawn
  kDeclined = 2  // a stroke of a kind not drawn in bands: nothing drawn
};

// Draws the strokes onto the picture of `dc` as CObjManage::Draw does (the
// selected ones highlighted), with the drawing state `dc` has now.
// `stop` (may be empty) is asked on the calling thread only, after about
// every `stopEvery` strokes drawn there and every few milliseconds while the
// other threads draw.  threads < 2 still goes through the bands (for tests).
Result Paint(CDC& dc, CViewInfo& view, const std::vector<CStroke*>& strokes, int threads,
             const std::function<bool()>& stop, int stopEvery);

// Whether the stroke can touch a pixel of the rectangle [x0, x1) x [y0, y1)
// of the picture (with the margins the bands use); true for a kind whose
// reach is not known.
bool CanReach(const CStroke& s, const CViewInfo& view, int x0, int y0, int x1, int y1);

// The pixels the stroke can touch (with the margins the bands use), as
// [left, right) x [top, bottom) of the picture; false for a kind whose reach
// is not known or a reach that is not finite.
bool ReachRect(const CStroke& s, const CViewInfo& view, double& left, double& top, double& right, double& bottom);

// Threads worth using for a paint: the cores this process may run on (at
// least 1, at most 8).
int DefaultThreads();

}  // namespace bandpaint
