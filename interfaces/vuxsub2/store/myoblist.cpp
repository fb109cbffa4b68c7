/*
 * Holds the editing, drawing and geometry operations of a list of strokes. Edits change the list
 * through the base class and then tell the one optional observer what kind of change it was and
 * which index range it covers. Operations that produce a new list fill it through the base class's
 * AddTail, which bypasses the notification. Joining, clipping and uniting reduce strokes to
 * polylines with LineForm, work on those, and turn the result back into strokes that take their
 * base properties from a source stroke. SetMinMax refreshes the stored extent from which both
 * invalidation areas are computed, and Draw can be broken off through a shared callback.
 */
#include "interfaces/vuxsub2/store/myoblist.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

#include "interfaces/vuxsub2/base/viewinfo.h"
#include "interfaces/vuxsub2/store/boxindex.h"
#include "interfaces/vuxsub2/store/geosclip.h"
#include "interfaces/vuxsub2/store/parts.h"
#include "interfaces/vuxsub2/strokes/block.h"
#include "interfaces/vuxsub2/strokes/hatch.h"
#include "interfaces/vuxsub2/strokes/line.h"
#include "interfaces/vuxsub2/strokes/spline.h"
#include "interfaces/vuxsub2/strokes/stroke.h"
#include "interfaces/vuxsub2/strokes/text.h"
#include "interfaces/win/dc.h"

IMPLEMENT_SERIAL(CMyObList, CStrokeList, 1)

int CMyObList::ViewRectCount = 200;
// Draw polls this callback, which all lists share. While it is empty, drawing runs to the end
// whatever m_bStop says.
std::function<bool()> CMyObList::StopRequested;

void CMyObList::Notify(CStrokeListObserver::Change kind, size_t first, size_t count) {
  if (m_pObserver) m_pObserver->OnListChange(kind, first, count);
}

// Reports the whole list as the changed range, for edits that run over every stroke in place.
void CMyObList::NotifyChanged(CStrokeListObserver::Change kind) { Notify(kind, 0, size_t(GetCount())); }

// Null is refused with -1 and no notification; otherwise the result is the index of the new
// stroke, 3 when the list held three before.
int CMyObList::AddTail(CStroke* s) {
  if (!s) return -1;
  CStrokeList::AddTail(s);
  const size_t i = size_t(GetCount() - 1);
  Notify(CStrokeListObserver::ADDED, i, 1);
  return int(i);
}

// Adding a list to itself is refused because the loop would walk a container that grows under it.
// One notification covers the whole appended run: five strokes plus a list of three with one null
// entry reports first 5, count 2. Both lists hold the same pointers afterwards, so a stroke may be
// deleted through only one of them.
void CMyObList::AddTailList(CStrokeList* other, int /*flag*/) {
  if (!other || other == this || other->IsEmpty()) return;
  const size_t first = size_t(GetCount());
  // Null entries are dropped on the way; `other` keeps its pointers.
  for (CStroke* s : other->Items())
    if (s) CStrokeList::AddTail(s);
  if (size_t(GetCount()) > first) Notify(CStrokeListObserver::ADDED, first, size_t(GetCount()) - first);
}

void CMyObList::DeleteAll() {
  // An empty list returns early, so the observer hears nothing when nothing was removed.
  if (IsEmpty()) return;
  CStrokeList::DeleteAll();
  Notify(CStrokeListObserver::REMOVED, 0, 0);
}

void CMyObList::RemoveAll() {
  if (IsEmpty()) return;
  CStrokeList::RemoveAll();
  Notify(CStrokeListObserver::REMOVED, 0, 0);
}

// The index reported is the stroke's position before the removal; later strokes have moved down by
// one when the observer is called. The stroke itself is not freed but handed to the caller.
CStroke* CMyObList::RemoveAt(int i) {
  CStroke* s = CStrokeList::RemoveAt(i);
  if (s) Notify(CStrokeListObserver::REMOVED, size_t(i), 1);
  return s;
}

// Compares pointers, not shapes, in a linear search.
int CMyObList::Find(const CStroke* s) const {
  const auto& v = Items();
  auto it = std::find(v.begin(), v.end(), s);
  return it == v.end() ? -1 : int(it - v.begin());
}

void CMyObList::SetGroupID(int id) {
  for (CStroke* s : Items()) s->SetGroupID(id);
  if (!IsEmpty()) NotifyChanged(CStrokeListObserver::PROPERTY);
}

