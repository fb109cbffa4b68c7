/*
 * Reads a text listing of metafile records and adds its lines, rectangles and texts to the drawing
 * as one group. BuildEmfRecordStrokes splits the text into a tag and its values and passes each
 * record to a RecordBuilder, which keeps the unit, the scales and the chosen pen, brush and font
 * between records. JoinAxisLineEnds then closes small gaps where horizontal and vertical lines
 * meet. ReadEmfRecordFile runs these steps on copies and touches the line types and the store only
 * once there are strokes to add.
 */
#include "exchange/emfstrokes/emfrecords.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "interfaces/vuxsub2/base/geom.h"
#include "interfaces/vuxsub2/base/linetype.h"
#include "interfaces/vuxsub2/store/myoblist.h"
#include "interfaces/vuxsub2/store/objmanage.h"
#include "interfaces/vuxsub2/strokes/line.h"
#include "interfaces/vuxsub2/strokes/text.h"
#include "interfaces/win/cp932.h"
#include "interfaces/win/file_read.h"

namespace {

// Paper millimetres of one unit of pen width.
constexpr double kPenWidthFactor = 0.13;
// The green of the picture's own cell grid, whose short pieces are left out.
constexpr COLORREF kGridGreen = 0x008000;
// Strokes beyond this (mm) are no part of a picture on paper.
constexpr double kMaxCoordinate = 1e12;

// Sides that coincide or are reversed make it empty, which keeps Frame from dividing by zero.
struct Rect {
  int64_t left = 0, top = 0, right = 0, bottom = 0;
  bool Empty() const { return right <= left || bottom <= top; }
};

// `width` holds the record's width plus one, so a pen of width 0 still gets 0.13 mm.
struct Pen {
  int64_t width = 0;  // pen width + 1
  int64_t style = 0;
  int64_t color = 0;
};
struct Brush {
  int64_t style = 0;
  int64_t color = 0;
};
struct Font {
  int charSet = 1;
  CString face;
  double height = 0.0;
  double width = 0.0;
};

// The whole string must be a decimal number within range: "12a", an empty string and an overflow
// all fail and leave `v` alone.
bool ToInt(const std::string& s, int64_t& v) {
  if (s.empty()) return false;
  errno = 0;
  char* end = nullptr;
  const long long r = std::strtoll(s.c_str(), &end, 10);
  if (errno != 0 || end == s.c_str() || *end != '\0') return false;
  v = r;
  return true;
}

// As ToInt, and infinities and NaN are refused too, so they never enter the scales.
bool ToDouble(const std::string& s, double& v) {
  if (s.empty()) return false;
  char* end = nullptr;
  const double r = std::strtod(s.c_str(), &end);
  if (end == s.c_str() || *end != '\0' || !std::isfinite(r)) return false;
  v = r;
  return true;
}

std::string Trim(std::string_view s) {
  const char* ws = " \t\r\n\v\f";
  const size_t a = s.find_first_not_of(ws);
  if (a == std::string_view::npos) return std::string();
  const size_t b = s.find_last_not_of(ws);
  return std::string(s.substr(a, b - a + 1));
}

// The colour in hexadecimal without padding: 255 gives "solid_FF".
CString SolidName(int64_t color) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "solid_%X", unsigned(uint32_t(color)));
  return CString(buf);
}

// Widths that are no width take the thinnest line of the table, when
// looked for and when registered alike, so one pen registers once.
double PenWidthMM(int64_t widthPlusOne) {
  const double w = double(widthPlusOne) * kPenWidthFactor;
  return std::isfinite(w) && w > 0.0 ? w : CLineType2::GetLogWidth(0);
}

bool OnPaper(const CDPoint& p) {
  return std::isfinite(p.x) && std::isfinite(p.y) && std::fabs(p.x) <= kMaxCoordinate &&
         std::fabs(p.y) <= kMaxCoordinate;
}

// Turns records into strokes in the order they come. State set by one record holds for those after
// it, so the bounds must come before the frame, and both before fonts, texts and lines, whose
// sizes are fixed with the unit of that moment.
class RecordBuilder {
 public:
  RecordBuilder(CLTypeArray& ltypes, CMyObList& out) : m_ltypes(ltypes), m_out(out) {}

