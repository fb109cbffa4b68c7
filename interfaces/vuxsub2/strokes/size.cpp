/*
 * Builds dimension strokes: measures a set of defining points, formats the result as text, and
 * places dimension lines, extension lines, marks and text around them. The points in m_pts are the
 * source; MakeLayout, overridden per kind, turns them into a temporary Layout through
 * LinearLayout, ArcLayout or code of its own. Recalc stores the layout's text place and first two
 * marks in the members, and in automatic mode first rewrites the text from GetAutoText. Draw makes
 * a fresh layout for the lines and marks but uses the stored text, so whoever changes m_pts
 * directly must call Recalc afterwards.
 */
#include "interfaces/vuxsub2/strokes/size.h"

#include <cmath>

#include "interfaces/vuxsub2/base/geom.h"
#include "interfaces/vuxsub2/base/linetype.h"
#include "interfaces/vuxsub2/base/viewinfo.h"
#include "interfaces/vuxsub2/strokes/arc.h"
#include "interfaces/vuxsub2/strokes/line.h"
#include "interfaces/vuxsub2/strokes/locus.h"
#include "interfaces/vuxsub2/strokes/strokelist.h"
#include "interfaces/win/archive.h"
#include "interfaces/win/dc.h"

IMPLEMENT_SERIAL(CSizeObj, CStroke, 1)
IMPLEMENT_SERIAL(CSizeRadius, CSizeObj, 1)
IMPLEMENT_SERIAL(CSizeLine, CSizeObj, 1)
IMPLEMENT_SERIAL(CSizeJntLine, CSizeObj, 1)
IMPLEMENT_SERIAL(CSizeArc, CSizeObj, 1)
IMPLEMENT_SERIAL(CSizeAngle, CSizeObj, 1)

BOOL CSizeObj::bAbleSnap = TRUE;
// A separate static for each class: setting one leaves the flags of the other dimension classes
// alone.
BOOL CSizeRadius::bAbleSnap = TRUE;
BOOL CSizeLine::bAbleSnap = TRUE;
BOOL CSizeJntLine::bAbleSnap = TRUE;
BOOL CSizeArc::bAbleSnap = TRUE;
BOOL CSizeAngle::bAbleSnap = TRUE;

int CSizeObj::defMarkSType = 2;
int CSizeObj::defSizeLTypeL = 0;
int CSizeObj::defSizeLTypeM = 0;
int CSizeObj::defMarkEType = 2;
int CSizeObj::defMarkCType = 0;
int CSizeObj::defDirectType = 0;
double CSizeObj::defSizeExt = 2.0;
// An extension line starts defSubBlk away from the measured point and runs defSubExt past the
// dimension line.
double CSizeObj::defSubExt = 2.0;
double CSizeObj::defSubBlk = 1.0;
CString CSizeObj::defTextFont = "ＭＳ ゴシック";
int CSizeObj::defTextCharset = -1;
double CSizeObj::defTextXSize = 3.0;
double CSizeObj::defTextYSize = 3.0;
double CSizeObj::defTextBlank = 0.0;
double CSizeObj::defTextDist = 1.0;
int CSizeObj::defTextPos = 14;
CString CSizeObj::defTextHeader;
int CSizeObj::defTextLUnit = 0;
int CSizeObj::defTextLDigit = 0;
int CSizeObj::defTextLBUnit = 0;
int CSizeObj::defTextAUnit = 0;
int CSizeObj::defTextADigit = 0;
int CSizeObj::defTextABUnit = 1;
CString CSizeObj::defSizeLineStr;
CString CSizeObj::defMarkLineStr;

using locus::kPi;

namespace {
CString LTypeString(const CLTypeArray* t, int i) {
  const CLineType2* lt = t ? t->GetLtype(i) : nullptr;
  return lt ? lt->MakeProfileString() : CString();
}
// Turns an angle so that a text along it stays upright: (-90°, 90°].
double Upright(double a) {
  double d = std::remainder(a, 2 * kPi);
  // The tolerance of 1e-9 keeps an angle that rounding pushed just over 90° from flipping, and
  // turns -90° into 90°. So 135° becomes -45°, 180° becomes 0°, and a vertical text reads the same
  // way whichever end the line was drawn from.
  if (d > kPi / 2 + 1e-9) d -= kPi;
  else if (d <= -kPi / 2 + 1e-9) d += kPi;
  return d;
}
// Rebuilds the point from x and y alone, so whatever else a CDPoint may carry does not get into
// the defining points.
CDPoint Plain(const CDPoint& p) { return CDPoint(p.x, p.y); }
}  // namespace

void CSizeObj::UpdateSizeLTypeStr(const CLTypeArray* t, int i) { defSizeLineStr = LTypeString(t, i); }
void CSizeObj::UpdateMarkLTypeStr(const CLTypeArray* t, int i) { defMarkLineStr = LTypeString(t, i); }