// Renumbers the groups of this list above maxID while strokes that shared an id go on sharing one.
// Group 0 means no group and is left alone. With maxID 10 the ids 3, 3, 0, 7 become 11, 11, 0, 12
// and 12 is returned, ready to be passed as maxID for the next list.
int CMyObList::SetAnotherGroupID(int maxID) {
  std::unordered_map<int, int> map;
  int next = maxID;
  for (CStroke* s : Items()) {
    const int id = s->GetGroupID();
    if (id == 0) continue;
    auto it = map.find(id);
    if (it == map.end()) {
      // Tested before the increment, since going past the largest int would overflow. Groups
      // already in the map still get their new id.
      if (next >= 2147483647) continue;  // no room: the stroke keeps its id
      it = map.emplace(id, ++next).first;
    }
    s->SetGroupID(it->second);
  }
  if (!map.empty()) NotifyChanged(CStrokeListObserver::PROPERTY);
  return next;
}

void CMyObList::ChangeProperty(int kind, int value) {
  for (CStroke* s : Items()) s->SetProperty(kind, value);
  if (!IsEmpty()) NotifyChanged(CStrokeListObserver::PROPERTY);
}

void CMyObList::ChangeFillcolor(COLORREF color) {
  for (CStroke* s : Items()) s->SetFillColor(color);
  if (!IsEmpty()) NotifyChanged(CStrokeListObserver::PROPERTY);
}

void CMyObList::SetSnapAll(int level) {
  for (CStroke* s : Items()) s->SetSnap(level);
}

void CMyObList::Offset(const CDPoint& p, int bAll) {
  for (CStroke* s : Items()) s->Offset(p, bAll);
  if (!IsEmpty()) NotifyChanged(CStrokeListObserver::MOVED);
}

void CMyObList::Rot(const CDPoint& centre, double angle) {
  for (CStroke* s : Items()) s->Rot(centre, angle);
  if (!IsEmpty()) NotifyChanged(CStrokeListObserver::MOVED);
}

void CMyObList::Mirror(const CDPoint& a, const CDPoint& b) {
  for (CStroke* s : Items()) s->Mirror(a, b);
  if (!IsEmpty()) NotifyChanged(CStrokeListObserver::MOVED);
}

// The caller owns the new list. Strokes whose Copy yields null are left out, so the result can be
// shorter than the source.
CMyObList* CMyObList::Copy(const CDPoint& p) const {
  auto* out = new CMyObList;
  for (const CStroke* s : Items())
    if (CStroke* c = s->Copy(p)) out->CStrokeList::AddTail(c);
  out->m_bStop = m_bStop;
  return out;
}

CMyObList* CMyObList::CopyMagnify(const CDPoint& factor, const CDPoint& centre, int bTextSize) const {
  auto* out = new CMyObList;
  for (const CStroke* s : Items())
    if (CStroke* c = s->CopyMagnify(factor, centre, bTextSize)) out->CStrokeList::AddTail(c);
  out->m_bStop = m_bStop;
  return out;
}

// Recomputes m_extent from scratch. A stroke with a NaN or infinite corner is passed over, so that
// it cannot spoil the box of all the others. FALSE means no stroke had a usable extent, and
// m_extent is then the empty box.
BOOL CMyObList::SetMinMax() {
  CVect box;
  box.SetEmptyBox();
  for (const CStroke* s : Items()) {
    CDPoint lo, hi;
    if (s->GetMinMax(lo, hi) && std::isfinite(lo.x) && std::isfinite(lo.y) && std::isfinite(hi.x) &&
        std::isfinite(hi.y)) {
      box.AddToBox(lo);
      box.AddToBox(hi);
    }
  }
  m_extent = box;
  return box.IsEmptyBox() ? FALSE : TRUE;
}

CVect CMyObList::GetInvalidateArea(int marginMM, int /*reserved*/) {
  SetMinMax();
  CVect box = m_extent;
  // The margin is applied only to a real box, so a caller can still recognise the empty one.
  if (!box.IsEmptyBox()) {
    box.start -= CDPoint(marginMM, marginMM);
    box.end += CDPoint(marginMM, marginMM);
  }
  return box;
}

CRect CMyObList::GetInvalidateArea(const CViewInfo* pView, int marginPx) {
  SetMinMax();
  if (!pView || m_extent.IsEmptyBox()) return CRect();
  const CPoint a = pView->PapToView(m_extent.start);
  const CPoint b = pView->PapToView(m_extent.end);
  CRect r(a.x, a.y, b.x, b.y);
  // The mapping to view coordinates can swap the order of the corners, for instance when the y
  // axes run opposite ways, so the rectangle is put in order before it is inflated. A margin of 3
  // grows each side by 4 pixels.
  r.NormalizeRect();
  r.InflateRect(marginPx + 1, marginPx + 1);
  return r;
}

