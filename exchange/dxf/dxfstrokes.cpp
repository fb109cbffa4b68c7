/*
 * Turns the strokes of a drawing into DXF entities, sorted into one list per entity kind.
 * AddStrokes starts a Converter, whose Add hands each stroke to AddOne; that picks a routine by
 * stroke type, and types without one are written as the lines they are drawn with. Blocks and
 * dimensions first fill a block definition through the same routines, append it to the drawing and
 * then add an entity that refers to it by name. The counters behind those names live in the
 * Converter, so one instance has to serve the whole drawing.
 */
#include "exchange/dxf/dxfstrokes.h"

#include <cmath>
#include <memory>
#include <numbers>
#include <string>

#include "interfaces/vuxsub2/base/geom_spline.h"
#include "interfaces/vuxsub2/strokes/arc.h"
#include "interfaces/vuxsub2/strokes/block.h"
#include "interfaces/vuxsub2/strokes/ellipse.h"
#include "interfaces/vuxsub2/strokes/hatch.h"
#include "interfaces/vuxsub2/strokes/image.h"
#include "interfaces/vuxsub2/strokes/line.h"
#include "interfaces/vuxsub2/strokes/pointmark.h"
#include "interfaces/vuxsub2/strokes/pullout.h"
#include "interfaces/vuxsub2/strokes/size.h"
#include "interfaces/vuxsub2/strokes/spline.h"
#include "interfaces/vuxsub2/strokes/strokelist.h"
#include "interfaces/vuxsub2/strokes/text.h"

namespace dxf {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
double Degrees(double radians) { return radians * 180.0 / std::numbers::pi; }
// Brings an angle into the range from 0 up to 2 pi. fmod keeps the sign, so a negative rest is
// lifted by one turn: -pi/2 becomes 3 pi/2.
double Wrap(double t) {
  t = std::fmod(t, kTwoPi);
  return t < 0 ? t + kTwoPi : t;
}

// A block name DXF accepts: the forbidden characters replaced.
CString BlockName(const CString& name, size_t number) {
  std::string n(name.view());
  for (char& c : n)
    if (std::string_view("<>/\\\":;?*|=`,").find(c) != std::string_view::npos || static_cast<unsigned char>(c) < 0x20)
      c = '_';
  // The number keeps apart names that become equal: "A/B" and "A:B" as blocks 1 and 2 give "A_B_1"
  // and "A_B_2". An empty name as block 3 gives "PART_3".
  return CString((n.empty() ? "PART" : n) + "_" + std::to_string(number));
}

class Converter {
 public:
  Converter(Drawing& d, const std::function<EntityProps(const CStroke&)>& propsOf) : m_d(d), m_props(propsOf) {}

  // Returns how many strokes of this list gave no entity. Null entries are passed over and not
  // counted.
  int Add(Entities& out, const CStrokeList& strokes, int depth) {
    int left = 0;
    for (const CStroke* s : strokes)
      if (s && !AddOne(out, *s, depth)) ++left;
    return left;
  }

 private:
  // A stroke whose class does not match its type code fails the cast, leaves the switch and is
  // written by its locus. A routine that returns false settles the matter instead: the stroke is
  // counted as left and its locus is not tried.
  bool AddOne(Entities& out, const CStroke& s, int depth) {
    switch (s.GetStrokeType()) {
      case STROKE_LINE:
        if (const auto* line = dynamic_cast<const CLine*>(&s)) return AddLine(out, *line, m_props(s));
        break;
      case STROKE_ARC:
        if (const auto* arc = dynamic_cast<const CArc*>(&s)) {
          // DXF has separate entities for the full circle and the arc, and takes arc angles in
          // degrees.
          if (arc->IsCircle())
            out.circles.push_back({m_props(s), arc->GetOri(), arc->GetRad()});
          else
            out.arcs.push_back(
                {m_props(s), arc->GetOri(), arc->GetRad(), Degrees(arc->GetStartAngle()), Degrees(arc->GetEndAngle())});
          return true;
        }
        break;
      case STROKE_ELLIPSE:
        if (const auto* e = dynamic_cast<const CEllipse*>(&s)) return AddEllipse(out, *e);
        break;
      case STROKE_SPLINE:
        if (const auto* sp = dynamic_cast<const CSpline*>(&s)) return AddSpline(out, *sp);
        break;
      case STROKE_TEXT:
        if (const auto* t = dynamic_cast<const CText*>(&s)) return AddText(out, *t, m_props(s));
        break;
      case STROKE_HATCH:
        if (const auto* h = dynamic_cast<const CHatch*>(&s)) return AddHatch(out, *h);
        break;
      case STROKE_BLOCK:
        if (const auto* b = dynamic_cast<const CBlock*>(&s)) return depth < kMaxDepth && AddBlock(out, *b, depth);
        break;
      case STROKE_SIZE:
        if (const auto* dim = dynamic_cast<const CSizeObj*>(&s)) return AddDimension(out, *dim);
        break;
      case STROKE_PULLOUT:
        if (const auto* leader = dynamic_cast<const CPulloutLine*>(&s)) return AddLeader(out, *leader);
        break;
      case STROKE_POINTMARK:
        if (const auto* mark = dynamic_cast<const CPointMark*>(&s)) {
          out.points.push_back({m_props(s), mark->GetPoint()});
          return true;
        }
        break;
      case STROKE_IMAGE:
        if (const auto* image = dynamic_cast<const CImageObject*>(&s)) {
          // An image without a positive source size gets no entity and counts as left.
          if (image->GetSourceWidth() <= 0 || image->GetSourceHeight() <= 0) return false;
          out.images.push_back({m_props(s), image->GetFilePath(), image->GetLeftBottom(), image->GetRightTop(),
                                image->GetSourceWidth(), image->GetSourceHeight()});
          return true;
        }
        break;
      default: break;
    }
    // Anything else: the lines it is drawn with.
    std::vector<std::vector<CDPoint>> locus;
    s.GetLocus(locus);
    return AddLocus(out, locus, m_props(s));
  }