  // Values are read by position. Unknown tags are passed over, and a record with missing or
  // unreadable values leaves the settings as they were.
  void Handle(const std::string& tag, const std::vector<std::string>& v) {
    if (tag == "#_BOUNDS") {
      if (Rect r; ReadRect(v, r)) m_bounds = r;
    } else if (tag == "#_FRAME") {
      Frame(v);
    } else if (tag == "#_WORLDTRANSFORM") {
      double sy, sx;
      // The vertical scale is the first value, the horizontal one the second.
      if (v.size() >= 2 && ToDouble(v[0], sy) && ToDouble(v[1], sx)) m_sy = sy, m_sx = sx;
    } else if (tag == "#_FONT") {
      FontRecord(v);
    } else if (tag == "#_TEXT") {
      Text(v);
    } else if (tag == "#_PEN") {
      PenRecord(v);
    } else if (tag == "#_CREATEBRUSHINDIRECT") {
      int64_t h, style, color;
      if (v.size() >= 3 && ToInt(v[0], h) && ToInt(v[1], style) && ToInt(v[2], color)) m_brushes[h] = {style, color};
    } else if (tag == "#_SELSTYLE") {
      int64_t h;
      if (v.empty() || !ToInt(v[0], h)) return;
      // A stock object (its highest bit set) is none of the picture's own.
      if (h > std::numeric_limits<int32_t>::max()) return;
      // The record does not tell the kind of object, so the handle is looked up in all three
      // tables; an unknown handle changes nothing.
      if (m_pens.count(h)) m_pen = h;
      if (m_brushes.count(h)) m_brush = h;
      if (m_fonts.count(h)) m_font = h;
    } else if (tag == "#_TXTCOLOR") {
      TextColor(v);
    } else if (tag == "#_RECTANGLE") {
      RectangleRecord(v);
    } else if (tag == "#_MOVETO") {
      m_open.reset();  // a line begun before goes, also when this move cannot be read
      int64_t x, y;
      if (v.size() < 2 || !ToInt(v[0], x) || !ToInt(v[1], y)) return;
      m_open = std::make_unique<CLine>();
      // The start is converted now, with the scales in force at the move.
      m_open->AddPt(Point(x, y));
      m_move = {x, y};
    } else if (tag == "#_LINETO") {
      LineTo(v);
    }
  }

  // Two and a half record units in paper millimetres: with scales of 1 and a unit of 0.05 mm it is
  // 0.125 mm. Meaningful only after the last record.
  double Tolerance() const { return std::max(m_sx, m_sy) * m_u * 2.5; }

 private:
  static bool ReadRect(const std::vector<std::string>& v, Rect& r) {
    return v.size() >= 4 && ToInt(v[0], r.left) && ToInt(v[1], r.top) && ToInt(v[2], r.right) &&
           ToInt(v[3], r.bottom);
  }

  void Frame(const std::vector<std::string>& v) {
    Rect r;
    if (!ReadRect(v, r)) return;
    m_frame = r;
    // The frame is in hundredths of a millimetre: 5000 over bounds 1000 wide gives 0.05 mm a unit.
    // With either rectangle empty the former unit stays, 1.0 at the start.
    if (!m_frame.Empty() && !m_bounds.Empty())
      m_u = double(m_frame.right - m_frame.left) / double(m_bounds.right - m_bounds.left) * 0.01;
  }

  // Records count y downward and paper upward, so y is taken from the bottom bound. With a unit of
  // 0.05, scales of 1 and a bottom of 800, the point (200, 300) becomes (10, 25).
  CDPoint Point(double x, double y) const {
    return CDPoint(x * m_sx * m_u, (double(m_bounds.bottom) - y * m_sy) * m_u);
  }

  // An unknown handle, −1 included, gives a pen with all values zero.
  Pen PenOf(int64_t handle) const {
    auto it = m_pens.find(handle);
    return it == m_pens.end() ? Pen{} : it->second;
  }

  int PenLineType(const Pen& pen) const {
    return m_ltypes.find_same_linetype(CString(), COLORREF(pen.color), PenWidthMM(pen.width));
  }