CDPArray* CMyObList::MakeCrossPointArray() const {
  auto* out = new CDPArray;
  const std::vector<CStroke*>& items = Items();
  CBoxIndex index;
  // The index has to be complete before the first query, or pairs with later strokes would be
  // missed.
  for (size_t i = 0; i < items.size(); ++i) index.Insert(items[i], i);
  for (size_t i = 0; i < items.size(); ++i)
    for (size_t j : index.Query(items[i])) {
      // Each pair turns up from both sides and a stroke may find itself, so only the larger index
      // is followed: strokes 0 and 1 are handled at i = 0 and skipped at i = 1. Points are not
      // merged, so three strokes through one point can add it three times.
      if (j <= i) continue;
      std::unique_ptr<CDPArray> a(items[i]->MakeCrossPointArray(items[j]));
      for (int k = 0; a && k < a->GetSize(); ++k) out->Add(*a->GetAt(k));
    }
  return out;
}

CDPArray* CMyObList::MakeCrossPointArray(const CStroke* other) const {
  auto* out = new CDPArray;
  if (!other) return out;
  for (const CStroke* s : Items()) {
    // The stroke asked about may itself be in the list and is not crossed with itself.
    if (s == other) continue;
    CDPArray* a = s->MakeCrossPointArray(other);
    if (!a) continue;
    for (int i = 0; i < a->GetSize(); ++i) out->Add(*a->GetAt(i));
    delete a;
  }
  return out;
}

namespace {
// Broken: no extent, or a coordinate that a drawing file cannot hold (not a
// finite number, or beyond CStroke::MAX_COORD), which the reader would refuse.
// Values the reader takes: defining points within the coordinate range,
// the sizes of a text likewise (they are read back as coordinates are),
// and the same of every stroke of a part.
bool Readable(const CStroke* s) {
  auto valid = [](const CDPoint& p) { return CStroke::ValidCoord(p.x) && CStroke::ValidCoord(p.y); };
  const int n = s->GetDefPointCount();
  for (int i = 0; i < n; ++i) {
    const CDPoint* p = s->GetDefPoint(i);
    if (p && !valid(*p)) return false;
  }
  if (s->GetStrokeType() == STROKE_TEXT) {
    const auto* t = static_cast<const CText*>(s);
    for (double v : {t->GetHeight(), t->GetWidth(), t->GetSpace(), t->GetAngle()})
      if (!CStroke::ValidCoord(v)) return false;
  } else if (s->GetStrokeType() == STROKE_BLOCK) {
    // Recursion follows blocks within blocks, so a single value out of range at any depth makes
    // the outermost stroke unreadable.
    if (const CStrokeList* inner = static_cast<const CBlock*>(s)->GetSourceList())
      for (const CStroke* c : *inner)
        if (!Readable(c)) return false;
  }
  return true;
}

bool Broken(const CStroke* s) {
  auto valid = [](const CDPoint& p) { return CStroke::ValidCoord(p.x) && CStroke::ValidCoord(p.y); };
  CDPoint lo, hi;
  // The extent is tested besides the defining points because a figure can reach beyond the points
  // that define it.
  if (!s->GetMinMax(lo, hi)) return true;
  if (!valid(lo) || !valid(hi)) return true;
  return !Readable(s);
}
}  // namespace

bool CMyObList::IsBroken(const CStroke* s) { return Broken(s); }

bool CMyObList::HasBrokenStroke() const {
  for (const CStroke* s : Items())
    if (Broken(s)) return true;
  return false;
}

int CMyObList::CorrectStroke(const CVect* /*rect*/) {
  auto& v = Items();
  // Each stroke looked at once, in parts on several threads for a long
  // list (the look only reads the stroke).
  std::vector<char> bad(v.size());
  std::atomic<bool> any{false};
  storeparts::InParts(v.size(), storeparts::PartsFor(v.size()), [&](size_t, size_t from, size_t to) {
    bool found = false;
    for (size_t i = from; i < to; ++i) {
      // Each part writes only the entries of its own range. The flags are chars because
      // std::vector<bool> packs neighbours into one word, and threads writing there would race.
      bad[i] = Broken(v[i]);
      found = found || bad[i];
    }
    // The shared flag is written at most once per part, which keeps the threads from contending
    // for it at every stroke.
    if (found) any = true;
  });
  if (!any) return 0;
  std::vector<CStroke*> keep;
  keep.reserve(v.size());
  std::vector<CStroke*> broken;
  for (size_t i = 0; i < v.size(); ++i) (bad[i] ? broken : keep).push_back(v[i]);
  // The list is already shortened when the observer is called, while the broken strokes still
  // exist. With strokes 1 and 3 of five broken, the list becomes 0, 2, 4 and the call reports
  // first 0, count 2: the removed strokes need not be neighbours, so only the count is meaningful.
  v.swap(keep);
  // The observer must learn of the removal before the strokes are freed.
  Notify(CStrokeListObserver::REMOVED, 0, broken.size());
  for (CStroke* s : broken) delete s;
  return int(broken.size());
}