// Copies the shared defaults into this object. The marks get only their type here; place and
// direction follow with the first Recalc.
void CSizeObj::InitFromDefaults() {
  m_nLUnit = defTextLUnit;
  m_nLDigit = defTextLDigit;
  m_bLBUnit = defTextLBUnit;
  m_nAUnit = defTextAUnit;
  m_nADigit = defTextADigit;
  m_bABUnit = defTextABUnit;
  m_dSizeExt = defSizeExt;
  m_dSubExt = defSubExt;
  m_dSubBlk = defSubBlk;
  m_dTextDist = defTextDist;
  m_nDirect = defDirectType;
  m_strHeader = defTextHeader;
  m_markS = CMarkPoint(CDPoint(), 0.0, defMarkSType);
  m_markE = CMarkPoint(CDPoint(), 0.0, defMarkEType);
  m_text.SetHeight(defTextYSize);
  m_text.SetWidth(defTextXSize);
  m_text.SetSpace(defTextBlank);
  m_text.SetFontName(defTextFont);
  m_text.SetCharSet(defTextCharset);
  m_text.SetPosition(defTextPos);
  SetProperties(0, 0, DEFAULT_SCALE);
}

CSizeObj::CSizeObj() : m_pts(3) { InitFromDefaults(); }

// Points and direction must be set before Recalc, since both the measure and the layout read them.
CSizeObj::CSizeObj(const CDPoint& p0, const CDPoint& p1, const CDPoint& lp, int dt) : CSizeObj() {
  m_pts = {Plain(p0), Plain(p1), Plain(lp)};
  m_nDirect = dt;
  Recalc();
}

// Switching to typed text keeps the last computed string in m_text; from then on Recalc moves it
// but no longer rewrites it.
void CSizeObj::SetIsAuto(int on) {
  m_nTextMode = on ? TEXT_AUTO : TEXT_MANUAL;
  if (on) Recalc();
}

// For points (0, 0) and (3, 4) the horizontal measure is 3, the vertical 4 and the aligned one 5.
// Point 2 only places the dimension line and has no part in the value.
double CSizeObj::GetMeasure() const {
  if (m_pts.size() < 2) return 0.0;
  const CDPoint& a = m_pts[0];
  const CDPoint& b = m_pts[1];
  switch (m_nDirect) {
    case DIRECT_HORIZONTAL: return std::fabs(b.x - a.x);
    case DIRECT_VERTICAL: return std::fabs(b.y - a.y);
    default: return Hypot(a, b);
  }
}

CString CSizeObj::FormatLength(double paper) const {
  static const double div[4] = {1.0, 10.0, 1000.0, 1000000.0};
  static const char* sym[4] = {"mm", "cm", "m", "km"};
  int u = (m_nLUnit >= 0 && m_nLUnit <= 3) ? m_nLUnit : 0;
  int d = m_nLDigit < 0 ? 0 : (m_nLDigit > 6 ? 6 : m_nLDigit);
  // Scaling comes before the unit division and rounding last: 12.5 on paper at scale 100 is 1250
  // mm, in unit 2 that is 1.25, and with one decimal the text shows 1.3. An unknown unit falls
  // back to mm, and decimals are held to 0 to 6.
  double v = Marume45(paper * double(GetScale()) / div[u], -d, 1, 0);
  if (v == 0.0) v = 0.0;  // no "-0"
  CString s;
  s.Format("%.*f", d, v);
  if (m_bLBUnit) s += sym[u];
  return s;
}

CString CSizeObj::FormatAngle(double rad) const {
  int d = m_nADigit < 0 ? 0 : (m_nADigit > 6 ? 6 : m_nADigit);
  double v = m_nAUnit == 1 ? rad : rad * 180.0 / 3.141592654;
  v = Marume45(v, -d, 1, 0);
  if (v == 0.0) v = 0.0;
  CString s;
  s.Format("%.*f", d, v);
  if (m_bABUnit) s += m_nAUnit == 1 ? "rad" : "°";
  return s;
}

// GetMeasure and IsAngleMeasure are virtual, so a kind whose text is just header and value needs
// to override only those.
CString CSizeObj::GetAutoText() const {
  return m_strHeader + (IsAngleMeasure() ? FormatAngle(GetMeasure()) : FormatLength(GetMeasure()));
}

