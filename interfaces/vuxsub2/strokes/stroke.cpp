/*
 * Supplies the behaviour strokes share, built on a few virtual methods. Moves and point capture
 * work on the defining points from GetDefPoint, while measuring, hit tests on boxes and
 * conversions work on the polylines from GetLocus, so a derived class gets them by providing those
 * two views of itself. Drawing helpers select pens and map paper points to view points; a pen they
 * select must be put back by the caller. Rarely used fields live in a separate block that exists
 * only while one of them is set, and Serialize handles the record common to all strokes.
 */
#include "interfaces/vuxsub2/strokes/stroke.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "interfaces/vuxsub2/base/linetype.h"
#include "interfaces/vuxsub2/base/viewinfo.h"
#include "interfaces/vuxsub2/strokes/line.h"
#include "interfaces/vuxsub2/strokes/locus.h"
#include "interfaces/vuxsub2/strokes/strokelist.h"
#include "interfaces/win/archive.h"
#include "interfaces/win/dc.h"

IMPLEMENT_DYNAMIC(CStroke, CObject)

namespace {
// Both switches are global and apply to every stroke; vertex marks appear only while both are on.
BOOL g_showVertex = FALSE;
BOOL g_drawSymbol = TRUE;
}  // namespace

BOOL CStroke::bAbleSnap = TRUE;
COLORREF CStroke::crHilight = RGB(255, 0, 0);

// The fields few strokes have.  A stroke without any holds no block.
struct CStroke::Extra {
  CString name;
  std::unique_ptr<CContourSettings> contour;
  // The setters drop the block as soon as this holds; a new field here must be added to the test
  // or it would be lost with the block.
  bool Empty() const { return name.IsEmpty() && !contour; }
};

// The packed fields hold what they are given.
static_assert(CStroke::MAX_LAYER <= 255, "the layer field is 8 bits wide");

CStroke::CStroke() = default;
// CopyBase leaves out the snap level and the contour settings, so a full copy adds them here.
CStroke::CStroke(const CStroke& src) : CObject(src) {
  CopyBase(src);
  m_nSnap = src.m_nSnap;
  SetExtraContour(src.GetExtraContour());
}
CStroke& CStroke::operator=(const CStroke& src) {
  if (this != &src) {
    CopyBase(src);
    m_nSnap = src.m_nSnap;
    SetExtraContour(src.GetExtraContour());
  }
  return *this;
}
// Extra is complete only in this file, so the destructor that frees it is defined here.
CStroke::~CStroke() = default;

// Copies the attributes but no geometry, snap level or contour settings. Conversions and parallels
// use it to give a new stroke the look of its source.
void CStroke::CopyBase(const CStroke& src) {
  m_nGroupID = src.m_nGroupID;
  m_nLType = src.m_nLType;
  m_nLayer = src.m_nLayer;
  m_nScale = src.m_nScale;
  SetEntName(src.GetEntName());
  m_crFill = src.m_crFill;
}

const CString& CStroke::GetEntName() const {
  // Gives a reference something to bind to when there is no block. A reference into the block ends
  // with it, so it must not be kept across a call to either setter.
  static const CString empty;
  return m_pExtra ? m_pExtra->name : empty;
}

void CStroke::SetEntName(const CString& name) {
  if (m_pExtra) {
    // The argument may be the block's own name, so it is not assigned to itself, and the block is
    // released only after the name's last use.
    if (&name != &m_pExtra->name) m_pExtra->name = name;
    if (m_pExtra->Empty()) m_pExtra.reset();
  } else if (!name.IsEmpty()) {
    m_pExtra = std::make_unique<Extra>();
    m_pExtra->name = name;
  }
}

const CContourSettings* CStroke::GetExtraContour() const { return m_pExtra ? m_pExtra->contour.get() : nullptr; }

void CStroke::SetExtraContour(const CContourSettings* c) {
  if (c) {
    if (!m_pExtra) m_pExtra = std::make_unique<Extra>();
    // Stores a copy of its own, so the caller keeps its object. Passing the settings already held
    // changes nothing; passing null removes them.
    if (c != m_pExtra->contour.get()) m_pExtra->contour = std::make_unique<CContourSettings>(*c);
  } else if (m_pExtra) {
    m_pExtra->contour.reset();
    if (m_pExtra->Empty()) m_pExtra.reset();
  }
}

// An unknown kind gives 0, which cannot be told from a property whose value is 0.
int CStroke::GetProperty(int kind) const {
  switch (kind) {
    case PROP_LTYPE: return m_nLType;
    case PROP_LAYER: return int(m_nLayer);
    case PROP_SCALE: return m_nScale;
    default: return 0;
  }
}