// Returns 1 or 0, not the number of matches. A null out merely asks whether the name occurs.
// Otherwise out receives the same pointers, not copies, so both lists refer to the strokes, and an
// observer of out is not told.
int CMyObList::MakeListFromEntName(const CString& name, CMyObList* out) const {
  int found = 0;
  for (CStroke* s : Items()) {
    if (s->GetEntName() == name) {
      if (out) out->CStrokeList::AddTail(s);
      found = 1;
    }
  }
  return found;
}

void CMyObList::CountStrokeEachLayer(int counts[256]) const {
  std::fill(counts, counts + 256, 0);
  for (const CStroke* s : Items()) {
    const int l = s->GetProperty(PROP_LAYER);
    // Strokes with a layer outside 0 to 255 are not counted, so the sum can be smaller than the
    // list.
    if (l >= 0 && l < 256) ++counts[l];
  }
}

std::vector<int> CMyObList::CountStrokeEachLayer() const {
  std::vector<int> c(256, 0);
  CountStrokeEachLayer(c.data());
  return c;
}

std::vector<std::vector<int>> CMyObList::CountStrokeEachLayerType() const {
  std::vector<std::vector<int>> c(256, std::vector<int>(12, 0));
  for (const CStroke* s : Items()) {
    const int l = s->GetProperty(PROP_LAYER);
    const int t = s->GetStrokeType();
    if (l >= 0 && l < 256 && t >= 0 && t < 12) ++c[size_t(l)][size_t(t)];
  }
  return c;
}

void CMyObList::ListupUsedFontName(std::vector<CString>& names) const {
  std::unordered_set<std::string> seen;
  // Names already collected count as seen, so one vector can be passed through several lists
  // without duplicates. Given A, and texts in A, B and B, only one B is appended.
  for (const CString& n : names) seen.insert(n.str());
  for (const CStroke* s : Items()) {
    const auto* t = dynamic_cast<const CText*>(s);
    if (!t) continue;
    // A text without a font name of its own is listed under the current font.
    const CString name = t->GetFontName().IsEmpty() ? CText::GetCurFontname() : t->GetFontName();
    if (!name.IsEmpty() && seen.insert(name.str()).second) names.push_back(name);
  }
}

// Returns 1 when the drawing was broken off and 0 when it ran through; m_bStopped keeps the same
// answer until the next call.
int CMyObList::Draw(CDC* pDC, CViewInfo* pView, const CDPoint& offset, int nMode, int bXor) {
  m_bStopped = 0;
  if (!pDC || !pView) return 0;
  const int oldRop = bXor ? pDC->SetROP2(R2_XORPEN) : 0;
  bool shifted = offset.x != 0.0 || offset.y != 0.0;
  // On the screen a shifted list is drawn through a view looking the other
  // way (no copy of each stroke): a band of many strokes follows the cursor.
  CViewInfo moved;
  if (shifted && pView->IsScreen()) {
    moved = *pView;
    // Moving the centre against the offset shifts the picture along it. With the centre at x = 100
    // and an offset of 10 the view looks at 90, and a stroke at 50 appears 40 left of the centre,
    // just where 60 would have been.
    moved.SetCenter(CDPoint(pView->GetCenter().x - offset.x, pView->GetCenter().y - offset.y));
    pView = &moved;
    shifted = false;
  }
  // At least 1, because the count is used as a divisor below.
  const int every = std::max(ViewRectCount, 1);
  int n = 0;
  for (CStroke* s : Items()) {
    // Strokes are counted only when stopping is enabled, and the callback runs once per
    // ViewRectCount strokes. With 200 the first question comes before the 200th stroke, after 199
    // have been drawn.
    if (m_bStop && StopRequested && ++n % every == 0 && StopRequested()) {
      m_bStopped = 1;
      break;
    }
    // Temporary figures use the pen the caller selected; otherwise each
    // stroke takes its own line type's pen.
    CPen* old = nMode == DRAW_TEMP ? nullptr : s->SelectPen(pDC, nMode, pView);
    if (shifted) s->DrawOffset(pDC, pView, offset, 0, nMode);
    else s->Draw(pDC, pView, nMode);
    // The previous pen goes back before the next stroke selects its own, so the device context is
    // left as it was found, also after an early stop.
    if (old) pDC->SelectObject(old);
  }
  if (bXor) pDC->SetROP2(oldRop);
  return m_bStopped;
}

void CMyObList::DrawOffset(CDC* pDC, CViewInfo* pView, const CDPoint& d, int bCaptured) {
  if (!pDC || !pView) return;
  for (CStroke* s : Items()) s->DrawOffset(pDC, pView, d, bCaptured, DRAW_TEMP);
}

