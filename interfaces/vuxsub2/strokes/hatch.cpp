/*
 * Fills closed outlines with hatch lines that are worked out afresh for each drawing. Create
 * checks and stores an outline and a pattern; a pattern file is read there once, into a cell of
 * line segments kept with the hatch. GenerateLines then either sweeps families of parallel lines
 * across the loops or repeats the cell over them, keeping what is inside by the even-odd rule. The
 * scans walk neighbouring point pairs, so a loop has to end on a copy of its first point.
 */
#include "interfaces/vuxsub2/strokes/hatch.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "interfaces/vuxsub2/base/viewinfo.h"
#include "interfaces/vuxsub2/strokes/block.h"
#include "interfaces/vuxsub2/strokes/dib.h"
#include "interfaces/vuxsub2/strokes/line.h"
#include "interfaces/vuxsub2/strokes/locus.h"
#include "interfaces/vuxsub2/strokes/strokelist.h"
#include "interfaces/win/archive.h"
#include "interfaces/win/dc.h"

IMPLEMENT_SERIAL(CHatch, CStroke, 1)

BOOL CHatch::bAbleSnap = TRUE;
int CHatch::ViewRectCount = 200;

using locus::kPi;

// Everything is checked and loaded into locals first, so a failed call leaves the hatch as it was.
// A closed triangle has 4 points, the first one repeated, hence the least size.
BOOL CHatch::Create(const CLine* outline, const CString& pattern, double a, double p1, double p2) {
  if (!outline || outline->GetSize() < 4 || !outline->IsClosed()) return FALSE;
  // Only values that a drawing file can hold (the reader refuses others).
  if (!ValidCoord(a) || !ValidCoord(p1) || !ValidCoord(p2)) return FALSE;
  std::vector<Segment> cell;
  CDPoint lo, hi;
  // A name that is not empty and does not start with an underscore is a file path; an empty name
  // counts as built in.
  bool file = !pattern.IsEmpty() && pattern[0] != '_';
  if (file) {
    if (!LoadPatternFile(pattern, cell, lo, hi)) return FALSE;
    // A factor of zero or below falls back to 1. Lines and extent are scaled together so that
    // neighbouring cells still meet.
    double s = a > 0 ? a : 1.0;
    for (auto& sg : cell) {
      sg.first = CDPoint(sg.first.x * s, sg.first.y * s);
      sg.second = CDPoint(sg.second.x * s, sg.second.y * s);
    }
    lo = CDPoint(lo.x * s, lo.y * s);
    hi = CDPoint(hi.x * s, hi.y * s);
    auto valid = [](const CDPoint& p) { return ValidCoord(p.x) && ValidCoord(p.y); };
    if (!valid(lo) || !valid(hi)) return FALSE;
    for (const auto& sg : cell)
      if (!valid(sg.first) || !valid(sg.second)) return FALSE;
  } else if (!(p1 > 0.0)) {
    return FALSE;
  }
  CopyBase(*outline);
  m_loops.clear();
  m_loops.push_back(outline->Points());
  for (auto& p : m_loops[0]) p.flag = 0;
  m_strPattern = pattern;
  m_dAngle = a;
  m_dPitch1 = p1;
  m_dPitch2 = p2;
  m_cell = std::move(cell);
  m_cellLo = lo;
  m_cellHi = hi;
  m_dCellAngle = 0.0;
  return TRUE;
}

// Closes an open loop, because the scans would otherwise miss the edge back to its first point.
// SetLoops, in contrast, takes its loops as given.
void CHatch::AddLoop(const std::vector<CDPoint>& loop) {
  if (loop.size() < 3) return;
  m_loops.push_back(loop);
  if (!(m_loops.back().front() == m_loops.back().back())) m_loops.back().push_back(m_loops.back().front());
}