void CStroke::SetProperty(int kind, int value) {
  switch (kind) {
    case PROP_LTYPE: m_nLType = ValidLType(value); break;
    case PROP_LAYER: m_nLayer = uint64_t(ValidLayer(value)); break;
    case PROP_SCALE: m_nScale = value < 1 ? 1 : value; break;
    default: break;
  }
}

// Turns a negative line type into 0, while SetProperty on its own also accepts -1.
void CStroke::SetProperties(int lineType, int layer, int scale) {
  SetProperty(PROP_LTYPE, lineType < 0 ? 0 : lineType);
  SetProperty(PROP_LAYER, layer);
  SetProperty(PROP_SCALE, scale);
}

void CStroke::SetShowVertex(BOOL on) { g_showVertex = on ? TRUE : FALSE; }
BOOL CStroke::IsShowVertex() { return g_showVertex; }
void CStroke::SetDrawSymbol(BOOL on) { g_drawSymbol = on ? TRUE : FALSE; }
BOOL CStroke::IsDrawSymbol() { return g_drawSymbol; }
BOOL CStroke::bReverseColor = FALSE;

// ---- copies and moves ----

CStroke* CStroke::Copy(const CDPoint& p) const {
  CStroke* s = Clone();
  // A copy starts unhighlighted even when its source is highlighted.
  s->m_nSnap = 0;
  if (p.x != 0.0 || p.y != 0.0) s->Offset(p, 1);
  return s;
}

// Subtracts p: an offset of (3, 0) takes a point at x = 10 to x = 7. With bAll 0 only the captured
// points, those with a flag set, move.
void CStroke::Offset(const CDPoint& p, int bAll) {
  int n = GetDefPointCount();
  for (int i = 0; i < n; ++i) {
    CDPoint* q = GetDefPoint(i);
    if (q && (bAll || q->flag)) { q->x -= p.x; q->y -= p.y; }
  }
}

// Changes the defining points only, as do Mirror and Magnify below; a class with other measures,
// such as a radius or an angle, has to adjust them itself.
void CStroke::Rot(const CDPoint& centre, double angle) {
  int n = GetDefPointCount();
  for (int i = 0; i < n; ++i)
    if (CDPoint* q = GetDefPoint(i)) *q = Rotate(*q, centre, angle);
}

void CStroke::Mirror(const CDPoint& a, const CDPoint& b) {
  int n = GetDefPointCount();
  for (int i = 0; i < n; ++i)
    if (CDPoint* q = GetDefPoint(i)) *q = locus::MirrorPt(*q, a, b);
}

// Scales each axis by its own factor about c: with f.x = 2 and c.x = 10, x = 13 becomes 16.
void CStroke::Magnify(const CDPoint& f, const CDPoint& c, int /*bTextSize*/) {
  int n = GetDefPointCount();
  for (int i = 0; i < n; ++i)
    if (CDPoint* q = GetDefPoint(i)) { q->x = c.x + (q->x - c.x) * f.x; q->y = c.y + (q->y - c.y) * f.y; }
}

CStroke* CStroke::CopyMagnify(const CDPoint& factor, const CDPoint& centre, int bTextSize) const {
  CStroke* s = Copy(CDPoint());
  s->Magnify(factor, centre, bTextSize);
  return s;
}

// ---- defining points ----

void CStroke::SetPoint(int i, const CDPoint& p) {
  // Leaves the point's flag alone, so a captured point stays captured while it is moved.
  if (CDPoint* q = GetDefPoint(i)) { q->x = p.x; q->y = p.y; }
}

// Replaces p by the nearest defining point and returns the distance. Of equally near points the
// first wins. With no point to choose, p stays unchanged, the index is -1 and the result is -1.
double CStroke::GetOldPoint(CDPoint& p, int* pIndex) const {
  int n = GetDefPointCount(), best = -1;
  double bd = std::numeric_limits<double>::infinity();
  for (int i = 0; i < n; ++i) {
    const CDPoint* q = GetDefPoint(i);
    if (!q) continue;
    double d = Hypot(*q, p);
    if (d < bd) { bd = d; best = i; }
  }
  if (pIndex) *pIndex = best;
  if (best < 0) return -1.0;
  const CDPoint* q = GetDefPoint(best);
  p.x = q->x;
  p.y = q->y;
  return bd;
}

// Captures add up over several calls until ResetPointCapture; Offset with bAll 0 then moves just
// those points.
int CStroke::SetPointCapture(const CDPoint& p) {
  CDPoint q = p;
  int idx = -1;
  if (GetOldPoint(q, &idx) < 0 || idx < 0) return -1;
  GetDefPoint(idx)->flag = 1;
  return idx;
}

