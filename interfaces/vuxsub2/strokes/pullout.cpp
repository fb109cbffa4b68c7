/*
 * Builds and maintains three kinds of leader: a polyline with a mark at its first point, texts
 * laid along its last segment and, for the balloon, an outline beyond its end. Most edits change
 * the line or a text and then call the virtual Arrange, where ArrangeBase sizes the last segment,
 * picks the reading direction and refreshes the mark before the class places its own texts.
 * ForEachText is the second hook: it lets base operations reach the extra texts of a derived
 * class. Moving the whole leader skips the layout and shifts the texts as they stand. The derived
 * classes extend drawing and serialization by calling the base version first.
 */
#include "interfaces/vuxsub2/strokes/pullout.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "interfaces/vuxsub2/base/linetype.h"
#include "interfaces/vuxsub2/base/viewinfo.h"
#include "interfaces/vuxsub2/strokes/locus.h"
#include "interfaces/vuxsub2/strokes/size.h"
#include "interfaces/vuxsub2/strokes/strokelist.h"
#include "interfaces/win/archive.h"
#include "interfaces/win/dc.h"

IMPLEMENT_SERIAL(CPulloutLine, CStroke, 1)
IMPLEMENT_SERIAL(CPulloutIron, CPulloutLine, 1)
IMPLEMENT_SERIAL(CPulloutBalloon, CPulloutLine, 1)

BOOL CPulloutLine::bAbleSnap = TRUE;
BOOL CPulloutIron::bAbleSnap = TRUE;
BOOL CPulloutBalloon::bAbleSnap = TRUE;
// In degrees, added to the 90° limit in ArrangeBase. With 5, a segment at 93° still reads from its
// start; with 0 it is turned round.
int CPulloutLine::defTextPosAngleBoundary = 0;

using locus::kPi;

namespace {
// The defaults are read once, at construction, so changing them later leaves existing texts as
// they are. The text distance differs: ArrangeBase reads it at each layout.
void InitText(CText& t) {
  t.SetHeight(CSizeObj::defTextYSize);
  t.SetWidth(CSizeObj::defTextXSize);
  t.SetSpace(CSizeObj::defTextBlank);
  t.SetFontName(CSizeObj::defTextFont);
  t.SetCharSet(CSizeObj::defTextCharset);
  t.SetPosition(8);
}
}  // namespace

CPulloutLine::CPulloutLine() : m_mark(CDPoint(), 0.0, CSizeObj::defMarkEType) {
  InitText(m_text);
  SetProperties(0, 0, DEFAULT_SCALE);
}

// A null line or text leaves the default-constructed part in place.
CPulloutLine::CPulloutLine(const CLine* line, const CText* text) : CPulloutLine() {
  if (line) m_line = *line;
  if (text) m_text = *text;
  m_line.SetSnap(0);
  m_text.SetSnap(0);
  Arrange();
}

// The line type stays with the leader itself; mark and texts keep their own, which Set2ndLineType
// remaps. Other properties are passed down to the line and the texts.
void CPulloutLine::SetProperty(int kind, int value) {
  CStroke::SetProperty(kind, value);
  if (kind != PROP_LTYPE) {
    m_line.SetProperty(kind, value);
    // The temporary array lives until the end of this full expression, so the pointer is valid
    // throughout the ForEachText call but must not be kept.
    ForEachText([](CText& t, void* c) { auto* kv = static_cast<int*>(c); t.SetProperty(kv[0], kv[1]); },
                std::array<int, 2>{kind, value}.data());
  }
}

void CPulloutLine::ForEachText(void (*fn)(CText&, void*), void* ctx) { fn(m_text, ctx); }

void CPulloutLine::SetPulloutStr(const CString& main) {
  m_text.SetString(main);
  Arrange();
}

void CPulloutLine::SetPulloutTextPosAngle() { Arrange(); }

double CPulloutLine::GetTextWidth() const { return m_text.GetTextWidth(); }

// The length holds for one layout only, so it is cleared straight after. With texts 12 wide,
// asking for 20 gives a segment of 20, and asking for 8 still gives 12.
void CPulloutLine::StretchLastSegment(double length) {
  m_dStretch = length;
  Arrange();
  m_dStretch = 0.0;
}