// A pattern file: picture, extent (4 doubles), a list holding one block with
// the cell's straight lines.  Read in the version-1.04 layouts.
bool CHatch::LoadPatternFile(const CString& path, std::vector<Segment>& cell, CDPoint& lo, CDPoint& hi) const {
  std::ifstream f(path.str(), std::ios::binary);
  if (!f) return false;
  std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  try {
    CArchive ar(bytes);
    ar.SetVersion(104);
    CDib dib;
    // The picture is read only to bring the archive to the extent that follows it.
    dib.Serialize(ar);
    ar >> lo.x >> lo.y >> hi.x >> hi.y;
    CStrokeList list;
    list.Serialize(ar);
    for (CStroke* s : list) {
      std::vector<std::vector<CDPoint>> l;
      if (s->GetStrokeType() == STROKE_BLOCK) {
        // This list is made for the call and deleted once the points of its straight lines are
        // copied; other kinds of stroke in the block are passed over.
        CStrokeList* shown = static_cast<CBlock*>(s)->CreateShowStrokes();
        for (CStroke* t : *shown)
          if (t->GetStrokeType() == STROKE_LINE) t->GetLocus(l);
        shown->DeleteAll();
        delete shown;
      } else if (s->GetStrokeType() == STROKE_LINE) {
        s->GetLocus(l);
      }
      // A run of 3 points adds 2 segments, one per neighbouring pair.
      for (const auto& q : l)
        for (size_t i = 0; i + 1 < q.size(); ++i) cell.emplace_back(CDPoint(q[i].x, q[i].y), CDPoint(q[i + 1].x, q[i + 1].y));
    }
    list.DeleteAll();
  } catch (const CArchiveException&) {
    return false;
  }
  // A cell without width and height cannot be repeated. The negated comparison also turns away
  // NaN.
  if (!(hi.x > lo.x && hi.y > lo.y) || !std::isfinite(hi.x - lo.x) || !std::isfinite(hi.y - lo.y)) return false;
  return true;
}

int CHatch::GetDefPointCount() const {
  size_t n = 0;
  for (const auto& l : m_loops) n += l.size();
  return int(n);
}

// The index counts through the loops in order: with loops of 5 and 4 points, 6 is the second point
// of the second loop. Replacing the loops invalidates pointers handed out earlier.
CDPoint* CHatch::GetDefPoint(int i) {
  if (i < 0) return nullptr;
  for (auto& l : m_loops) {
    if (size_t(i) < l.size()) return &l[size_t(i)];
    i -= int(l.size());
  }
  return nullptr;
}

// The angle comes in radians, while m_dAngle is in degrees. For a file pattern the cell's lines
// are turned about the origin and the total is kept in m_dCellAngle; the cell corners stay
// unturned, because GenerateLines lays out the cells in the pattern's own frame.
void CHatch::Rot(const CDPoint& c, double a) {
  CStroke::Rot(c, a);
  if (IsFilePattern()) {
    for (auto& s : m_cell) { s.first = Rotate(s.first, CDPoint(), a); s.second = Rotate(s.second, CDPoint(), a); }
    m_dCellAngle += a;
  } else {
    m_dAngle += a * 180.0 / kPi;
  }
}

void CHatch::Mirror(const CDPoint& a, const CDPoint& b) {
  CStroke::Mirror(a, b);
  // A line at angle α mirrored in an axis at t comes out at 2t - α: 45° in a vertical axis becomes
  // 135°.
  double t = locus::LineAngle(a, b) * 180.0 / kPi;
  if (!IsFilePattern()) m_dAngle = 2 * t - m_dAngle;
}

void CHatch::Magnify(const CDPoint& f, const CDPoint& c, int bText) {
  CStroke::Magnify(f, c, bText);
}

void CHatch::GetLocus(std::vector<std::vector<CDPoint>>& out) const {
  for (const auto& l : m_loops) out.push_back(l);
}