// The string is set before the layout is made because a chained dimension copies m_text into its
// further texts. Only place and direction of the marks are taken over, so their types and
// properties survive. If MakeLayout gives up for want of points, the marks stay put and the text
// goes to a default point at angle 0.
void CSizeObj::Recalc() {
  if (m_nTextMode == TEXT_AUTO) m_text.SetString(GetAutoText());
  Layout lay;
  MakeLayout(lay);
  m_text.SetOri(lay.textPos);
  m_text.SetAngle(lay.textAngle);
  if (lay.marks.size() >= 1) { m_markS.m_pt = lay.marks[0].m_pt; m_markS.m_dDirection = lay.marks[0].m_dDirection; }
  if (lay.marks.size() >= 2) { m_markE.m_pt = lay.marks[1].m_pt; m_markE.m_dDirection = lay.marks[1].m_dDirection; }
}

// Replaces table indexes by line type IDs in place, with -1 where the table has no such entry. The
// members hold IDs afterwards, so a second call would look those up as if they were indexes.
void CSizeObj::Set2ndLineType(const CLTypeArray* table) {
  auto remap = [table](int t) {
    if (table && t >= 0 && t < table->GetSize() && table->GetLtype(t)) return table->GetLtype(t)->GetID();
    return -1;
  };
  m_n2ndLType = remap(m_n2ndLType);
  m_markS.SetProperty(PROP_LTYPE, remap(m_markS.GetProperty(PROP_LTYPE)));
  m_markE.SetProperty(PROP_LTYPE, remap(m_markE.GetProperty(PROP_LTYPE)));
  m_text.SetProperty(PROP_LTYPE, remap(m_text.GetProperty(PROP_LTYPE)));
}

// The line type is kept from the text because the text follows the second line type. A new scale
// changes the printed length but not the layout, so refreshing the string is enough; the base call
// comes first so that FormatLength sees the new scale.
void CSizeObj::SetProperty(int kind, int value) {
  CStroke::SetProperty(kind, value);
  if (kind != PROP_LTYPE) m_text.SetProperty(kind, value);
  if (kind == PROP_SCALE && m_nTextMode == TEXT_AUTO) m_text.SetString(GetAutoText());
}

void CSizeObj::LinearLayout(const CDPoint& m0, const CDPoint& m1, const CDPoint& d0, const CDPoint& d1, Layout& lay,
                            bool subLines) const {
  double dir = (d0 == d1) ? 0.0 : std::atan2(d1.y - d0.y, d1.x - d0.x);
  double c = std::cos(dir), s = std::sin(dir);
  // Only shape 1 lets the dimension line run past its ends.
  double ext = m_nShape == 1 ? m_dSizeExt : 0.0;
  lay.lines.push_back({CDPoint(d0.x - c * ext, d0.y - s * ext), CDPoint(d1.x + c * ext, d1.y + s * ext)});
  if (subLines) {
    // With measured point (0, 0), line end (0, 10), gap 1 and extension 2 the extension line goes
    // from (0, 1) to (0, 12). A line end within the gap gets none; with a gap of zero or more this
    // test also keeps a zero length away from the division.
    auto sub = [&](const CDPoint& m, const CDPoint& d) {
      double len = Hypot(m, d);
      if (len <= m_dSubBlk) return;
      double ux = (d.x - m.x) / len, uy = (d.y - m.y) / len;
      lay.lines.push_back({CDPoint(m.x + ux * m_dSubBlk, m.y + uy * m_dSubBlk),
                           CDPoint(d.x + ux * m_dSubExt, d.y + uy * m_dSubExt)});
    };
    if (m_bSubS) sub(m0, d0);
    if (m_bSubE) sub(m1, d1);
  }
  // The start mark must be added before the end mark, as Recalc and Draw tell them apart by index.
  // Both point outwards, away from the middle of the line.
  lay.marks.emplace_back(d0, dir + kPi, m_markS.GetMarkType());
  lay.marks.emplace_back(d1, dir, m_markE.GetMarkType());
  double up = Upright(dir);
  CDPoint mid((d0.x + d1.x) / 2, (d0.y + d1.y) / 2);
  // The text is shifted along the normal of the upright angle, not of the line itself: ends (0, 0)
  // and (10, 0) with distance 1 put it at (5, 1), and swapping the ends gives the same place.
  lay.textPos = CDPoint(mid.x - m_dTextDist * std::sin(up), mid.y + m_dTextDist * std::cos(up));
  lay.textAngle = up;
}