  // Writes runs of two points as lines and longer ones as polylines; shorter runs are dropped.
  // Points are moved out of locus, so the caller must not use it afterwards. False when no run had
  // two points.
  static bool AddLocus(Entities& out, std::vector<std::vector<CDPoint>>& locus, const EntityProps& props) {
    bool any = false;
    for (auto& run : locus) {
      if (run.size() < 2) continue;
      any = true;
      // A, B, C, A becomes a closed polyline of three points. A, B, A is too short for that and
      // stays open, so a closed run keeps at least three points and does not turn into a line
      // below.
      const bool closed = run.size() > 3 && run.front() == run.back();
      if (closed) run.pop_back();
      if (run.size() == 2)
        out.lines.push_back({props, run[0], run[1]});
      else
        out.polylines.push_back({props, std::move(run), closed});
    }
    return any;
  }

  static bool AddLine(Entities& out, const CLine& line, const EntityProps& props) {
    const int n = line.GetSize();
    if (n < 2) return false;
    if (n == 2 && !line.IsClosed()) {
      out.lines.push_back({props, *line.GetPt(0), *line.GetPt(1)});
      return true;
    }
    // A closed line repeats its first point at the end; DXF closes by its flag.
    const bool closed = line.IsClosed() != FALSE;
    Polyline p{props, {}, closed};
    // A closed square holds five points, the fifth equal to the first, and four are written.
    for (int i = 0; i < (closed ? n - 1 : n); ++i) p.points.push_back(*line.GetPt(i));
    out.polylines.push_back(std::move(p));
    return true;
  }

  bool AddEllipse(Entities& out, const CEllipse& e) {
    const double rx = e.m_dRx, ry = e.m_dRy, a = e.GetAngleO();
    // Written with a negation so that NaN is refused along with zero and negative radii. Both
    // radii serve as divisors below.
    if (!(rx > 0) || !(ry > 0)) return false;
    Ellipse x;
    x.props = m_props(e);
    x.centre = e.GetOri();
    double t0 = e.GetAngleS(), t1 = t0 + e.GetSweep();
    // The ratio of minor to major axis may not exceed 1, so the longer radius has to supply the
    // major axis.
    if (rx >= ry) {
      x.majorAxis = CDPoint(rx * std::cos(a), rx * std::sin(a));
      x.ratio = ry / rx;
    } else {
      // The major axis is the second one: the parameter turns back a quarter.
      x.majorAxis = CDPoint(-ry * std::sin(a), ry * std::cos(a));
      // With rx 2, ry 4 and no rotation the major axis is (0, 4) and the ratio 0.5. The point (0,
      // 4), at parameter pi/2 before, is now at 0, hence the quarter turn taken off both ends.
      x.ratio = rx / ry;
      t0 -= std::numbers::pi / 2;
      t1 -= std::numbers::pi / 2;
    }
    if (e.IsArc()) {
      // The quarter turn can take a parameter below 0 and the sweep can take one past 2 pi. After
      // wrapping, the end may be smaller than the start, which means an arc running through
      // parameter 0.
      x.startParam = Wrap(t0);
      x.endParam = Wrap(t1);
    } else {
      x.startParam = 0.0;
      // Not passed through Wrap, which would turn 2 pi into 0 and leave an ellipse without extent.
      x.endParam = kTwoPi;
    }
    out.ellipses.push_back(x);
    return true;
  }