  // Takes ownership. A stroke reaching off the paper is destroyed here; one without an extent is
  // still added.
  void Append(std::unique_ptr<CStroke> s) {
    CDPoint lo, hi;
    if (s->GetMinMax(lo, hi) && (!OnPaper(lo) || !OnPaper(hi))) return;
    m_out.AddTail(s.release());
  }

  void FontRecord(const std::vector<std::string>& v) {
    int64_t h, cs, height;
    if (v.size() < 4 || !ToInt(v[0], h) || !ToInt(v[1], cs) || !ToInt(v[3], height)) return;
    Font f;
    f.charSet = int(cs & 0xFF);
    f.face = CString(v[2]);
    f.face.Replace("ＭＳ 明朝", "MS 明朝");
    f.face.Replace("ＭＳ Ｐ明朝", "MS P明朝");
    // A height of −20 at 0.05 mm a unit is 1 mm before rounding; the minus sign makes such heights
    // positive.
    f.height = f.width = Marume45(-double(height) * m_u, -1, 1, 0);
    m_fonts[h] = f;
  }

  void Text(const std::vector<std::string>& v) {
    int64_t left, top, right, bottom;
    if (v.size() < 5 || !ToInt(v[1], left) || !ToInt(v[2], top) || !ToInt(v[3], right) || !ToInt(v[4], bottom))
      return;
    Font f;
    if (auto it = m_fonts.find(m_font); it != m_fonts.end()) {
      f = it->second;
    } else {
      // No font chosen: the default font as high as the text's box.
      f.charSet = -1;
      f.height = f.width = std::fabs(double(bottom - top)) * m_u;
    }
    // The lower left corner of the text's box, placed with the unit alone; the world scales go
    // into the height and width below.
    const CDPoint at(double(left) * m_u, (double(m_bounds.bottom) - double(bottom)) * m_u);
    auto text = std::make_unique<CText>(CString(v[0]), at, f.height * m_sy, f.width * m_sx, 0.0, 0.0, 8);
    text->SetProperty(PROP_LTYPE, m_ltypes.find_samecolor_linetype(COLORREF(m_textColor), 0));
    text->SetCharSet(f.charSet);
    text->SetFontName(f.face);
    text->SetPosition(8);
    Append(std::move(text));
  }

  void PenRecord(const std::vector<std::string>& v) {
    int64_t h, width, color, style;
    if (v.size() < 4 || !ToInt(v[0], h) || !ToInt(v[1], width) || !ToInt(v[2], color) || !ToInt(v[3], style)) return;
    const Pen pen{width + 1, style, color};
    m_pens[h] = pen;
    // The search and the registration use the same colour and width, so a pen defined again finds
    // its line type and adds none.
    if (PenLineType(pen) == -1) m_ltypes.RegistLineType(SolidName(color), COLORREF(color), PenWidthMM(pen.width));
  }

  // Texts look for their line type by colour alone, so one of the colour is made here if the table
  // has none. It also becomes the table's current line type.
  void TextColor(const std::vector<std::string>& v) {
    int64_t color;
    if (v.empty() || !ToInt(v[0], color)) return;
    m_textColor = color;
    int index = m_ltypes.find_samecolor_linetype(COLORREF(color), 0);
    if (index == -1) index = m_ltypes.RegistLineType(SolidName(color), COLORREF(color), kPenWidthFactor);
    m_ltypes.SetCurrent(index);
  }

  void RectangleRecord(const std::vector<std::string>& v) {
    int64_t l, t, r, b;
    if (v.size() < 4 || !ToInt(v[0], l) || !ToInt(v[1], t) || !ToInt(v[2], r) || !ToInt(v[3], b)) return;
    auto line = std::make_unique<CLine>();
    // The first corner is repeated at the end to close the outline.
    for (auto [x, y] : {std::pair{l, t}, {r, t}, {r, b}, {l, b}, {l, t}}) line->AddPt(Point(double(x), double(y)));
    // Without a chosen brush neither the fill nor the pen's line type is set, and the stroke keeps
    // what CLine starts with.
    if (auto it = m_brushes.find(m_brush); it != m_brushes.end()) {
      line->SetFillColor(COLORREF(it->second.color));
      if (m_pen != -1) line->SetProperty(PROP_LTYPE, PenLineType(PenOf(m_pen)));
    }
    Append(std::move(line));
  }