void CSizeObj::ArcLayout(const CDPoint& c, double r, double a0, double a1, const CDPoint* m0, const CDPoint* m1,
                         Layout& lay) const {
  // Normalising the difference lets the arc pass through angle 0: from 270° to 90° the raw
  // difference is -180° and the sweep 180°.
  double sweep = locus::Norm2Pi(a1 - a0);
  std::vector<CDPoint> q;
  locus::FlattenEllipse(c, r, r, 0.0, a0, a0 + sweep, LOCUS_TOLERANCE, q, 8);
  lay.lines.push_back(q);
  CDPoint e0(c.x + r * std::cos(a0), c.y + r * std::sin(a0));
  CDPoint e1(c.x + r * std::cos(a0 + sweep), c.y + r * std::sin(a0 + sweep));
  // Runs from the measured point towards the arc, so it points inwards when the dimension arc is
  // the smaller one. A null point means no extension line, whatever the flags say.
  auto sub = [&](const CDPoint* m, const CDPoint& e) {
    if (!m) return;
    double len = Hypot(*m, e);
    if (len <= m_dSubBlk) return;
    double ux = (e.x - m->x) / len, uy = (e.y - m->y) / len;
    lay.lines.push_back({CDPoint(m->x + ux * m_dSubBlk, m->y + uy * m_dSubBlk),
                         CDPoint(e.x + ux * m_dSubExt, e.y + uy * m_dSubExt)});
  };
  if (m_bSubS) sub(m0, e0);
  if (m_bSubE) sub(m1, e1);
  // The marks lie along the tangents and point out of the arc: backwards at the start, onwards at
  // the end.
  lay.marks.emplace_back(e0, a0 - kPi / 2, m_markS.GetMarkType());
  lay.marks.emplace_back(e1, a0 + sweep + kPi / 2, m_markE.GetMarkType());
  double am = a0 + sweep / 2;
  double rr = r + m_dTextDist;
  lay.textPos = CDPoint(c.x + rr * std::cos(am), c.y + rr * std::sin(am));
  lay.textAngle = Upright(am - kPi / 2);
}

void CSizeObj::MakeLayout(Layout& lay) const {
  if (m_pts.size() < 3) return;
  const CDPoint& a = m_pts[0];
  const CDPoint& b = m_pts[1];
  const CDPoint& p = m_pts[2];
  double ux, uy;
  if (m_nDirect == DIRECT_HORIZONTAL) { ux = 1; uy = 0; }
  else if (m_nDirect == DIRECT_VERTICAL) { ux = 0; uy = 1; }
  else {
    double l = Hypot(a, b);
    ux = l > 0 ? (b.x - a.x) / l : 1.0;
    uy = l > 0 ? (b.y - a.y) / l : 0.0;
  }
  // (nx, ny) is the left normal of the measuring direction, and h0 and h1 are the distances from
  // each measured point to the parallel through p. Horizontal with a (0, 0), b (3, 4) and p (1,
  // 10) gives h0 = 10 and h1 = 6, so the dimension line runs from (0, 10) to (3, 10), as long as
  // the measure.
  double nx = -uy, ny = ux;
  double h0 = (p.x - a.x) * nx + (p.y - a.y) * ny;
  double h1 = (p.x - b.x) * nx + (p.y - b.y) * ny;
  CDPoint d0(a.x + nx * h0, a.y + ny * h0), d1(b.x + nx * h1, b.y + ny * h1);
  LinearLayout(a, b, d0, d1, lay, true);
}

void CSizeObj::DrawSubLine(CDC* pDC, CViewInfo* pView, int, const CDPoint& a, const CDPoint& b) {
  DrawPolyline(pDC, pView, {a, b});
}

void CSizeObj::Offset(const CDPoint& p, int bAll) {
  CStroke::Offset(p, bAll);
  Recalc();
}

void CSizeObj::Rot(const CDPoint& c, double a) {
  CStroke::Rot(c, a);
  // A horizontal or vertical dimension survives only turns by multiples of 90°: 30° makes it
  // aligned, and GetMeasure then gives the straight distance; 90° swaps horizontal and vertical;
  // 180° changes nothing.
  if (m_nDirect != DIRECT_ALIGNED && std::fabs(std::remainder(a, kPi / 2)) > 1e-12) m_nDirect = DIRECT_ALIGNED;
  else if (m_nDirect != DIRECT_ALIGNED && std::fabs(std::remainder(a, kPi)) > 1e-12)
    m_nDirect = m_nDirect == DIRECT_HORIZONTAL ? DIRECT_VERTICAL : DIRECT_HORIZONTAL;
  Recalc();
}

void CSizeObj::Mirror(const CDPoint& a, const CDPoint& b) {
  CStroke::Mirror(a, b);
  Recalc();
}

void CSizeObj::Magnify(const CDPoint& f, const CDPoint& c, int bText) {
  CStroke::Magnify(f, c, bText);
  if (bText) {
    // Absolute factors keep the text sizes positive when a negative factor mirrors the drawing.
    // Gap, extensions and text distance are not scaled here.
    m_text.SetWidth(m_text.GetWidth() * std::fabs(f.x));
    m_text.SetSpace(m_text.GetSpace() * std::fabs(f.x));
    m_text.SetHeight(m_text.GetHeight() * std::fabs(f.y));
  }
  Recalc();
}

// Appends the lines only; marks and texts are not part of the locus.
void CSizeObj::GetLocus(std::vector<std::vector<CDPoint>>& out) const {
  Layout lay;
  MakeLayout(lay);
  for (auto& l : lay.lines) out.push_back(std::move(l));
}