void CPulloutLine::Set2ndLineType(const CLTypeArray* table) {
  auto remap = [table](int t) {
    if (table && t >= 0 && t < table->GetSize() && table->GetLtype(t)) return table->GetLtype(t)->GetID();
    return -1;
  };
  m_mark.SetProperty(PROP_LTYPE, remap(m_mark.GetProperty(PROP_LTYPE)));
  // ForEachText takes a plain function pointer, so the lambda cannot capture; remap travels
  // through the context pointer.
  ForEachText([](CText& t, void* c) {
    auto* f = static_cast<decltype(remap)*>(c);
    t.SetProperty(PROP_LTYPE, (*f)(t.GetProperty(PROP_LTYPE)));
  }, &remap);
}

// The mark points from point 1 towards point 0, out of the line: with points (0,0) and (10,0) the
// direction is pi. If the two coincide there is no direction to derive, so the previous one stays.
void CPulloutLine::UpdateMark() {
  int n = m_line.GetSize();
  if (n == 0) return;
  const CDPoint* p0 = m_line.GetPt(0);
  m_mark.m_pt = CDPoint(p0->x, p0->y);
  if (n >= 2) {
    const CDPoint* p1 = m_line.GetPt(1);
    if (!(*p0 == *p1)) m_mark.m_dDirection = std::atan2(p0->y - p1->y, p0->x - p1->x);
  }
}

// Shared first half of each layout. It moves the line's last point, so callers must take positions
// from the line only afterwards. With fewer than two points the texts get a default origin and
// angle 0.
void CPulloutLine::ArrangeBase(double w, CDPoint& origin, double& angle, bool& reversed) {
  int n = m_line.GetSize();
  origin = CDPoint();
  angle = 0.0;
  reversed = false;
  UpdateMark();
  if (n < 2) return;
  CDPoint* a = m_line.GetPt(n - 2);
  CDPoint* b = m_line.GetPt(n - 1);
  // Coincident points have no direction; 0 makes the segment grow along +x.
  double dir = (*a == *b) ? 0.0 : std::atan2(b->y - a->y, b->x - a->x);
  // The last segment becomes as long as the texts (or the stretch asked for).
  w = std::max(w, m_dStretch);
  // With empty texts and no stretch the segment keeps its length instead of collapsing to a point.
  if (w > 0.0) {
    b->x = a->x + w * std::cos(dir);
    b->y = a->y + w * std::sin(dir);
  }
  double bound = (90.0 + defTextPosAngleBoundary) * kPi / 180.0;
  double d = std::remainder(dir, 2 * kPi);  // (-pi, pi]
  // The limits are uneven so that vertical texts read one way. With a boundary of 0, a segment at
  // 90° is not reversed, while one at -90° is and also gets the angle 90°. A segment at 135° is
  // reversed and reads at -45°.
  reversed = d > bound || d <= -bound;
  angle = std::remainder(reversed ? dir + kPi : dir, 2 * kPi);
  double up = CSizeObj::defTextDist + m_dTextShift;
  // Reversed texts begin at the segment's end and run back to its start.
  const CDPoint& start = reversed ? *b : *a;
  // (-sin, cos) is the upward normal of the reading direction, so the texts stand above the
  // segment whether reversed or not.
  origin = CDPoint(start.x - up * std::sin(angle), start.y + up * std::cos(angle));
  // Repeated because the end point may have moved. In a two-point line whose points coincided,
  // only now is there a direction for the mark.
  UpdateMark();
}

void CPulloutLine::Arrange() {
  CDPoint o;
  double ang;
  bool rev;
  ArrangeBase(m_text.GetTextWidth(), o, ang, rev);
  m_text.SetOri(o);
  m_text.SetAngle(ang);
  m_text.SetPosition(8);
}

// The pointers lead to the live members, so a caller can set capture flags through them. The text
// point is refreshed at each request and keeps its last coordinates if the text has no extent.
CDPoint* CPulloutLine::GetDefPoint(int i) {
  const int n = m_line.GetSize();
  if (i >= 0 && i < n) return m_line.GetPt(i);
  if (i == n) return &m_mark.m_pt;
  if (i == n + 1) {
    // The middle of the main text as it stands now (the flag stays).
    CDPoint lo, hi;
    if (m_text.GetMinMax(lo, hi)) {
      m_textPoint.x = (lo.x + hi.x) / 2;
      m_textPoint.y = (lo.y + hi.y) / 2;
    }
    return &m_textPoint;
  }
  return nullptr;
}