// Rot changes a stroke in place, so a clone is turned and drawn. The list stays as it is and the
// observer is not involved.
void CMyObList::DrawRot(CDC* pDC, CViewInfo* pView, const CDPoint& centre, double angle) {
  if (!pDC || !pView) return;
  for (const CStroke* s : Items()) {
    std::unique_ptr<CStroke> c(s->Clone());
    c->Rot(centre, angle);
    c->Draw(pDC, pView, DRAW_TEMP);
  }
}

void CMyObList::DrawMirror(CDC* pDC, CViewInfo* pView, const CDPoint& a, const CDPoint& b) {
  if (!pDC || !pView) return;
  for (const CStroke* s : Items()) {
    std::unique_ptr<CStroke> c(s->Clone());
    c->Mirror(a, b);
    c->Draw(pDC, pView, DRAW_TEMP);
  }
}

// Selects the first stroke's pen on behalf of the whole list. Draw selects none itself in
// DRAW_TEMP mode, so the caller can use this beforehand and select the returned pen back
// afterwards.
CPen* CMyObList::SelectPen(CDC* pDC, int nMode) {
  if (!pDC || IsEmpty()) return nullptr;
  return GetHead()->SelectPen(pDC, nMode);
}

// ---------------------------------------------------------------------------
// Conversions

namespace {

// Polyline of a stroke for joining and clipping: the points of a line, the
// line form of other figures; empty for kinds without one.
std::vector<CDPoint> LineForm(const CStroke* s) {
  // Curves are lines by class too: their points are no line form.
  const int t = s->GetStrokeType();
  if (t == STROKE_LINE) return static_cast<const CLine*>(s)->Points();
  // Callers act on the empty result: MakeConnectList copies such a stroke unchanged, and
  // MakeBoolList falls back on its locus.
  if (t != STROKE_ARC && t != STROKE_ELLIPSE && t != STROKE_SPLINE) return {};
  std::unique_ptr<CLine> e(s->GetEdgeLine());
  return e ? e->Points().ToVector() : std::vector<CDPoint>{};
}

CLine* NewLine(const CStroke* like, std::vector<CDPoint> pts) {
  auto* l = new CLine(pts);
  l->CopyBase(*like);
  // The points may come from a different figure, so their flags are cleared for the new line.
  for (CDPoint& p : l->Points()) p.flag = 0;
  return l;
}

// A zero or negative tolerance demands equal coordinates; otherwise the limit itself still counts
// as near, as with (0,0) and (3,4) at tolerance 5.
bool Near(const CDPoint& a, const CDPoint& b, double tol) {
  return tol <= 0.0 ? (a.x == b.x && a.y == b.y) : std::hypot(a.x - b.x, a.y - b.y) <= tol;
}

}  // namespace

// Cuts lines of more than two points into their segments and copies everything else. Repeated
// points make no segment: A, B, B, C gives AB and BC. An edge from the last point back to the
// first arises only if the closing point is stored.
CMyObList* CMyObList::MakeSeparateLines() const {
  auto* out = new CMyObList;
  for (const CStroke* s : Items()) {
    const auto* l = s->GetStrokeType() == STROKE_LINE ? static_cast<const CLine*>(s) : nullptr;
    if (!l || l->GetSize() <= 2) {
      if (CStroke* c = s->Copy(CDPoint())) out->CStrokeList::AddTail(c);
      continue;
    }
    const auto& p = l->Points();
    for (size_t i = 0; i + 1 < p.size(); ++i)
      if (!(p[i] == p[i + 1])) out->CStrokeList::AddTail(NewLine(s, {p[i], p[i + 1]}));
  }
  return out;
}