  bool AddSpline(Entities& out, const CSpline& s) {
    std::vector<CDPoint> pts;
    for (int i = 0; i < s.GetSize(); ++i) pts.push_back(*s.GetPt(i));
    const geom::BezierPath path(pts, s.GetSplineType());
    if (path.IsEmpty() || path.Degree() < 1) return false;
    // Bezier pieces joined end to end: a B-spline whose inner knots repeat
    // `degree` times.
    Spline sp;
    sp.props = m_props(s);
    sp.degree = path.Degree();
    sp.closed = path.IsClosed();
    const int p = path.Degree(), m = path.PieceCount();
    // Two cubic pieces give the knots 0 0 0 0 1 1 1 2 2 2 2. These 11 match the 7 control points
    // of two pieces sharing an end, as a B-spline needs points + degree + 1 knots.
    sp.knots.assign(size_t(p + 1), 0.0);
    for (int i = 1; i < m; ++i) sp.knots.insert(sp.knots.end(), size_t(p), double(i));
    sp.knots.insert(sp.knots.end(), size_t(p + 1), double(m));
    sp.controlPoints = path.ControlPoints();
    out.splines.push_back(std::move(sp));
    return true;
  }

  static bool AddText(Entities& out, const CText& text, const EntityProps& props) {
    // The height is a divisor below; the negated test refuses NaN too.
    if (!(text.GetHeight() > 0)) return false;
    if (text.IsMultilineText()) return AddLines(out, text, props);
    // The position code: horizontal 0 left, 2 right, 6 centre; vertical
    // 0 top, 8 bottom, 16 middle.
    const int h = text.GetPosition() & 6, v = text.GetPosition() & 24;
    // Position 22 is 6 + 16, centre and middle, and gives the alignment codes 1 and 2. Position 0,
    // left and top, gives 0 and 3. The width goes out as a factor of the height.
    out.texts.push_back({props, text.GetOri(), text.GetHeight(), Degrees(text.GetAngle()),
                         text.GetWidth() / text.GetHeight(),
                         h == 2   ? 2
                         : h == 6 ? 1
                                  : 0,
                         v == 8    ? 1
                         : v == 16 ? 2
                                   : 3,
                         text.GetString()});
    return true;
  }

  // A text of several lines: one TEXT a line, each at the left end of its
  // line's bottom, as the lines stand in the text's block.
  static bool AddLines(Entities& out, const CText& text, const EntityProps& props) {
    CDPoint k[4];  // the block's corners: left bottom, right bottom, right top, left top
    text.GetCorners(k);
    const int n = text.GetLineCount();
    const double h = text.GetHeight();
    const double blockH = std::hypot(k[3].x - k[0].x, k[3].y - k[0].y);
    if (!(blockH > 0)) return false;
    for (int i = 0; i < n; ++i) {
      const CString line = text.GetLineString(i);
      // An empty line makes no entity, but its index still counts, so the lines below it keep
      // their places.
      if (line.IsEmpty()) continue;
      // Line i's bottom lies h + i line pitches below the block's top.
      const double pitch = n > 1 ? (blockH / h - 1.0) / (n - 1) : 0.0;
      // The pitch is in text heights, f the share of the way down the block's left edge. For three
      // lines of height 2 in a block 8 high, the pitch is (4 - 1) / 2 = 1.5 and f is 0.25, 0.625
      // and 1, which puts the last line on the block's bottom.
      const double f = h * (1.0 + pitch * i) / blockH;
      // Moving along the edge between two corners, not straight down, also places the lines of a
      // rotated block.
      const CDPoint at(k[3].x + (k[0].x - k[3].x) * f, k[3].y + (k[0].y - k[3].y) * f);
      out.texts.push_back({props, at, h, Degrees(text.GetAngle()), text.GetWidth() / h, 0, 1, line});
    }
    return true;
  }

  bool AddHatch(Entities& out, const CHatch& h) {
    if (h.GetLoops().empty()) return false;
    const CString& pattern = h.GetPatternName();
    Hatch x{m_props(h), h.GetLoops()};
    x.solid = h.IsFilled();
    x.angleDeg = h.GetAngle();
    x.spacing = h.GetPitch1();
    x.crossed = pattern == "_RECT_CROSS";
    const bool simple = pattern == "_NORMAL_CROSS" || pattern == "_RECT_CROSS";
    // A hatch stays whole when it is solid or has one of the two simple patterns with a positive
    // spacing. "_NORMAL_CROSS" with spacing 5 is kept; with spacing 0 it is written as separate
    // lines.
    if (!x.solid && (!simple || !(x.spacing > 0))) {
      // Patterns DXF's user-defined hatch cannot say: the lines as drawn.
      std::vector<CHatch::Segment> segs;
      h.GenerateLines(segs);
      for (const auto& seg : segs) out.lines.push_back({m_props(h), seg.first, seg.second});
    } else {
      out.hatches.push_back(std::move(x));
    }
    // The outline is written as closed polylines beside the hatch. The loops are read from h
    // because x may have been moved away above.
    if (h.IsShowEdge())
      for (const auto& loop : h.GetLoops()) out.polylines.push_back({m_props(h), loop, true});
    return true;
  }