// The dimension is not broken up: the list, which the caller takes over, holds a single copy of
// it.
CStrokeList* CSizeObj::TransformIntoLines() const {
  auto* list = new CStrokeList;
  list->AddTail(Copy(CDPoint()));
  return list;
}

void CSizeObj::Draw(CDC* pDC, CViewInfo* pView, int nMode) {
  if (!pDC || !pView) return;
  Layout lay;
  MakeLayout(lay);
  for (const auto& l : lay.lines) DrawPolyline(pDC, pView, l);
  CPen* pen = pDC->GetCurrentPen();
  COLORREF col = nMode == DRAW_HILIGHT ? crHilight : (pen ? pen->GetColor() : RGB(0, 0, 0));
  for (size_t i = 0; i < lay.marks.size(); ++i) {
    // Works on a copy, so the stored marks keep their places while those of a chain's further
    // segments are drawn.
    CMarkPoint m = i == 0 ? m_markS : (i == 1 ? m_markE : m_markE);
    m.m_pt = lay.marks[i].m_pt;
    m.m_dDirection = lay.marks[i].m_dDirection;
    m.Draw(pDC, pView, col);
  }
  m_text.Draw(pDC, pView, nMode);
  for (auto& t : lay.texts) t.Draw(pDC, pView, nMode);
}

// Layout after the common record: point count (framework count) and points
// (x, y doubles); direction, shape, start and end extension flags, text mode
// (int32); unit settings: length unit, decimals, symbol, angle unit,
// decimals, symbol (int32); dimension-line extension, extension-line
// extension, gap, text distance (doubles); second line type (int32); start
// mark, end mark (CMarkPoint records); the text (CText record).
void CSizeObj::Serialize(CArchive& ar) {
  CStroke::Serialize(ar);
  if (ar.IsStoring()) {
    ar.WriteCount(uint32_t(m_pts.size()));
    for (const auto& p : m_pts) ar << p.x << p.y;
    ar << int32_t(m_nDirect) << int32_t(m_nShape) << int32_t(m_bSubS) << int32_t(m_bSubE) << int32_t(m_nTextMode);
    ar << int32_t(m_nLUnit) << int32_t(m_nLDigit) << int32_t(m_bLBUnit) << int32_t(m_nAUnit) << int32_t(m_nADigit)
       << int32_t(m_bABUnit);
    ar << m_dSizeExt << m_dSubExt << m_dSubBlk << m_dTextDist << int32_t(m_n2ndLType);
    m_markS.Serialize(ar);
    m_markE.Serialize(ar);
    m_text.Serialize(ar);
    return;
  }
  uint32_t n = ar.ReadCount();
  // 16 is the stored size of a point, two doubles. The count is checked before it sizes the
  // vector.
  ar.CheckCount(n, 16);
  std::vector<CDPoint> pts(n);
  for (auto& p : pts) ReadPoint(ar, p);
  // Same order as written above. Shape is only compared with 1, and the extension and symbol flags
  // are only tested for zero, so these pass without a range check below.
  int32_t v[11];
  for (auto& x : v) ar >> x;
  for (double* d : {&m_dSizeExt, &m_dSubExt, &m_dSubBlk, &m_dTextDist}) ReadCoord(ar, *d);
  int32_t lt2;
  ar >> lt2;
  // Settings out of their ranges are repaired to the nearer end.
  v[0] = RepairRange(ar, v[0], 0, 2);
  v[4] = RepairRange(ar, v[4], 0, 2);
  v[5] = RepairRange(ar, v[5], 0, 3);
  v[6] = RepairRange(ar, v[6], 0, 6);
  v[8] = RepairRange(ar, v[8], 0, 1);
  v[9] = RepairRange(ar, v[9], 0, 6);
  if (ValidLType(lt2) != lt2) {
    lt2 = ValidLType(lt2);
    ar.NoteRepair();
  }
  // The fewest points each kind can be laid out from: 3 for kind 0, 2 for kinds 1 to 3, 4 for
  // kinds 4 and 5.
  size_t need = GetSizeType() == 3 ? 2 : (GetSizeType() == 1 || GetSizeType() == 2 ? 2 : (GetSizeType() == 0 ? 3 : 4));
  if (pts.size() < need) CArchive::Throw(CArchiveException::badData, "dimension: too few points");
  m_pts = std::move(pts);
  m_nDirect = v[0]; m_nShape = v[1]; m_bSubS = v[2]; m_bSubE = v[3]; m_nTextMode = v[4];
  m_nLUnit = v[5]; m_nLDigit = v[6]; m_bLBUnit = v[7]; m_nAUnit = v[8]; m_nADigit = v[9]; m_bABUnit = v[10];
  m_n2ndLType = lt2;
  m_markS.Serialize(ar);
  m_markE.Serialize(ar);
  m_text.Serialize(ar);
  // The header is not a field of its own: an automatic text that ends with
  // the computed value keeps what stands in front of it as the header, so a
  // later change of the geometry writes the text the same way.
  m_strHeader.Empty();
  // Needs points, units and text already loaded, and an empty header so that GetAutoText returns
  // the bare value. A stored text "L=1250mm" with bare value "1250mm" gives the header "L=". If
  // the endings differ, the header stays empty and the stored text is left as it is.
  if (m_nTextMode == TEXT_AUTO) {
    const CString bare = GetAutoText();
    const CString& shown = m_text.GetString();
    if (shown.GetLength() > bare.GetLength() && shown.Right(bare.GetLength()) == bare)
      m_strHeader = shown.Left(shown.GetLength() - bare.GetLength());
  }
}