// Joins strokes end to end into polylines. Taking the pieces in list order, each unused one starts
// a chain that grows at its back until no free end matches, then at its front. The joined line
// takes its properties from the piece that started it. An empty list gives null; otherwise the
// caller owns the result.
CMyObList* CMyObList::MakeConnectList(void* /*progress*/, int /*from*/, int /*to*/, double tolerance) const {
  if (IsEmpty()) return nullptr;
  auto* out = new CMyObList;
  struct Piece {
    const CStroke* src;
    std::vector<CDPoint> pts;
    bool used = false;
  };
  std::vector<Piece> pieces;
  for (const CStroke* s : Items()) {
    std::vector<CDPoint> pts = LineForm(s);
    if (pts.size() >= 2) pieces.push_back({s, std::move(pts)});
    else if (CStroke* c = s->Copy(CDPoint())) out->CStrokeList::AddTail(c);
  }
  // End points by position: exact doubles, or cells of the tolerance.
  const double cell = tolerance > 0.0 ? tolerance : 0.0;
  auto key = [cell](const CDPoint& p) -> std::pair<double, double> {
    if (cell <= 0.0) return {p.x, p.y};
    // Points within the tolerance can fall into different cells: at 0.5, x = 0.9 lies in cell 1
    // and 1.1 in cell 2. They are never more than one cell apart on an axis, so looking at the 3
    // by 3 cells around a point is enough.
    return {std::floor(p.x / cell), std::floor(p.y / cell)};
  };
  struct PairHash {
    size_t operator()(const std::pair<double, double>& k) const {
      return std::hash<double>()(k.first) * 31 + std::hash<double>()(k.second);
    }
  };
  std::unordered_multimap<std::pair<double, double>, size_t, PairHash> ends;
  auto isClosed = [tolerance](const std::vector<CDPoint>& p) { return p.size() >= 3 && Near(p.front(), p.back(), tolerance); };
  for (size_t i = 0; i < pieces.size(); ++i) {
    // A closed piece is not entered in the index, so no chain can attach itself to it.
    if (isClosed(pieces[i].pts)) continue;
    ends.emplace(key(pieces[i].pts.front()), i);
    ends.emplace(key(pieces[i].pts.back()), i);
  }
  // Unused piece with an end at p (checking neighbouring cells with a tolerance).
  auto find = [&](const CDPoint& p) -> std::pair<size_t, bool> {
    const auto k = key(p);
    const int r = cell > 0.0 ? 1 : 0;
    for (int dx = -r; dx <= r; ++dx)
      for (int dy = -r; dy <= r; ++dy) {
        auto range = ends.equal_range({k.first + dx, k.second + dy});
        for (auto it = range.first; it != range.second; ++it) {
          Piece& c = pieces[it->second];
          // Pieces stay in the index after use and are passed over by this flag.
          if (c.used) continue;
          if (Near(c.pts.front(), p, tolerance)) return {it->second, false};
          if (Near(c.pts.back(), p, tolerance)) return {it->second, true};
        }
      }
    return {size_t(-1), false};
  };
  for (size_t i = 0; i < pieces.size(); ++i) {
    if (pieces[i].used) continue;
    // Marked before the search, or the chain would find its own end.
    pieces[i].used = true;
    std::vector<CDPoint> chain = pieces[i].pts;
    if (!isClosed(chain)) {
      for (int side = 0; side < 2; ++side) {
        for (;;) {
          // A chain that has closed stops here, even if further pieces end at the same point.
          if (isClosed(chain)) break;
          auto [j, reversed] = find(chain.back());
          if (j == size_t(-1)) break;
          pieces[j].used = true;
          std::vector<CDPoint> add = pieces[j].pts;
          if (reversed) std::reverse(add.begin(), add.end());
          // The first point of the added piece is dropped because the chain's end already stands
          // for it. (0,0)-(1,0) followed by (2,0)-(1,0) finds the second piece reversed and
          // becomes (0,0), (1,0), (2,0).
          chain.insert(chain.end(), add.begin() + 1, add.end());
        }
        // Turning the chain lets the same loop extend the other end; the second turn restores the
        // direction of the starting piece.
        std::reverse(chain.begin(), chain.end());
      }
      // Ends that meet within the tolerance meet exactly.
      if (isClosed(chain)) chain.back() = chain.front();
    }
    // A stroke that joined nothing stays as it was (an arc stays an arc).
    if (chain.size() == pieces[i].pts.size() && std::equal(chain.begin(), chain.end(), pieces[i].pts.begin()))
      out->CStrokeList::AddTail(pieces[i].src->Copy(CDPoint()));
    else
      out->CStrokeList::AddTail(NewLine(pieces[i].src, std::move(chain)));
  }
  return out;
}