void CStroke::ResetPointCapture() {
  int n = GetDefPointCount();
  for (int i = 0; i < n; ++i)
    if (CDPoint* q = GetDefPoint(i)) q->flag = 0;
}

// ---- shape ----

BOOL CStroke::GetMinMax(CDPoint& lo, CDPoint& hi) const {
  // Bounds the drawn shape rather than the defining points, so a control point lying off its curve
  // does not widen the box.
  locus::Polys l;
  GetLocus(l);
  return locus::Bounds(l, lo, hi) ? TRUE : FALSE;
}

double CStroke::GetDistance(const CDPoint& p) const {
  CDPoint q = p;
  double d = 0.0;
  // A huge distance rather than an error value, so a search for the nearest stroke passes over
  // this one.
  if (!GetOnlineNear(q, nullptr, &d)) return 9e20;
  return d;
}

BOOL CStroke::GetCutableNear(CDPoint& p) const { return GetOnlineNear(p); }

BOOL CStroke::IsCrossRect(const CDPoint& lo, const CDPoint& hi) const {
  locus::Polys l;
  GetLocus(l);
  for (const auto& q : l) {
    // A polyline of one point has no segment to test, so the point itself is checked, edges
    // included.
    if (q.size() == 1 && q[0].x >= lo.x && q[0].x <= hi.x && q[0].y >= lo.y && q[0].y <= hi.y) return TRUE;
    for (size_t i = 0; i + 1 < q.size(); ++i)
      if (locus::SegTouchesBox(q[i], q[i + 1], lo, hi)) return TRUE;
  }
  return FALSE;
}

BOOL CStroke::IsInRect(const CDPoint& lo, const CDPoint& hi) const {
  CDPoint a, b;
  // A stroke without bounds counts as outside every rectangle.
  if (!GetMinMax(a, b)) return FALSE;
  return (a.x >= lo.x && a.y >= lo.y && b.x <= hi.x && b.y <= hi.y) ? TRUE : FALSE;
}

double CStroke::GetLength() const {
  locus::Polys l;
  GetLocus(l);
  return locus::Length(l);
}

double CStroke::GetLengthAtPoint(const CDPoint& p) const {
  locus::Polys l;
  GetLocus(l);
  locus::Nearest n = locus::NearestOn(l, p);
  if (!n.found) return 0.0;
  double s = 0.0;
  // Adds up the whole parts before the nearest point, then the whole segments, then the rest. With
  // parts of length 10 and 20 and the point 4 into the second, the result is 14; gaps between
  // parts add nothing.
  for (int k = 0; k < n.part; ++k) s += locus::Length(l[size_t(k)]);
  const auto& q = l[size_t(n.part)];
  for (int i = 0; i < n.seg; ++i) s += Hypot(q[size_t(i)], q[size_t(i) + 1]);
  return s + Hypot(n.a, n.point);
}

// Walks the parts as one path. On (0,0), (10,0), (10,10) a length of 15 gives (10,5) and returns
// segment 1. The index counts within its own part and does not say which part. A negative length
// or one past the end returns -1 and leaves out unchanged.
int CStroke::GetOnlineAtDistance(double len, CDPoint& out) const {
  locus::Polys l;
  GetLocus(l);
  if (len < 0.0) return -1;
  double s = 0.0;
  for (const auto& q : l) {
    for (size_t i = 0; i + 1 < q.size(); ++i) {
      double d = Hypot(q[i], q[i + 1]);
      if (len <= s + d) {
        // A segment of no length is met when len equals s; its start is taken instead of dividing
        // by zero.
        double t = d > 0.0 ? (len - s) / d : 0.0;
        out = CDPoint(q[i].x + (q[i + 1].x - q[i].x) * t, q[i].y + (q[i + 1].y - q[i].y) * t);
        return int(i);
      }
      s += d;
    }
  }
  return -1;
}

CDPoint CStroke::GetMidPoint() const {
  CDPoint m;
  // Fails for a shape without segments, such as a single point, and the centre of the box is used
  // instead.
  if (GetOnlineAtDistance(GetLength() / 2.0, m) < 0) {
    CDPoint lo, hi;
    if (GetMinMax(lo, hi)) m = CDPoint((lo.x + hi.x) / 2, (lo.y + hi.y) / 2);
  }
  return m;
}

// ---- conversions ----