  // Ends the line begun by the last move. Each move serves one line: a second #_LINETO in a row
  // finds nothing open and is ignored.
  void LineTo(const std::vector<std::string>& v) {
    int64_t x, y;
    if (!m_open || m_open->GetSize() < 1 || v.size() < 2 || !ToInt(v[0], x) || !ToInt(v[1], y)) return;
    std::unique_ptr<CLine> line = std::move(m_open);  // no line stays open
    line->AddPt(Point(double(x), double(y)));
    const Pen pen = PenOf(m_pen);
    line->SetProperty(PROP_LTYPE, PenLineType(pen));
    // Lengths are measured in record units, before scaling, so the limits below do not depend on
    // the picture's size on paper.
    const int64_t dx = x - m_move.first, dy = y - m_move.second;
    const bool shortGreen = pen.color == kGridGreen && dy == 0 && std::llabs(dx) < 10;
    if (!shortGreen && (std::llabs(dx) > 1 || std::llabs(dy) > 1)) Append(std::move(line));
  }

  CLTypeArray& m_ltypes;
  CMyObList& m_out;
  Rect m_bounds, m_frame;
  double m_u = 1.0, m_sx = 1.0, m_sy = 1.0;
  std::map<int64_t, Pen> m_pens;
  std::map<int64_t, Brush> m_brushes;
  std::map<int64_t, Font> m_fonts;
  int64_t m_pen = -1, m_brush = -1, m_font = -1;
  int64_t m_textColor = 0;
  std::unique_ptr<CLine> m_open;
  std::pair<int64_t, int64_t> m_move{0, 0};
};

// ---- joining

enum Axis { kNone, kHorizontal, kVertical };

// Looks at the first segment only and compares exactly. Slanted segments and those without length
// have no axis.
Axis AxisOf(const CLine& l) {
  const CDPoint& a = *l.GetPt(0);
  const CDPoint& b = *l.GetPt(1);
  if (a.x != b.x && a.y == b.y) return kHorizontal;
  if (a.x == b.x && a.y != b.y) return kVertical;
  return kNone;
}

// The line A of a pair: a polyline of two points or more with an axis.
CLine* AsA(CStroke* s, Axis& axis) {
  if (!s || s->GetStrokeType() != STROKE_LINE) return nullptr;
  auto* l = static_cast<CLine*>(s);
  if (l->GetSize() < 2) return nullptr;
  axis = AxisOf(*l);
  return axis == kNone ? nullptr : l;
}

CLine* AsTwoPointLine(CStroke* s) {
  if (!s || s->GetStrokeType() != STROKE_LINE) return nullptr;
  auto* l = static_cast<CLine*>(s);
  return l->GetSize() == 2 ? l : nullptr;
}

// One pair: the end of B that moves (0, 1) or -1.
int JoinPair(const CLine& a, Axis axisA, CLine& b, double tolerance) {
  if (AxisOf(b) != (axisA == kHorizontal ? kVertical : kHorizontal)) return -1;
  CDPoint cross;
  const int r = CrossLL(tolerance, *a.GetPt(0), *a.GetPt(1), *b.GetPt(0), *b.GetPt(1), &cross);
  if (r != 1 && r != 3) return -1;
  for (int end = 0; end < 2; ++end) {
    CDPoint& p = *b.GetPt(end);
    const double d = std::fabs(p.x - cross.x) + std::fabs(p.y - cross.y);
    if (d != 0.0 && tolerance > d) {
      p.x = cross.x;
      p.y = cross.y;
      return end;
    }
  }
  return -1;
}

// The ends of the two-point lines by grid cell.
class EndGrid {
 public:
  EndGrid(double cell, double originX, double originY) : m_cell(cell), m_ox(originX), m_oy(originY) {}

  int64_t Cell(double v, double origin) const { return int64_t(std::floor((v - origin) / m_cell)); }
  // The column fills the upper 32 bits and the row the lower, so a negative row cannot spill into
  // the column. Distinct cells keep distinct keys while both numbers fit 32 bits.
  uint64_t Key(int64_t ix, int64_t iy) const { return (uint64_t(ix) << 32) ^ uint64_t(uint32_t(iy)); }