namespace {

// The locus of a stroke as one list of polylines.
std::vector<std::vector<CDPoint>> LocusOf(const CStroke* s) {
  std::vector<std::vector<CDPoint>> l;
  s->GetLocus(l);
  return l;
}

// The parts of a circle, arc or ellipse inside the region, as arcs: the
// stroke is cut at its crossings with the outlines and the pieces whose
// middle lies inside are kept.
void ClipCurve(const CStroke* s, const std::vector<CLine>& outlines, const geosclip::Clipper& clip, CMyObList* out) {
  CDPArray cross;
  for (const CLine& outline : outlines) {
    std::unique_ptr<CDPArray> c(s->MakeCrossPointArray(&outline));
    for (int i = 0; c && i < c->GetSize(); ++i)
      if (cross.Serch(*c->GetAt(i)) < 0) cross.Add(*c->GetAt(i));
  }
  // Between two neighbouring crossings the curve cannot change sides, which is why the middle of a
  // piece decides for all of it.
  std::unique_ptr<CStrokeList> pieces(cross.GetSize() ? s->Cut(cross) : nullptr);
  if (!pieces || pieces->IsEmpty()) {
    // No crossing: wholly inside or wholly outside.
    if (clip.Contains(s->GetMidPoint())) out->CStrokeList::AddTail(s->Copy(CDPoint()));
    return;
  }
  for (CStroke* piece : pieces->Items()) {
    if (clip.Contains(piece->GetMidPoint())) out->CStrokeList::AddTail(piece);
    else delete piece;
  }
  // The strokes now belong to out or have been freed, so the temporary list must let go of its
  // pointers before it is destroyed.
  pieces->RemoveAll();
}

// The parts of the list's strokes inside the even-odd region of the outlines.
// How far the pieces of a clipped curve may lie from it (paper mm).
constexpr double kClipCurveTolerance = CStroke::LOCUS_TOLERANCE;

CMyObList* ClipTo(const CMyObList& list, const std::vector<const CLine*>& outlineLines) {
  std::vector<geosclip::Ring> rings;
  std::vector<CLine> outlines;
  for (const CLine* o : outlineLines) {
    std::vector<CDPoint> ring = o->Points();
    if (ring.empty()) continue;
    CLine closed(ring);
    // The clipper closes rings by itself, but ClipCurve crosses curves with these lines. Without
    // the closing edge, an outline (0,0), (10,0), (10,10) would miss crossings on the way back to
    // (0,0).
    closed.Close();
    outlines.push_back(std::move(closed));
    rings.push_back(std::move(ring));
  }
  const geosclip::Clipper clip(rings);
  // Null tells the caller that the outlines enclose no area, as opposed to an empty list when
  // nothing lies inside.
  if (!clip.IsValid()) return nullptr;
  CDPoint olo, ohi;
  bool first = true;
  for (const CLine& l : outlines) {
    CDPoint lo, hi;
    if (!l.GetMinMax(lo, hi)) continue;
    if (first) {
      olo = lo;
      ohi = hi;
      first = false;
    } else {
      olo = CDPoint(std::min(olo.x, lo.x), std::min(olo.y, lo.y));
      ohi = CDPoint(std::max(ohi.x, hi.x), std::max(ohi.y, hi.y));
    }
  }
  auto* out = new CMyObList;
  for (const CStroke* s : list.Items()) {
    CDPoint lo, hi;
    if (!s->GetMinMax(lo, hi)) continue;
    // Wholly outside the outlines' box, or away from the region: nothing stays.
    if (hi.x < olo.x || lo.x > ohi.x || hi.y < olo.y || lo.y > ohi.y) continue;
    // Finer than the box test above: a stroke lying wholly in a hole passes that one but is
    // dropped here.
    if (!clip.MeetsBox(lo, hi)) continue;
    const int type = s->GetStrokeType();
    if (type == STROKE_LINE || type == STROKE_SPLINE) {
      const std::vector<CDPoint> pts = LineForm(s);
      if (pts.size() < 2) continue;
      std::vector<std::vector<CDPoint>> runs = clip.ClipLine(pts);
      if (runs.size() == 1 && runs[0].size() == pts.size() &&
          std::equal(pts.begin(), pts.end(), runs[0].begin(),
                     [](const CDPoint& a, const CDPoint& b) { return a.x == b.x && a.y == b.y; })) {
        out->CStrokeList::AddTail(s->Copy(CDPoint()));  // wholly inside
        continue;
      }
      // The pieces of a curve stay curves: splines through points of the
      // piece, as many as keep them on the curve.
      std::vector<CDPoint> curve;
      // The reference curve is sampled ten times finer than the fit is allowed to deviate, so that
      // its own flattening error stays small beside the tolerance.
      if (type == STROKE_SPLINE) static_cast<const CSpline*>(s)->GetCurvePoints(curve, kClipCurveTolerance / 10);
      for (auto& run : runs) {
        // A run of a single point, as where a line only touches the region, makes no stroke.
        if (run.size() < 2) continue;
        // A null result, which is also the case for plain lines, falls back to a polyline through
        // the run.
        CSpline* piece = type == STROKE_SPLINE ? CSpline::ThroughPointsOn(run, curve, kClipCurveTolerance) : nullptr;
        if (piece) {
          piece->CopyBase(*s);
          out->CStrokeList::AddTail(piece);
        } else {
          out->CStrokeList::AddTail(NewLine(s, std::move(run)));
        }
      }
      continue;
    }
    if (type == STROKE_ARC || type == STROKE_ELLIPSE) {
      ClipCurve(s, outlines, clip, out);
      continue;
    }
    if (type == STROKE_HATCH) {
      const auto* h = static_cast<const CHatch*>(s);
      // Each separate part becomes a hatch of its own, copied from the original and given that
      // part's rings, so a hatch cut in two yields two strokes.
      for (auto& part : clip.ClipArea(h->GetLoops())) {
        for (auto& r : part)
          if (!r.empty() && !(r.front() == r.back())) r.push_back(r.front());
        auto* c = static_cast<CHatch*>(h->Copy(CDPoint()));
        c->SetLoops(std::move(part));
        out->CStrokeList::AddTail(c);
      }
      continue;
    }
    // Kinds that cannot be cut stay whole unless they lie wholly outside.
    const CDPoint* ref = s->GetDefPoint(0);
    // The reference point is the cheap test; the locus is computed only when that point is missing
    // or lies outside. A text starting outside but reaching in is therefore kept whole.
    bool keep = ref && clip.Contains(*ref);
    if (!keep)
      for (const auto& q : LocusOf(s))
        if (clip.Touches(q)) {
          keep = true;
          break;
        }
    if (keep) out->CStrokeList::AddTail(s->Copy(CDPoint()));
  }
  return out;
}

}  // namespace