namespace {
// Crossings of the horizontal line y with the loops (x values).
void ScanCrossings(const std::vector<std::vector<CDPoint>>& loops, double y, std::vector<double>& xs) {
  // An end exactly on y counts as not above it, so crossings of a closed loop stay even in number
  // at a vertex. Level edges are skipped, which keeps the divisor from being zero. The edge (0,0)
  // to (4,2) meets y = 1 at x = 2.
  for (const auto& l : loops)
    for (size_t i = 0; i + 1 < l.size(); ++i) {
      const CDPoint& a = l[i];
      const CDPoint& b = l[i + 1];
      if ((a.y > y) != (b.y > y)) xs.push_back(a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y));
    }
}
// Each edge crossed to the right of the point flips the result, so a loop inside another acts as a
// hole.
bool InsideRotated(const std::vector<std::vector<CDPoint>>& loops, double x, double y) {
  bool in = false;
  for (const auto& l : loops)
    for (size_t i = 0; i + 1 < l.size(); ++i) {
      const CDPoint& u = l[i];
      const CDPoint& v = l[i + 1];
      if ((u.y > y) != (v.y > y) && x < (v.x - u.x) * (y - u.y) / (v.y - u.y) + u.x) in = !in;
    }
  return in;
}
}  // namespace

// Adds lines one pitch apart, moved by shift and cut to the loops. They are counted from the
// origin and not from the figure, so hatches with equal settings line up with each other.
void CHatch::FamilyLines(double ang, double pitch, double shift, std::vector<Segment>& out, size_t limit) const {
  if (!(pitch > 0.0)) return;
  // Work in a frame turned by -ang so the lines are horizontal.
  std::vector<std::vector<CDPoint>> rl;
  double lo = 1e300, hi = -1e300;
  for (const auto& l : m_loops) {
    rl.emplace_back();
    for (const auto& p : l) {
      CDPoint q = Rotate(p, CDPoint(), -ang);
      rl.back().push_back(q);
      lo = std::min(lo, q.y);
      hi = std::max(hi, q.y);
    }
  }
  if (!(lo <= hi) || !std::isfinite(lo) || !std::isfinite(hi)) return;
  // With lo 0.5, hi 3.2, shift 0 and pitch 1, k runs from 1 to 3: three lines.
  double k0 = std::ceil((lo - shift) / pitch), k1 = std::floor((hi - shift) / pitch);
  // Too many lines means none at all, not a partial set. The test comes before the cast to size_t,
  // which needs a value in range.
  if (!(k1 - k0 <= double(limit))) return;
  // Counted in integers: far from the origin k + 1 may equal k.
  const size_t lines = k1 >= k0 ? size_t(k1 - k0) + 1 : 0;
  std::vector<double> xs;
  for (size_t n = 0; n < lines && out.size() < limit; ++n) {
    double y = shift + (k0 + double(n)) * pitch;
    xs.clear();
    ScanCrossings(rl, y, xs);
    std::sort(xs.begin(), xs.end());
    // Sorted crossings alternate between entering and leaving the figure, so each pair bounds one
    // inside stretch.
    for (size_t i = 0; i + 1 < xs.size(); i += 2) {
      if (xs[i + 1] - xs[i] <= 1e-12) continue;
      // A line lying on a straight edge of the outline is the edge itself.
      double mx = (xs[i] + xs[i + 1]) / 2, e = 1e-9 * std::max(1.0, hi - lo);
      if (!InsideRotated(rl, mx, y + e) || !InsideRotated(rl, mx, y - e)) continue;
      out.emplace_back(Rotate(CDPoint(xs[i], y), CDPoint(), ang), Rotate(CDPoint(xs[i + 1], y), CDPoint(), ang));
    }
  }
}