// ---- radius ----

CSizeRadius::CSizeRadius(const CDPoint& c, const CDPoint& p) {
  m_pts = {Plain(c), Plain(p)};
  // The start mark sits on the centre, so it takes the centre default instead of the one
  // InitFromDefaults gave it.
  m_markS = CMarkPoint(CDPoint(), 0.0, defMarkCType);
  Recalc();
}

double CSizeRadius::GetMeasure() const { return m_pts.size() >= 2 ? Hypot(m_pts[0], m_pts[1]) : 0.0; }

CString CSizeRadius::GetAutoText() const { return m_strHeader + "R" + FormatLength(GetMeasure()); }

// Places the text as LinearLayout does, but draws just the line from centre to circle: shape and
// extension flags have no effect.
void CSizeRadius::MakeLayout(Layout& lay) const {
  if (m_pts.size() < 2) return;
  const CDPoint& c = m_pts[0];
  const CDPoint& p = m_pts[1];
  double dir = (c == p) ? 0.0 : std::atan2(p.y - c.y, p.x - c.x);
  lay.lines.push_back({c, p});
  lay.marks.emplace_back(c, dir + kPi, m_markS.GetMarkType());
  lay.marks.emplace_back(p, dir, m_markE.GetMarkType());
  double up = Upright(dir);
  CDPoint mid((c.x + p.x) / 2, (c.y + p.y) / 2);
  lay.textPos = CDPoint(mid.x - m_dTextDist * std::sin(up), mid.y + m_dTextDist * std::cos(up));
  lay.textAngle = up;
}

// ---- length along a segment ----

CSizeLine::CSizeLine() {
  m_pts.assign(4, CDPoint());
  // Overrides the direction taken from the defaults; this class measures and draws without it.
  m_nDirect = DIRECT_ALIGNED;
  Recalc();
}

CSizeLine::CSizeLine(const CDPoint& a, const CDPoint& b) {
  m_pts = {Plain(a), Plain(b)};
  m_nDirect = DIRECT_ALIGNED;
  Recalc();
}

double CSizeLine::GetMeasure() const { return m_pts.size() >= 2 ? Hypot(m_pts[0], m_pts[1]) : 0.0; }

// Moves the line only; feet set earlier stay where they are. At least two points must exist.
void CSizeLine::SetSizeLine(const CDPoint& start, const CDPoint& end) {
  m_pts[0] = Plain(start);
  m_pts[1] = Plain(end);
  Recalc();
}

CDPoint CSizeLine::GetFoot(int i) const {
  const size_t k = i == 0 ? 0 : 1;
  return m_pts.size() >= 4 ? m_pts[2 + k] : m_pts[k];
}

void CSizeLine::SetFoot(int i, const CDPoint& p) {
  // A dimension without feet first gets them at its line's ends, so the foot not being set keeps
  // the place GetFoot reported before.
  if (m_pts.size() < 4) {
    m_pts.resize(2);
    m_pts.push_back(m_pts[0]);
    m_pts.push_back(m_pts[1]);
  }
  m_pts[i == 0 ? 2 : 3] = Plain(p);
  Recalc();
}

// Line (0, 10) to (10, 10) with feet (0, 0) and (10, 0), divided at (4, 0), leaves 4 here and 6 in
// the new part. The clone is made only after the checks, so a null result leaves nothing to free
// and this dimension unchanged.
CSizeLine* CSizeLine::DivideAt(const CDPoint& p) {
  const CDPoint s = m_pts[0], e = m_pts[1];
  CDPoint foot;
  if (CrossLP(s, e, p, &foot) != 1) return nullptr;
  foot = Plain(foot);
  // A part of no length would be no dimension at all.
  const double len = Hypot(s, e);
  // The limit is relative to the line, 1e-7 for a length of 100, and also refuses a line of zero
  // length.
  if (Hypot(s, foot) <= len * 1e-9 || Hypot(foot, e) <= len * 1e-9) return nullptr;
  auto* part = static_cast<CSizeLine*>(Clone());
  part->m_pts.resize(2);
  part->m_pts = {foot, e, Plain(p), GetFoot(1)};
  part->Recalc();
  // Foot 1 has to be read before m_pts is replaced, as GetFoot looks into it.
  const CDPoint foot1 = GetFoot(0);
  m_pts = {s, foot, foot1, Plain(p)};
  Recalc();
  return part;
}