// A partial move ends in a new layout, so dragging the end point turns the last segment but its
// length returns to the texts' width.
void CPulloutLine::Offset(const CDPoint& p, int bAll) {
  const int n = m_line.GetSize();
  // The mark point stands for point 0, the text point for the last segment:
  // those line points are captured for this move only.
  std::vector<int> borrowed;
  if (!bAll) {
    auto borrow = [&](int i) {
      CDPoint* q = i >= 0 && i < n ? m_line.GetPt(i) : nullptr;
      // Only points not yet flagged are borrowed, so the reset below leaves the caller's own
      // captures alone. In a three-point line a captured text point borrows points 1 and 2.
      if (q && !q->flag) {
        q->flag = 1;
        borrowed.push_back(i);
      }
    };
    if (m_mark.m_pt.flag) borrow(0);
    if (m_textPoint.flag) {
      borrow(n - 2);
      borrow(n - 1);
    }
  }
  bool any = bAll;
  for (auto& q : m_line.Points()) any = any || q.flag;
  m_line.Offset(p, bAll);
  for (int i : borrowed) m_line.GetPt(i)->flag = 0;
  if (bAll) {
    // Texts are shifted, not laid out again, which preserves a stretched last segment.
    ForEachText([](CText& t, void* c) { t.Offset(*static_cast<CDPoint*>(c), 1); }, const_cast<CDPoint*>(&p));
    UpdateParts();
  } else if (any) {
    Arrange();
  }
}

void CPulloutLine::Rot(const CDPoint& c, double a) {
  m_line.Rot(c, a);
  Arrange();
}

void CPulloutLine::Mirror(const CDPoint& a, const CDPoint& b) {
  m_line.Mirror(a, b);
  Arrange();
}

// Without bText the texts keep their size, and the layout then brings the last segment back to
// their width, so only the other segments stay scaled.
void CPulloutLine::Magnify(const CDPoint& f, const CDPoint& c, int bText) {
  m_line.Magnify(f, c, bText);
  if (bText) {
    ForEachText([](CText& t, void* ctx) {
      const auto* ff = static_cast<const CDPoint*>(ctx);
      // The absolute value keeps text sizes positive under a mirroring, negative factor.
      t.SetWidth(t.GetWidth() * std::fabs(ff->x));
      t.SetSpace(t.GetSpace() * std::fabs(ff->x));
      t.SetHeight(t.GetHeight() * std::fabs(ff->y));
    }, const_cast<CDPoint*>(&f));
  }
  Arrange();
}

void CPulloutLine::GetLocus(std::vector<std::vector<CDPoint>>& out) const {
  m_line.GetLocus(out);
}

// The leader is not broken up: the new list holds a single copy of it.
CStrokeList* CPulloutLine::TransformIntoLines() const {
  auto* list = new CStrokeList;
  list->AddTail(Copy(CDPoint()));
  return list;
}

void CPulloutLine::Draw(CDC* pDC, CViewInfo* pView, int nMode) {
  if (!pDC || !pView) return;
  DrawPolyline(pDC, pView, m_line.Points());
  CPen* pen = pDC->GetCurrentPen();
  m_mark.Draw(pDC, pView, nMode == DRAW_HILIGHT ? crHilight : (pen ? pen->GetColor() : RGB(0, 0, 0)));
  m_text.Draw(pDC, pView, nMode);
}

// Layout after the common record: the line (CLine record), the end mark
// (CMarkPoint record), the main text (CText record), the text shift (double).
void CPulloutLine::Serialize(CArchive& ar) {
  // The order is the file format. Reading does no layout, so a stretched segment comes back as
  // stored.
  CStroke::Serialize(ar);
  m_line.Serialize(ar);
  m_mark.Serialize(ar);
  m_text.Serialize(ar);
  if (ar.IsStoring()) ar << m_dTextShift;
  else ReadCoord(ar, m_dTextShift);
}

// ---- rebar leader ----

CPulloutIron::CPulloutIron() {
  InitText(m_text2);
  InitText(m_text3);
  m_text3.SetHeight(m_text2.GetHeight() / 2);
  m_text3.SetWidth(m_text2.GetWidth() / 2);
}