// Cuts a-b where it meets the loops and keeps the pieces whose middle is inside. For (0,0) to
// (10,0) crossed at x = 2 and x = 7 the cuts are 0, 0.2, 0.7 and 1; with both ends outside, just
// the piece from 2 to 7 stays.
void CHatch::ClipSegment(const CDPoint& a, const CDPoint& b, std::vector<Segment>& out) const {
  std::vector<double> ts = {0.0, 1.0};
  for (const auto& l : m_loops)
    for (size_t i = 0; i + 1 < l.size(); ++i) {
      CDPoint x;
      if (locus::SegCross(a, b, l[i], l[i + 1], x)) {
        double dx = b.x - a.x, dy = b.y - a.y;
        double len2 = dx * dx + dy * dy;
        double t = len2 > 0 ? ((x.x - a.x) * dx + (x.y - a.y) * dy) / len2 : 0.0;
        if (len2 > 0 && std::isfinite(t)) ts.push_back(t);
      }
    }
  std::sort(ts.begin(), ts.end());
  auto inside = [&](const CDPoint& p) {
    bool in = false;
    for (const auto& l : m_loops)
      for (size_t i = 0; i + 1 < l.size(); ++i) {
        const CDPoint& u = l[i];
        const CDPoint& v = l[i + 1];
        if ((u.y > p.y) != (v.y > p.y) && p.x < (v.x - u.x) * (p.y - u.y) / (v.y - u.y) + u.x) in = !in;
      }
    return in;
  };
  for (size_t i = 0; i + 1 < ts.size(); ++i) {
    // Rounding can put a crossing slightly beyond 0 or 1; clamping holds the piece within the
    // segment.
    double t0 = std::clamp(ts[i], 0.0, 1.0), t1 = std::clamp(ts[i + 1], 0.0, 1.0);
    if (t1 - t0 <= 1e-12) continue;
    double tm = (t0 + t1) / 2;
    CDPoint m(a.x + (b.x - a.x) * tm, a.y + (b.y - a.y) * tm);
    // Both sides of the piece must be inside: a piece on an edge is the edge.
    double len = std::hypot(b.x - a.x, b.y - a.y);
    double e = 1e-9 * std::max(1.0, len);
    CDPoint nrm(-(b.y - a.y) / len * e, (b.x - a.x) / len * e);
    if (inside(CDPoint(m.x + nrm.x, m.y + nrm.y)) && inside(CDPoint(m.x - nrm.x, m.y - nrm.y)))
      out.emplace_back(CDPoint(a.x + (b.x - a.x) * t0, a.y + (b.y - a.y) * t0), CDPoint(a.x + (b.x - a.x) * t1, a.y + (b.y - a.y) * t1));
  }
}

void CHatch::GenerateLines(std::vector<Segment>& out, size_t limit) const {
  if (m_loops.empty()) return;
  double a = m_dAngle * kPi / 180.0;
  if (IsFilePattern()) {
    double cw = m_cellHi.x - m_cellLo.x, ch = m_cellHi.y - m_cellLo.y;
    if (!(cw > 0 && ch > 0) || m_cell.empty()) return;
    // Cells in the pattern's own (turned) frame covering the figure.
    double lx = 1e300, ly = 1e300, hx = -1e300, hy = -1e300;
    for (const auto& l : m_loops)
      for (const auto& p : l) {
        CDPoint q = Rotate(p, CDPoint(), -m_dCellAngle);
        lx = std::min(lx, q.x); ly = std::min(ly, q.y); hx = std::max(hx, q.x); hy = std::max(hy, q.y);
      }
    // The range has a margin: a cell from 0 to 10 and a figure from 12 to 25 give columns 0 to 3,
    // though 1 and 2 already cover it.
    double i0 = std::floor((lx - m_cellHi.x) / cw), i1 = std::ceil((hx - m_cellLo.x) / cw);
    double j0 = std::floor((ly - m_cellHi.y) / ch), j1 = std::ceil((hy - m_cellLo.y) / ch);
    // The limit is held against the number of lines before clipping, and beyond it nothing is
    // made.
    if (!((i1 - i0 + 1) * (j1 - j0 + 1) * double(m_cell.size()) <= double(limit)) || i1 < i0 || j1 < j0) return;
    // Counted in integers: far from the origin i + 1 may equal i.
    const size_t ni = size_t(i1 - i0) + 1, nj = size_t(j1 - j0) + 1;
    for (size_t ii = 0; ii < ni; ++ii)
      for (size_t jj = 0; jj < nj; ++jj) {
        const double i = i0 + double(ii), j = j0 + double(jj);
        // Rot has already turned the cell's lines, so here only the step from cell to cell is
        // turned.
        CDPoint d = Rotate(CDPoint(i * cw, j * ch), CDPoint(), m_dCellAngle);
        for (const auto& s : m_cell) {
          ClipSegment(CDPoint(s.first.x + d.x, s.first.y + d.y), CDPoint(s.second.x + d.x, s.second.y + d.y), out);
          if (out.size() >= limit) return;
        }
      }
    return;
  }
  const CString& p = m_strPattern;
  // Each built-in pattern gets this family, and a name not matched below gets no more.
  // "_DOUBLE_CROSS" with pitches 5 and 1 puts lines at 0, 1, 5, 6, 10, 11 and so on. The families
  // share out, so the limit counts them together.
  FamilyLines(a, m_dPitch1, 0.0, out, limit);
  if (p == "_DOUBLE_CROSS" && m_dPitch2 > 0.0) FamilyLines(a, m_dPitch1, m_dPitch2, out, limit);
  else if (p == "_RECT_CROSS") FamilyLines(a + kPi / 2, m_dPitch1, 0.0, out, limit);
  else if (p == "_DIAMOND_CROSS") FamilyLines(-a, m_dPitch1, 0.0, out, limit);
}