void CSizeLine::MakeLayout(Layout& lay) const {
  if (m_pts.size() < 2) return;
  // Here points 0 and 1 are the dimension line itself and 2 and 3 the measured feet, so the
  // arguments are swapped against the base class order.
  if (m_pts.size() >= 4) LinearLayout(m_pts[2], m_pts[3], m_pts[0], m_pts[1], lay, true);
  else LinearLayout(m_pts[0], m_pts[1], m_pts[0], m_pts[1], lay, false);
}

// ---- chained ----

CSizeJntLine::CSizeJntLine(const CLine* line, double offset) : m_dOffset(offset) {
  m_pts.clear();
  if (line)
    for (const auto& p : line->Points()) m_pts.push_back(Plain(p));
  // Without a line, or with fewer than two vertices, default points fill up to the two that
  // loading demands of this kind.
  if (m_pts.size() < 2) m_pts.resize(2);
  Recalc();
}

// Segments of 30 and 40 give 70 here, while the texts show 30 and 40.
double CSizeJntLine::GetMeasure() const { return locus::Length(m_pts); }

CString CSizeJntLine::GetAutoText() const {
  for (size_t i = 0; i + 1 < m_pts.size(); ++i) {
    const double l = Hypot(m_pts[i], m_pts[i + 1]);
    if (l > 0.0) return m_strHeader + FormatLength(l);
  }
  return m_strHeader + FormatLength(0.0);
}

BOOL CSizeJntLine::MakePara(const CStroke* base, const CDPoint* side, const CVect* seg, double) {
  if (!side) return FALSE;
  double offset = 0.0;
  if (seg && !(seg->start == seg->end)) {
    const CDPoint& a = seg->start;
    const CDPoint& b = seg->end;
    const double l = Hypot(a, b);
    // Cross product over length gives the signed distance: for a segment from (0, 0) to (10, 0),
    // side (3, 5) gives 5 and (3, -5) gives -5. In this branch base may be null.
    offset = ((b.x - a.x) * (side->y - a.y) - (b.y - a.y) * (side->x - a.x)) / l;
  } else {
    if (!base) return FALSE;
    CDPoint near = *side;
    double dist = 0.0;
    int sideSign = 0;
    if (!base->GetOnlineNear(near, nullptr, &dist, nullptr, nullptr, &sideSign)) return FALSE;
    offset = sideSign < 0 ? -dist : dist;
  }
  // Reached only on success, so a FALSE return leaves the old offset. The measured points stay as
  // they are; base supplies nothing but the distance.
  m_dOffset = offset;
  Recalc();
  return TRUE;
}

void CSizeJntLine::MakeLayout(Layout& lay) const {
  // Writing i + 1 < size() instead of subtracting from the unsigned size keeps an empty vector
  // from wrapping round.
  for (size_t i = 0; i + 1 < m_pts.size(); ++i) {
    const CDPoint& a = m_pts[i];
    const CDPoint& b = m_pts[i + 1];
    double l = Hypot(a, b);
    if (l <= 0.0) continue;
    // Every segment is shifted along its own left normal, so neighbouring dimension lines are not
    // trimmed to meet at a corner.
    double nx = -(b.y - a.y) / l * m_dOffset, ny = (b.x - a.x) / l * m_dOffset;
    Layout seg;
    LinearLayout(a, b, CDPoint(a.x + nx, a.y + ny), CDPoint(b.x + nx, b.y + ny), seg, true);
    for (auto& q : seg.lines) lay.lines.push_back(std::move(q));
    for (auto& m : seg.marks) lay.marks.push_back(m);
    CText t = m_text;
    t.SetString(m_nTextMode == TEXT_AUTO ? m_strHeader + FormatLength(l) : m_text.GetString());
    t.SetOri(seg.textPos);
    t.SetAngle(seg.textAngle);
    if (i == 0) { lay.textPos = seg.textPos; lay.textAngle = seg.textAngle; }
    else lay.texts.push_back(t);
  }
}

void CSizeJntLine::Serialize(CArchive& ar) {
  // The offset follows the whole common record, so the base class reads its part before m_dOffset
  // is known.
  CSizeObj::Serialize(ar);
  if (ar.IsStoring()) ar << m_dOffset;
  else ReadCoord(ar, m_dOffset);
}