  void Insert(const CDPoint& p, int index) { m_cells[Key(Cell(p.x, m_ox), Cell(p.y, m_oy))].push_back(index); }
  // Needs the coordinates the end was inserted with. Takes out one entry, so a line with both ends
  // in this cell keeps the other.
  void Remove(const CDPoint& p, int index) {
    auto it = m_cells.find(Key(Cell(p.x, m_ox), Cell(p.y, m_oy)));
    if (it == m_cells.end()) return;
    auto& v = it->second;
    if (auto f = std::find(v.begin(), v.end(), index); f != v.end()) v.erase(f);
  }

  // Every line with an end in the box.
  void Collect(double x0, double y0, double x1, double y1, std::vector<int>& out) const {
    const int64_t ix0 = Cell(x0, m_ox), ix1 = Cell(x1, m_ox), iy0 = Cell(y0, m_oy), iy1 = Cell(y1, m_oy);
    for (int64_t ix = ix0; ix <= ix1; ++ix)
      for (int64_t iy = iy0; iy <= iy1; ++iy)
        if (auto it = m_cells.find(Key(ix, iy)); it != m_cells.end())
          out.insert(out.end(), it->second.begin(), it->second.end());
  }

 private:
  double m_cell, m_ox, m_oy;
  std::unordered_map<uint64_t, std::vector<int>> m_cells;
};

}  // namespace

// A record is handled when the next tag or the end of the text shows that its values are complete.
// Lines before the first tag are ignored. Returns the joining tolerance in millimetres.
double BuildEmfRecordStrokes(std::string_view text, CLTypeArray& ltypes, CMyObList& out) {
  RecordBuilder builder(ltypes, out);
  std::string tag;
  std::vector<std::string> values;
  size_t pos = 0;
  // With <= a last line without a line break is read too. After a final break it adds one empty
  // value, which the handlers do not read.
  while (pos <= text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string line = Trim(text.substr(pos, end - pos));
    pos = end + 1;
    if (!line.empty() && line[0] == '#') {
      if (!tag.empty()) builder.Handle(tag, values);
      tag = std::move(line);
      values.clear();
    } else if (!tag.empty()) {
      // Empty lines are kept as values, so an empty text or face name does not shift the numbers
      // behind it.
      values.push_back(std::move(line));
    }
  }
  if (!tag.empty()) builder.Handle(tag, values);
  return builder.Tolerance();
}

// Compares every line with every other, in list order. The order matters, because an end moved for
// one A is seen in its new place by the next.
void JoinAxisLineEndsPairwise(CStrokeList& strokes, double tolerance) {
  const std::vector<CStroke*>& items = strokes.Items();
  for (size_t i = 0; i < items.size(); ++i) {
    Axis axis;
    CLine* a = AsA(items[i], axis);
    if (!a) continue;
    for (size_t j = 0; j < items.size(); ++j) {
      CLine* b = j == i ? nullptr : AsTwoPointLine(items[j]);
      if (b) JoinPair(*a, axis, *b, tolerance);
    }
  }
}