CLine* CStroke::GetEdgeLine() const {
  locus::Polys l;
  GetLocus(l);
  // Only the first polyline becomes the line; TransformIntoLines covers the others. An empty shape
  // gives null.
  if (l.empty() || l[0].empty()) return nullptr;
  auto* line = new CLine(l[0]);
  line->CopyBase(*this);
  return line;
}

CStrokeList* CStroke::TransformIntoLines() const {
  locus::Polys l;
  GetLocus(l);
  auto* list = new CStrokeList;
  for (const auto& q : l) {
    if (q.size() < 2) continue;
    auto* line = new CLine(q);
    line->CopyBase(*this);
    // CopyBase brought the fill colour along, and without this each piece would carry it as a line
    // of its own.
    line->SetFillColor(STROKE_NOFILL);
    list->AddTail(line);
  }
  if (list->IsEmpty()) {
    // No line form: the stroke itself stays, so that converting never loses it.
    list->AddTail(Copy(CDPoint()));
  }
  return list;
}

BOOL CStroke::MakePara(const CStroke*, const CDPoint*, const CVect*, double) { return FALSE; }

// Cloning gives an object of the right class, which MakePara then shapes with this stroke as its
// base. If that fails, the clone is freed and null returned.
CStroke* CStroke::MakeParaStroke(const CDPoint* side, const CVect* seg, double dist) const {
  std::unique_ptr<CStroke> copy(Clone());
  copy->SetSnap(0);
  if (!copy->MakePara(this, side, seg, dist)) return nullptr;
  return copy.release();
}

// ---- drawing ----

void CStroke::DrawOffset(CDC* pDC, CViewInfo* pView, const CDPoint& d, int bCaptured, int nMode) {
  CStroke* s = Clone();
  // Offset subtracts, so the shift is negated to draw the stroke moved by +d. Working on a clone
  // leaves the stroke itself in place.
  s->Offset(CDPoint(-d.x, -d.y), bCaptured ? 0 : 1);
  s->Draw(pDC, pView, nMode);
  delete s;
}

// Returns the pen selected before, which the caller selects again when done. The highlight pen
// must outlive the call because it stays selected in the device context.
CPen* CStroke::SelectPen(CDC* pDC, int nMode, CViewInfo* pView) {
  if (!pDC) return nullptr;
  // One per thread: the view draws long lists in several threads at once.
  thread_local CPen hilight;
  // The line types are those of the drawing the view shows.
  const CLTypeArray* table = pView ? pView->GetLTypeArray() : nullptr;
  // Stays null without a view, a table or a matching type; highlighting then uses a solid pen and
  // normal drawing the black stock pen.
  CLineType2* lt = table ? table->GetLtype(m_nLType) : nullptr;
  if (nMode == DRAW_HILIGHT) {
    hilight.CreatePen(lt ? lt->GetPenStyle() : PS_SOLID, 1, crHilight);
    return pDC->SelectObject(&hilight);
  }
  if (lt) {
    // Reversed colours are for the screen only; printing keeps the normal pen.
    CPen* pen = (bReverseColor && !pDC->IsPrinting()) ? lt->GetRevPen() : lt->GetPen();
    if (pen) return pDC->SelectObject(pen);
  }
  return pDC->SelectObject(GetStockPen(BLACK_PEN));
}

void CStroke::Hilight(CDC* pDC, CViewInfo* pView, int level) {
  // The level is recorded even when there is nothing to draw on.
  m_nSnap = level;
  if (!pDC || !pView) return;
  CPen* old = SelectPen(pDC, DRAW_HILIGHT, pView);
  Draw(pDC, pView, DRAW_HILIGHT);
  if (old) pDC->SelectObject(old);
}

void CStroke::CancelHilight(CDC* pDC, CViewInfo* pView) {
  m_nSnap = 0;
  if (!pDC || !pView) return;
  CPen* old = SelectPen(pDC, DRAW_NORMAL, pView);
  Draw(pDC, pView, DRAW_NORMAL);
  if (old) pDC->SelectObject(old);
}

void CStroke::DrawPolyline(CDC* pDC, CViewInfo* pView, std::span<const CDPoint> pts) const {
  if (!pDC || !pView || pts.size() < 2) return;
  // Kept between calls: a paint draws a million of them.
  thread_local std::vector<CPoint> v;
  v.clear();
  for (const CDPoint& p : pts) {
    // Neighbouring points that map to the same pixel are merged: (5,5), (5,5), (6,5) is drawn as
    // two points.
    CPoint q = pView->PapToView(p);
    if (v.empty() || !(v.back() == q)) v.push_back(q);
  }
  // A shape smaller than a pixel shrinks to one point; doubling it still gives Polyline the two
  // points a line needs.
  if (v.size() == 1) v.push_back(v[0]);
  pDC->Polyline(v.data(), int(v.size()));
}