CPulloutIron::CPulloutIron(const CLine* line, const CText* main, const CText* second, const CText* third)
    : CPulloutIron() {
  if (line) m_line = *line;
  if (main) m_text = *main;
  if (second) m_text2 = *second;
  if (third) m_text3 = *third;
  Arrange();
}

void CPulloutIron::ForEachText(void (*fn)(CText&, void*), void* ctx) {
  fn(m_text, ctx);
  fn(m_text2, ctx);
  fn(m_text3, ctx);
}

void CPulloutIron::SetPulloutStr(const CString& main, const CString& second, const CString& third) {
  m_text.SetString(main);
  m_text2.SetString(second);
  m_text3.SetString(third);
  Arrange();
}

double CPulloutIron::GetTextWidth() const {
  return m_text.GetTextWidth() + m_text2.GetTextWidth() + m_text3.GetTextWidth();
}

// Each text starts where the one before ended. Widths 10, 4 and 2 give offsets 0, 10 and 14 on a
// segment of 16.
void CPulloutIron::Arrange() {
  CDPoint o;
  double ang;
  bool rev;
  ArrangeBase(GetTextWidth(), o, ang, rev);
  double c = std::cos(ang), s = std::sin(ang);
  double x = 0.0;
  for (CText* t : {&m_text, &m_text2, &m_text3}) {
    t->SetOri(CDPoint(o.x + x * c, o.y + x * s));
    t->SetAngle(ang);
    t->SetPosition(8);
    x += t->GetTextWidth();
  }
}

void CPulloutIron::GetLocus(std::vector<std::vector<CDPoint>>& out) const { m_line.GetLocus(out); }

// Five points give arrows at points 0, 1 and 2; a two-point line still has one.
int CPulloutIron::GetArrowCount() const { return m_line.GetSize() >= 3 ? m_line.GetSize() - 2 : 1; }

void CPulloutIron::Draw(CDC* pDC, CViewInfo* pView, int nMode) {
  CPulloutLine::Draw(pDC, pView, nMode);
  if (!pDC || !pView) return;
  // The further arrows point the way the first one does.
  CPen* pen = pDC->GetCurrentPen();
  const COLORREF col = nMode == DRAW_HILIGHT ? crHilight : (pen ? pen->GetColor() : RGB(0, 0, 0));
  // Starts at 1 because the base Draw has already drawn the mark at point 0.
  for (int i = 1; i < GetArrowCount(); ++i) {
    // A copy, so that m_mark keeps its place at point 0.
    CMarkPoint mark = m_mark;
    const CDPoint* p = m_line.GetPt(i);
    mark.m_pt = CDPoint(p->x, p->y);
    mark.Draw(pDC, pView, col);
  }
  m_text2.Draw(pDC, pView, nMode);
  m_text3.Draw(pDC, pView, nMode);
}

// Layout: the plain leader's record, then the second and third text (CText records).
void CPulloutIron::Serialize(CArchive& ar) {
  CPulloutLine::Serialize(ar);
  m_text2.Serialize(ar);
  m_text3.Serialize(ar);
}

// ---- balloon leader ----

CPulloutBalloon::CPulloutBalloon() {
  InitText(m_text2);
  m_text2.SetPosition(6 + 16);
}

CPulloutBalloon::CPulloutBalloon(const CLine* line, int type, const CString& main, const CString& second,
                                 const CString&)
    : CPulloutBalloon() {
  if (line) m_line = *line;
  m_nBalloon = (type >= 0 && type <= 2) ? type : BALLOON_CIRCLE;
  m_text.SetString(main);
  m_text2.SetString(second);
  Arrange();
}

void CPulloutBalloon::ForEachText(void (*fn)(CText&, void*), void* ctx) {
  fn(m_text, ctx);
  fn(m_text2, ctx);
}

void CPulloutBalloon::SetPulloutStr(const CString& main, const CString& second, int) {
  m_text.SetString(main);
  m_text2.SetString(second);
  Arrange();
}

CString CPulloutBalloon::SetBaloonNameAuto(const CString& name) {
  CString n = name.IsEmpty() ? m_text2.GetString() : name;
  SetEntName(n);
  return n;
}

// Half the text's diagonal plus a fifth of its height: a 6 by 8 text gives 5 + 1.6 = 6.6. A
// triangle's corners lie twice as far out as its inscribed circle, hence the doubling to 13.2.
double CPulloutBalloon::GetBalloonRadius() const {
  double w = m_text2.GetTextWidth(), h = m_text2.GetTextHeight();
  double r = std::hypot(w, h) / 2 + h * 0.2;
  if (m_nBalloon == BALLOON_TRIANGLE) r *= 2;
  return r;
}