  bool AddBlock(Entities& out, const CBlock& b, int depth) {
    const CStrokeList* source = b.GetSourceList();
    if (!source) return false;
    // Defined before the blocks that insert it: its own inserts first.
    dxf::Block def{BlockName(b.GetName(), ++m_blocks), {}};
    // The name's number is drawn before this call, the definition appended after it. A block A
    // holding a block B gives the names A_1 and B_2, but B_2 comes first in the list.
    Add(def.entities, *source, depth + 1);
    // Copied because def is moved from on the next line and the insert still needs the name.
    const CString name = def.name;
    m_d.blocks.push_back(std::move(def));
    const CDPoint scale = b.GetBlockScale();
    out.inserts.push_back({m_props(b), name, b.GetInsertPoint(), scale.x, scale.y, Degrees(b.GetBlockAngle())});
    return true;
  }

  // What a dimension draws, as the anonymous block of its DIMENSION.
  bool AddDimension(Entities& out, const CSizeObj& s) {
    const EntityProps props = m_props(s);
    // BlockName replaces the asterisk, so a block's name cannot collide with one of these.
    dxf::Block def{CString::Formatted("*D%zu", ++m_dimensions), {}};
    std::vector<std::vector<CDPoint>> locus;
    s.GetLocus(locus);
    AddLocus(def.entities, locus, props);
    // A copy, so that filling in the automatic text leaves the stroke itself unchanged.
    CText text = *s.GetText();
    if (text.GetString().IsEmpty()) text.SetString(s.GetAutoText());
    if (!text.GetString().IsEmpty()) AddText(def.entities, text, props);
    Dimension dim;
    dim.props = props;
    dim.block = def.name;
    const CStroke& stroke = s;  // the read-only access to the defining points
    // With four points, 0 and 1 are the measured ones and 3 is the defining point. With two, the
    // defining point is point 0, and with one, all three are point 0.
    const int n = stroke.GetDefPointCount();
    const CDPoint* p0 = stroke.GetDefPoint(0);
    const CDPoint* p1 = stroke.GetDefPoint(n > 1 ? 1 : 0);
    // A null point falls back to the one set before it, the first to a default point.
    dim.measured0 = p0 ? *p0 : CDPoint();
    dim.measured1 = p1 ? *p1 : dim.measured0;
    const CDPoint* p2 = stroke.GetDefPoint(n > 2 ? n - 1 : 0);
    dim.defPoint = p2 ? *p2 : dim.measured1;
    dim.textPoint = text.GetOri();
    m_d.blocks.push_back(std::move(def));
    out.dimensions.push_back(std::move(dim));
    return true;
  }

  // A leader: its line, its text and its end mark.
  bool AddLeader(Entities& out, const CPulloutLine& s) {
    const EntityProps props = m_props(s);
    bool any = AddLine(out, *s.GetLine(), props);
    // The call stands left of the || so that the text is written even when the line has already
    // succeeded.
    any = AddText(out, *s.GetText(), props) || any;
    std::vector<std::vector<CDPoint>> mark;
    s.GetMarkPoint()->GetLocus(mark);
    return AddLocus(out, mark, props) || any;
  }

  // AddStrokes starts at depth 0 and AddBlock adds one per level, so blocks may nest 16 deep. A
  // block met at depth 16 is left out, which ends the recursion.
  static constexpr int kMaxDepth = 16;
  Drawing& m_d;
  // Held by reference, so the function must outlive the converter; the parameter of AddStrokes
  // does.
  const std::function<EntityProps(const CStroke&)>& m_props;
  size_t m_blocks = 0, m_dimensions = 0;
};

}  // namespace

int AddStrokes(Drawing& d, const CStrokeList& strokes, const std::function<EntityProps(const CStroke&)>& propsOf) {
  Converter c(d, propsOf);
  // The drawing serves twice: as the entity list for the top level and, through m_d, as the home
  // of the block definitions.
  return c.Add(d, strokes, 0);
}

}  // namespace dxf