void CStroke::DrawVertexMarks(CDC* pDC, CViewInfo* pView) const {
  if (!pDC || !pView || !g_showVertex || !g_drawSymbol) return;
  int n = GetDefPointCount();
  for (int i = 0; i < n; ++i) {
    const CDPoint* q = GetDefPoint(i);
    if (!q) continue;
    CPoint c = pView->PapToView(*q);
    // Draws a square with sides of 5 pixels around the point, in whatever pen is selected.
    pDC->MoveTo(c.x - 2, c.y - 2);
    pDC->LineTo(c.x + 3, c.y - 2);
    pDC->LineTo(c.x + 3, c.y + 3);
    pDC->LineTo(c.x - 2, c.y + 3);
    pDC->LineTo(c.x - 2, c.y - 2);
  }
}

void CStroke::FillLocus(CDC* pDC, CViewInfo* pView, const std::vector<std::vector<CDPoint>>& l) const {
  if (!pDC || !pView || !IsFilled()) return;
  CBrush brush(m_crFill);
  CBrush* oldBrush = pDC->SelectObject(&brush);
  // Without a pen the polygons have no border; the outline is drawn separately.
  CPen* oldPen = pDC->SelectObject(GetStockPen(NULL_PEN));
  for (const auto& q : l) {
    if (q.size() < 3) continue;
    std::vector<CPoint> v;
    for (const CDPoint& p : q) v.push_back(pView->PapToView(p));
    pDC->Polygon(v.data(), int(v.size()));
  }
  // The old objects go back before brush is destroyed at the end of the function, as a brush must
  // not be deleted while selected.
  pDC->SelectObject(oldPen);
  pDC->SelectObject(oldBrush);
}

// ---- files ----
//
// Common record of every stroke (little-endian, the archive's version v):
//   int32 group id, int32 line type, int32 layer, int32 scale;
//   v >= 104: entity name (string), uint32 fill colour (0xFFFFFFFF = not
//   filled).
// Parts and the clipboard are written in the version-1.04 and 4.00 layouts,
// so every version that can be written keeps the name and the fill (a part's
// name is the path of its file); only headerless archives (version 100)
// have the bare record.
// Reading repairs a layer outside 0..255 (to the nearer end), a line type
// below -1 (to -1) and a negative group id (to 0), counting each stroke so
// repaired on the archive; a scale below 1 is read as 1, as the setter keeps
// it.
void CStroke::Serialize(CArchive& ar) {
  int v = ar.GetVersion();
  if (ar.IsStoring()) {
    ar << int32_t(m_nGroupID) << int32_t(m_nLType) << int32_t(m_nLayer) << int32_t(m_nScale);
    if (v >= 104) ar << GetEntName() << uint32_t(m_crFill);
  } else {
    int32_t g, lt, la, sc;
    // Read into temporaries first, so that the values as stored can be compared with the repaired
    // ones below.
    ar >> g >> lt >> la >> sc;
    m_nGroupID = ValidGroupID(g);
    m_nLType = ValidLType(lt);
    m_nLayer = uint64_t(ValidLayer(la));
    if (m_nGroupID != g || m_nLType != lt || int(m_nLayer) != la) ar.NoteRepair();
    m_nScale = sc < 1 ? 1 : sc;
    // Set before the version test, since older records have no fill and the object may hold one
    // from earlier use.
    m_crFill = STROKE_NOFILL;
    if (v >= 104) {
      CString name;
      ar >> name;
      SetEntName(name);
      uint32_t c;
      ar >> c;
      m_crFill = c;
    } else {
      // Clears a name left from earlier use of the object; the contour settings are not part of
      // this record and stay untouched.
      SetEntName(CString());
    }
    m_nSnap = 0;
  }
}

// A bad coordinate is not repaired like the attributes but ends the reading with an exception.
void CStroke::ReadCoord(CArchive& ar, double& v) {
  ar >> v;
  if (!ValidCoord(v)) CArchive::Throw(CArchiveException::badData, "stroke: coordinate not a number or out of range");
}

void CStroke::ReadPoint(CArchive& ar, CDPoint& p) {
  ReadCoord(ar, p.x);
  ReadCoord(ar, p.y);
}

// Moves v to the nearer end and counts one repair: 300 in the range 0 to 255 becomes 255. Values
// within range, ends included, pass uncounted.
int CStroke::RepairRange(CArchive& ar, int v, int lo, int hi) {
  if (v >= lo && v <= hi) return v;
  ar.NoteRepair();
  return v < lo ? lo : hi;
}