void CPulloutBalloon::Arrange() {
  CDPoint o;
  double ang;
  bool rev;
  ArrangeBase(m_text.GetTextWidth(), o, ang, rev);
  m_text.SetOri(o);
  m_text.SetAngle(ang);
  m_text.SetPosition(8);
  // Must follow ArrangeBase, which moves the end point the centre is measured from. The balloon
  // text stays level whatever the segment's angle.
  UpdateBalloonCentre();
  m_text2.SetOri(m_balloonCentre);
  m_text2.SetAngle(0.0);
  m_text2.SetPosition(6 + 16);
}

// Called after a whole move, when ForEachText has already shifted the balloon text.
void CPulloutBalloon::UpdateParts() {
  UpdateMark();
  UpdateBalloonCentre();
}

// A circle of radius 6.6 on a horizontal segment ending at x = 10 is centred at 16.6, so its rim
// touches the end. With a single point the centre is that point; with none it stays unchanged.
void CPulloutBalloon::UpdateBalloonCentre() {
  int n = m_line.GetSize();
  if (n >= 2) {
    const CDPoint* a = m_line.GetPt(n - 2);
    const CDPoint* b = m_line.GetPt(n - 1);
    double dir = (*a == *b) ? 0.0 : std::atan2(b->y - a->y, b->x - a->x);
    double r = GetBalloonRadius();
    if (m_nBalloon == BALLOON_TRIANGLE) r /= 2;  // the triangle's side sits at the end
    m_balloonCentre = CDPoint(b->x + r * std::cos(dir), b->y + r * std::sin(dir));
  } else if (n == 1) {
    m_balloonCentre = CDPoint(m_line.GetPt(0)->x, m_line.GetPt(0)->y);
  }
}

void CPulloutBalloon::GetBalloonOutline(std::vector<CDPoint>& out) const {
  double r = GetBalloonRadius();
  const CDPoint& c = m_balloonCentre;
  switch (m_nBalloon) {
    case BALLOON_SQUARE: {
      // Half the side, which puts the corners at distance r from the centre.
      double h = r / std::sqrt(2.0);
      out = {CDPoint(c.x - h, c.y - h), CDPoint(c.x + h, c.y - h), CDPoint(c.x + h, c.y + h), CDPoint(c.x - h, c.y + h),
             CDPoint(c.x - h, c.y - h)};
      break;
    }
    case BALLOON_TRIANGLE:
      out = {CDPoint(c.x, c.y + r), CDPoint(c.x - r * 0.866, c.y - r / 2), CDPoint(c.x + r * 0.866, c.y - r / 2),
             CDPoint(c.x, c.y + r)};
      break;
    default:
      locus::FlattenEllipse(c, r, r, 0, 0, 2 * kPi, LOCUS_TOLERANCE, out, 16);
      // Copies the first point over the last so that the outline closes exactly despite rounding.
      out.back() = out.front();
      break;
  }
}

void CPulloutBalloon::GetLocus(std::vector<std::vector<CDPoint>>& out) const {
  m_line.GetLocus(out);
  std::vector<CDPoint> b;
  GetBalloonOutline(b);
  out.push_back(std::move(b));
}

void CPulloutBalloon::Draw(CDC* pDC, CViewInfo* pView, int nMode) {
  CPulloutLine::Draw(pDC, pView, nMode);
  if (!pDC || !pView) return;
  std::vector<CDPoint> b;
  GetBalloonOutline(b);
  DrawPolyline(pDC, pView, b);
  m_text2.Draw(pDC, pView, nMode);
}

// Layout: the plain leader's record, the balloon text (CText record), the
// balloon type (int32 0..2).
void CPulloutBalloon::Serialize(CArchive& ar) {
  CPulloutLine::Serialize(ar);
  m_text2.Serialize(ar);
  if (ar.IsStoring()) {
    ar << int32_t(m_nBalloon);
    return;
  }
  int32_t t;
  ar >> t;
  m_nBalloon = RepairRange(ar, t, 0, 2);
  // The centre is not stored; it depends on the line, the balloon text and the type, so it is
  // worked out once all three are read.
  UpdateBalloonCentre();
}