// Gives the pairwise result without comparing all pairs: for each A only the lines with an end
// near its first segment are tried.
void JoinAxisLineEnds(CStrokeList& strokes, double tolerance) {
  if (!(tolerance > 0.0)) return;  // no end lies nearer than nothing
  const std::vector<CStroke*>& items = strokes.Items();
  // The extent of the ends, for the cell size and the grid's origin.
  double lox = 0, loy = 0, hix = 0, hiy = 0;
  bool any = false;
  size_t ends = 0;
  for (CStroke* s : items) {
    if (!s || s->GetStrokeType() != STROKE_LINE) continue;
    // Takes the points of all lines, not just the two-point ones, since longer lines can be the A
    // of a pair.
    for (const CDPoint& p : static_cast<CLine*>(s)->Points()) {
      if (!any) lox = hix = p.x, loy = hiy = p.y, any = true;
      lox = std::min(lox, p.x), hix = std::max(hix, p.x), loy = std::min(loy, p.y), hiy = std::max(hiy, p.y);
      ++ends;
    }
  }
  if (!any) return;
  // About one end a cell, never smaller than the tolerance.
  const double span = std::max(hix - lox, hiy - loy);
  // A span of 100 mm with 399 ends gives 100 / √400 = 5 mm.
  const double cell = std::max(tolerance, span / std::sqrt(double(ends) + 1.0));
  // A grid the coordinates cannot be counted in (or a tolerance as large
  // as the picture): every pair is compared.
  if (!std::isfinite(span) || !std::isfinite(cell) || span / cell > 1e9 || (span + 4 * tolerance) / cell > 1e9) {
    JoinAxisLineEndsPairwise(strokes, tolerance);
    return;
  }
  EndGrid grid(cell, lox, loy);
  for (size_t j = 0; j < items.size(); ++j)
    if (CLine* b = AsTwoPointLine(items[j])) {
      grid.Insert(*b->GetPt(0), int(j));
      grid.Insert(*b->GetPt(1), int(j));
    }
  // An end that can move lies within 2 tolerances of A's first segment: the
  // meeting point within one beyond A's ends, the end within one of it.
  std::vector<int> candidates;
  for (size_t i = 0; i < items.size(); ++i) {
    Axis axis;
    CLine* a = AsA(items[i], axis);
    if (!a) continue;
    const CDPoint& p0 = *a->GetPt(0);
    const CDPoint& p1 = *a->GetPt(1);
    // The small additions allow for rounding. A box slightly too large costs only a few more
    // tests, as JoinPair decides; one too small would miss a join.
    const double slack = 2 * tolerance * (1 + 1e-9) + 1e-9 * (std::fabs(p0.x) + std::fabs(p0.y) + std::fabs(p1.x) +
                                                              std::fabs(p1.y) + span);
    candidates.clear();
    grid.Collect(std::min(p0.x, p1.x) - slack, std::min(p0.y, p1.y) - slack, std::max(p0.x, p1.x) + slack,
                 std::max(p0.y, p1.y) + slack, candidates);
    // Ascending order is the order of the pairwise version, and a line found by both ends must be
    // tried once only.
    std::sort(candidates.begin(), candidates.end());
    candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
    for (int j : candidates) {
      if (size_t(j) == i) continue;
      // The cast holds because only two-point lines were put into the grid.
      CLine* b = static_cast<CLine*>(items[size_t(j)]);
      // Copies, not references: JoinPair changes the points in place, and the old cell can be
      // found only from the old coordinates.
      const CDPoint before0 = *b->GetPt(0), before1 = *b->GetPt(1);
      const int moved = JoinPair(*a, axis, *b, tolerance);
      if (moved < 0) continue;
      grid.Remove(moved == 0 ? before0 : before1, j);
      // Without this a later A near the new place would not find the line.
      grid.Insert(*b->GetPt(moved), j);
    }
  }
}

// Returns the number of strokes added, 0 when the file yields none and −1 when it cannot be read.
// In the last two cases the store and the line types are untouched.
int ReadEmfRecordFile(const CString& path, const CDPoint& corner, CLTypeArray& ltypes, CObjManage& store) {
  std::string bytes;
  if (!ReadWholeFile(path, bytes)) return -1;
  std::string text;
  cp932::Decode(bytes, text);  // bytes that are not CP932 are kept as they are
  // The line types change only when strokes come of the file.
  std::unique_ptr<CLTypeArray> work(ltypes.Copy());
  CMyObList strokes;
  const double tolerance = BuildEmfRecordStrokes(text, *work, strokes);
  // Taken now, as the list is empty by the time of the return.
  const int count = strokes.GetCount();
  if (count == 0) return 0;
  JoinAxisLineEnds(strokes, tolerance);
  // One number above the highest in use, so the strokes form a group of their own.
  strokes.SetGroupID(store.GetMaxGroupID() + 1);
  strokes.Offset(corner, 1);
  // The strokes hold indexes into the copy, so the new line types are appended in the same order
  // to keep those indexes right.
  for (int i = ltypes.GetSize(); i < work->GetSize(); ++i) ltypes.Add(new CLineType2(*work->GetLtype(i)));
  ltypes.SetCurrent(work->GetCurrent());
  store.AddTailList(&strokes, 0);
  strokes.RemoveAll();
  // Counted once for the whole list, which makes the conversion a single undo step.
  store.CountOneUp();
  return count;
}