// ---- arc length ----

CSizeArc::CSizeArc(const CDPoint& c, const CDPoint& s, const CDPoint& e, const CDPoint& ap) {
  m_pts = {Plain(c), Plain(s), Plain(e), Plain(ap)};
  Recalc();
}

CSizeArc::CSizeArc(const CArc* arc) {
  m_pts.assign(4, CDPoint());
  if (arc) {
    const CDPoint c = arc->GetOri();
    const double r = arc->GetRad();
    const double a0 = arc->IsCircle() ? 0.0 : arc->GetStartAngle();
    const double a1 = arc->IsCircle() ? 0.0 : arc->GetEndAngle();
    m_pts[0] = Plain(c);
    m_pts[1] = CDPoint(c.x + r * std::cos(a0), c.y + r * std::sin(a0));
    m_pts[2] = CDPoint(c.x + r * std::cos(a1), c.y + r * std::sin(a1));
    // Point 3 equals the start, which puts the dimension arc on the arc itself. For a circle start
    // and end coincide at angle 0.
    m_pts[3] = m_pts[1];
  }
  Recalc();
}

// Moves point 3 along the ray through the start. The measure uses points 0 to 2, so the value
// stays that of the original radius; a negative r counts by its size.
void CSizeArc::SetRad(double r) {
  if (m_pts.size() < 4) return;
  const CDPoint& c = m_pts[0];
  const double a = m_pts[1] == c ? 0.0 : std::atan2(m_pts[1].y - c.y, m_pts[1].x - c.x);
  m_pts[3] = CDPoint(c.x + std::fabs(r) * std::cos(a), c.y + std::fabs(r) * std::sin(a));
  Recalc();
}

double CSizeArc::GetMeasure() const {
  if (m_pts.size() < 3) return 0.0;
  const CDPoint& c = m_pts[0];
  double a0 = std::atan2(m_pts[1].y - c.y, m_pts[1].x - c.x), a1 = std::atan2(m_pts[2].y - c.y, m_pts[2].x - c.x);
  // Centre (0, 0), start (10, 0) and end (0, 10) give 10 × π/2, about 15.71. Only the direction of
  // the end point counts, not its distance.
  return Hypot(c, m_pts[1]) * locus::Norm2Pi(a1 - a0);
}

void CSizeArc::MakeLayout(Layout& lay) const {
  if (m_pts.size() < 4) return;
  const CDPoint& c = m_pts[0];
  double a0 = std::atan2(m_pts[1].y - c.y, m_pts[1].x - c.x), a1 = std::atan2(m_pts[2].y - c.y, m_pts[2].x - c.x);
  ArcLayout(c, Hypot(c, m_pts[3]), a0, a1, &m_pts[1], &m_pts[2], lay);
}

// ---- angle ----

CSizeAngle::CSizeAngle(const CDPoint& v, const CDPoint& l1, const CDPoint& l2, const CDPoint& ap) {
  m_pts = {Plain(v), Plain(l1), Plain(l2), Plain(ap)};
  Recalc();
}

CSizeAngle::CSizeAngle(const CDPoint& v, const CDPoint& l1, const CDPoint& l2) {
  m_pts = {Plain(v), Plain(l1), Plain(l2), Plain(l2)};
  Recalc();
}

// Changes only where the arc is drawn; the angle does not depend on point 3.
void CSizeAngle::SetRad(double r) {
  if (m_pts.size() < 4) return;
  const CDPoint& c = m_pts[0];
  const double a = m_pts[1] == c ? 0.0 : std::atan2(m_pts[1].y - c.y, m_pts[1].x - c.x);
  m_pts[3] = CDPoint(c.x + std::fabs(r) * std::cos(a), c.y + std::fabs(r) * std::sin(a));
  Recalc();
}

double CSizeAngle::GetMeasure() const {
  if (m_pts.size() < 3) return 0.0;
  const CDPoint& c = m_pts[0];
  double a0 = std::atan2(m_pts[1].y - c.y, m_pts[1].x - c.x), a1 = std::atan2(m_pts[2].y - c.y, m_pts[2].x - c.x);
  // Legs at 350° and 10° differ by -340°, which becomes 20°; with the legs swapped the result is
  // 340°.
  return locus::Norm2Pi(a1 - a0);
}

void CSizeAngle::MakeLayout(Layout& lay) const {
  if (m_pts.size() < 4) return;
  const CDPoint& c = m_pts[0];
  double a0 = std::atan2(m_pts[1].y - c.y, m_pts[1].x - c.x), a1 = std::atan2(m_pts[2].y - c.y, m_pts[2].x - c.x);
  // The null points suppress extension lines even when their flags are set.
  ArcLayout(c, Hypot(c, m_pts[3]), a0, a1, nullptr, nullptr, lay);
}