CMyObList* CMyObList::MakeClipList(const CLine* outline, void* /*progress*/, int /*from*/, int /*to*/) const {
  if (!outline) return nullptr;
  return ClipTo(*this, {outline});
}

// Only strokes of type STROKE_LINE serve as outlines; others in the list are ignored. All of them
// form one even-odd region, so a line drawn inside another cuts a hole.
CMyObList* CMyObList::MakeClipList(const CMyObList* outlines, void* /*progress*/, int /*from*/, int /*to*/) const {
  if (!outlines) return nullptr;
  std::vector<const CLine*> lines;
  for (const CStroke* o : outlines->Items())
    if (o->GetStrokeType() == STROKE_LINE) lines.push_back(static_cast<const CLine*>(o));
  return ClipTo(*this, lines);
}

// Unites the closed figures of the list into outlines; strokes that are not polygons contribute
// nothing. Two overlapping squares give one line, two separate ones give two.
CMyObList* CMyObList::MakeBoolList(int /*flag*/) const {
  std::vector<geosclip::Ring> rings;
  for (const CStroke* s : Items()) {
    if (!s->IsPolygon()) continue;
    std::vector<CDPoint> pts = LineForm(s);
    if (pts.empty()) {
      // Closed figures without a line form of their own: their locus.
      auto l = LocusOf(s);
      if (!l.empty()) pts = l[0];
    }
    if (pts.size() >= 3) rings.push_back(std::move(pts));
  }
  auto* out = new CMyObList;
  if (rings.empty()) return out;
  // The first stroke lends its properties to every result line, even if it is not a polygon
  // itself.
  const CStroke* like = GetHead();
  auto add = [&](geosclip::Ring ring) {
    CLine* l = NewLine(like, std::move(ring));
    l->Close();
    // Holes come out as lines of their own, so a fill taken over from the source stroke would
    // cover them.
    l->SetFillColor(STROKE_NOFILL);
    out->CStrokeList::AddTail(l);
  };
  for (auto& poly : geosclip::Union(rings)) {
    add(std::move(poly.outer));
    for (auto& hole : poly.holes) add(std::move(hole));
  }
  return out;
}

// Keeps the first of several strokes with the same type and exactly equal defining points; layer
// and other properties play no part. With bDelete 0 the removed strokes live on, and as only their
// number is returned, the caller must have its own pointers to them.
int CMyObList::RemoveSameShape(int bDelete) {
  auto shape = [](const CStroke* s) {
    std::vector<std::pair<double, double>> pts;
    const int n = s->GetDefPointCount();
    for (int i = 0; i < n; ++i)
      if (const CDPoint* p = s->GetDefPoint(i)) pts.emplace_back(p->x, p->y);
    return pts;
  };
  struct Key {
    int type;
    std::vector<std::pair<double, double>> pts;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    size_t operator()(const Key& k) const {
      size_t h = std::hash<int>()(k.type);
      for (const auto& p : k.pts) h = h * 1000003u ^ (std::hash<double>()(p.first) * 31 + std::hash<double>()(p.second));
      return h;
    }
  };
  std::unordered_set<Key, KeyHash> seen;
  std::vector<CStroke*> keep, removed;
  for (CStroke* s : Items()) {
    Key k{s->GetStrokeType(), shape(s)};
    Key r = k;
    std::reverse(r.pts.begin(), r.pts.end());
    // The reversed key makes a line from (0,0) to (5,0) match one from (5,0) to (0,0). Strokes
    // without defining points are exempt, since all of one type would otherwise count as equal.
    if (!k.pts.empty() && (seen.count(k) || seen.count(r))) {
      removed.push_back(s);
      continue;
    }
    seen.insert(std::move(k));
    keep.push_back(s);
  }
  if (removed.empty()) return 0;
  Items().swap(keep);
  // Sent after the list has been shortened but before any stroke is freed, the same order as in
  // CorrectStroke.
  Notify(CStrokeListObserver::REMOVED, 0, removed.size());
  if (bDelete)
    for (CStroke* s : removed) delete s;
  return int(removed.size());
}