void CHatch::Draw(CDC* pDC, CViewInfo* pView, int) {
  if (!pDC || !pView) return;
  // The fill comes first so that it does not cover the lines and the edge.
  if (IsFilled()) FillLocus(pDC, pView, m_loops);
  std::vector<Segment> segs;
  GenerateLines(segs);
  for (const auto& s : segs) {
    CPoint a = pView->PapToView(s.first), b = pView->PapToView(s.second);
    pDC->MoveTo(a);
    pDC->LineTo(b);
  }
  if (m_bShowEdge)
    for (const auto& l : m_loops) DrawPolyline(pDC, pView, l);
}

// Layout after the common record: pattern (string), angle, pitch1, pitch2
// (doubles), show-edge flag (int32), loop count (framework count), per loop
// its point count (framework count) and points (x, y doubles); then for a
// pattern file the cell corners (4 doubles), the cell angle (double), the
// line count (framework count) and the lines (4 doubles each).
void CHatch::Serialize(CArchive& ar) {
  CStroke::Serialize(ar);
  if (ar.IsStoring()) {
    ar << m_strPattern << m_dAngle << m_dPitch1 << m_dPitch2 << int32_t(m_bShowEdge);
    ar.WriteCount(uint32_t(m_loops.size()));
    for (const auto& l : m_loops) {
      ar.WriteCount(uint32_t(l.size()));
      for (const auto& p : l) ar << p.x << p.y;
    }
    // The cell is stored with the hatch, so reading it back does not need the pattern file.
    if (IsFilePattern()) {
      ar << m_cellLo.x << m_cellLo.y << m_cellHi.x << m_cellHi.y << m_dCellAngle;
      ar.WriteCount(uint32_t(m_cell.size()));
      for (const auto& s : m_cell) ar << s.first.x << s.first.y << s.second.x << s.second.y;
    }
    return;
  }
  int32_t edge;
  ar >> m_strPattern;
  for (double* v : {&m_dAngle, &m_dPitch1, &m_dPitch2}) ReadCoord(ar, *v);
  ar >> edge;
  m_bShowEdge = edge ? 1 : 0;
  uint32_t n = ar.ReadCount();
  ar.CheckCount(n, 2);
  std::vector<std::vector<CDPoint>> loops(n);
  for (auto& l : loops) {
    uint32_t m = ar.ReadCount();
    // 16 bytes is the stored size of a point, two doubles, as 32 below is that of a segment. The
    // count is checked before memory is taken for it.
    ar.CheckCount(m, 16);
    l.resize(m);
    for (auto& p : l) ReadPoint(ar, p);
  }
  m_loops = std::move(loops);
  // Drops a cell this object may hold from before, so a built-in pattern ends up without one. The
  // pattern name has to be read by now, as it decides whether cell data follow.
  m_cell.clear();
  m_cellLo = m_cellHi = CDPoint();
  m_dCellAngle = 0.0;
  if (IsFilePattern()) {
    ReadPoint(ar, m_cellLo);
    ReadPoint(ar, m_cellHi);
    ReadCoord(ar, m_dCellAngle);
    uint32_t c = ar.ReadCount();
    ar.CheckCount(c, 32);
    m_cell.resize(c);
    for (auto& s : m_cell) {
      ReadPoint(ar, s.first);
      ReadPoint(ar, s.second);
    }
  }
}
