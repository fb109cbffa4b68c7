/*
 * Converts single strokes to SXF figure features and back, with one fixed parameter layout per
 * figure kind. WriteFigure chooses the kind by stroke type, collects the parameters as strings and
 * hands the finished list to the callback. ReadFigure chooses by feature name and fetches values
 * by position through In, which replaces a missing or unusable value by a default. The indexes
 * used in reading are therefore the order of the pushes in writing, and the two have to change
 * together. Layer, line-type and font codes become the drawing's own through the callbacks of
 * FigureContext.
 */
#include "exchange/sxf/sxfstrokes.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <memory>
#include <numbers>

#include "interfaces/vuxsub2/strokes/arc.h"
#include "interfaces/vuxsub2/strokes/ellipse.h"
#include "interfaces/vuxsub2/strokes/line.h"
#include "interfaces/vuxsub2/strokes/pointmark.h"
#include "interfaces/vuxsub2/strokes/pullout.h"
#include "interfaces/vuxsub2/strokes/size.h"
#include "interfaces/vuxsub2/strokes/spline.h"
#include "interfaces/vuxsub2/strokes/text.h"

namespace sxf {

namespace {

using Args = std::vector<std::string>;

double Deg(double rad) { return rad * 180.0 / std::numbers::pi; }
// An angle as a stroke holds it: a file's angle beyond ten turns (1e300
// degrees, say) is taken for its place on the circle, so that no stroke
// holds an angle the drawing's own file cannot carry.
double Rad(double deg) {
  // NaN and the infinities become 0 first, since fmod of an infinity is NaN. Up to 3600 an angle
  // passes unreduced; 3645 becomes 45.
  if (!std::isfinite(deg)) deg = 0;
  if (std::fabs(deg) > 3600) deg = std::fmod(deg, 360.0);
  return deg * std::numbers::pi / 180.0;
}

// These four fill parameters 0 to 3, so whatever follows them starts at 4. Props reads them back
// from the same places.
void PutLineCodes(Args& a, const FigureCodes& c) {
  a.push_back(Int(c.layer));
  a.push_back(Int(c.colour));
  a.push_back(Int(c.lineType));
  a.push_back(Int(c.width));
}

void PutReals(Args& a, std::initializer_list<double> values) {
  for (double v : values) a.push_back(Real(v));
}

// However many points there are, this adds three parameters, so what comes after the points keeps
// a fixed index.
void PutPoints(Args& a, const std::vector<CDPoint>& pts) {
  std::vector<double> xs, ys;
  for (const CDPoint& p : pts) {
    xs.push_back(p.x);
    ys.push_back(p.y);
  }
  a.push_back(Int(static_cast<long long>(pts.size())));
  a.push_back(RealList(xs));
  a.push_back(RealList(ys));
}

// The text part: font, string, position, height, width of the string,
// spacing, angle, slant, base point, direction (1 across).
void PutText(Args& a, const CText& t, int font) {
  // Adds eleven parameters, which GetText finds relative to the font: the string at +1, its whole
  // width at +5, the angle at +7, the base point at +9. Slant (+8) and direction (+10) are
  // constants here and are not read back.
  a.push_back(Int(font));
  a.push_back(t.GetString().str());
  PutReals(a, {t.GetOri().x, t.GetOri().y, t.GetHeight(), t.GetTextWidth(), t.GetSpace(), Deg(t.GetAngle()), 0.0});
  a.push_back(Int(BasePointOfPosition(t.GetPosition())));
  a.push_back(Int(1));
}

// Parameter access of a feature whose parameters the form has checked.
struct In {
  const Feature& f;
  long long I(size_t i) const {
    long long v = 0;
    return i < f.args.size() && ParseInt(f.args[i], v) ? v : 0;
  }
  int Code(size_t i) const {
    const long long v = I(i);
    return v < 0 || v > 100000 ? 0 : int(v);
  }
  double R(size_t i) const {
    double v = 0;
    return i < f.args.size() && ParseReal(f.args[i], v) ? v : 0.0;
  }
  // A coordinate: finite and within what a stroke may hold.
  double C(size_t i) const {
    const double v = R(i);
    return CStroke::ValidCoord(v) ? v : 0.0;
  }
  CString T(size_t i) const { return i < f.args.size() ? CString(f.args[i].c_str()) : CString(); }
  std::vector<double> L(size_t i) const {
    std::vector<double> v;
    if (i < f.args.size()) ParseRealList(f.args[i], v);
    // A bad coordinate becomes 0 and is not removed: dropping it would shift the rest of its list
    // and pair later xs with the wrong ys.
    for (double& d : v)
      if (!CStroke::ValidCoord(d)) d = 0.0;
    return v;
  }
  // number, xs, ys starting at i.
  std::vector<CDPoint> Points(size_t i) const {
    // The number stored at i is not consulted; the shorter list decides. Four xs and three ys give
    // three points.
    const std::vector<double> xs = L(i + 1), ys = L(i + 2);
    std::vector<CDPoint> pts;
    for (size_t k = 0; k < xs.size() && k < ys.size(); ++k) pts.emplace_back(xs[k], ys[k]);
    return pts;
  }
};

// With colourAt 1 the colour is parameter 1, the line type 2 and the width 3; the layer is
// parameter 0. Without a layer callback the stroke goes to layer 0, and without a line-type
// callback its line type is left alone.
void Props(CStroke& s, const In& in, const FigureContext& ctx, int colourAt, bool hasLineType = true) {
  const int layer = ctx.layer ? ctx.layer(in.Code(0)) : 0;
  const int colour = in.Code(size_t(colourAt));
  const int type = hasLineType ? in.Code(size_t(colourAt) + 1) : 1;
  const int width = hasLineType ? in.Code(size_t(colourAt) + 2) : 1;
  s.SetProperty(PROP_LAYER, layer);
  if (ctx.lineType) s.SetProperty(PROP_LTYPE, ctx.lineType(colour, type, width));
}

// Reads the text part at i into t.
void GetText(CText& t, const In& in, size_t i, const FigureContext& ctx) {
  if (ctx.font) t.SetFontName(ctx.font(in.Code(i)));
  t.SetOri(CDPoint(in.C(i + 2), in.C(i + 3)));
  double h = in.R(i + 4);
  if (!(h > 0) || !CStroke::ValidCoord(h)) h = 3.5;
  t.SetHeight(h);
  t.SetWidth(h);
  double spc = in.R(i + 6);
  if (!(spc >= 0) || !CStroke::ValidCoord(spc)) spc = 0;
  t.SetSpace(spc);
  // The string last: each setter measures the string again.
  t.SetString(in.T(i + 1));
  // The file gives the width of the whole string: the characters' width is
  // what makes the string that wide.
  // (A string as wide as it is at its height, the most common, is not
  // measured again.)
  const double want = in.R(i + 5);
  const double got = t.GetTextWidth();
  if (want > 0 && got > 0 && want != got && CStroke::ValidCoord(want)) {
    // Scales the characters by the ratio of wanted to measured width. With h 5, a measured 20 and
    // a wanted 30 they become 5 * 30 / 20 = 7.5 wide.
    const double w = h * want / got;
    if (std::isfinite(w) && w > 0) t.SetWidth(w);
  }
  t.SetAngle(Rad(in.R(i + 7)));
  t.SetPosition(PositionOfBasePoint(int(in.I(i + 9))));
}

// Texts carry only layer and colour, so the text part starts at 2 and the line-type callback gets
// 1 for both line type and width.
CStroke* ReadText(const In& in, const FigureContext& ctx) {
  auto t = std::make_unique<CText>();
  // layer, colour, then the text part
  GetText(*t, in, 2, ctx);
  const int layer = ctx.layer ? ctx.layer(in.Code(0)) : 0;
  t->SetProperty(PROP_LAYER, layer);
  if (ctx.lineType) t->SetProperty(PROP_LTYPE, ctx.lineType(in.Code(1), 1, 1));
  return t.release();
}

}  // namespace

// Bits 2 and 4 of the position hold the column, bits 8 and 16 the row. 22 is 16 + 6: row 1, column
// 1, base point 1 * 3 + 1 + 1 = 5. Row bits of 0 or 24 both count as row 2.
int BasePointOfPosition(int position) {
  const int h = position & 6, v = position & 24;
  const int col = h == 6 ? 1 : h == 2 ? 2 : 0;
  const int row = v == 8 ? 0 : v == 16 ? 1 : 2;
  return row * 3 + col + 1;
}

// Reverses BasePointOfPosition: 5 gives row 1, column 1 and so 6 + 16 = 22. Positions that share a
// base point come back as one: 24 turns into 7, and 7 into 0.
int PositionOfBasePoint(int basePoint) {
  if (basePoint < 1 || basePoint > 9) basePoint = 1;
  const int row = (basePoint - 1) / 3, col = (basePoint - 1) % 3;
  return (col == 1 ? 6 : col == 2 ? 2 : 0) + (row == 0 ? 8 : row == 1 ? 16 : 0);
}

// Each refusal returns before add is called, so a false result has written nothing. The parameter
// list is moved into add and must not be used after it.
bool WriteFigure(const CStroke& s, const FigureCodes& c,
                 const std::function<void(const char*, std::vector<std::string>)>& add) {
  Args a;
  switch (s.GetStrokeType()) {
    case STROKE_LINE: {
      const auto* line = dynamic_cast<const CLine*>(&s);
      if (!line || line->GetSize() < 2) return false;
      PutLineCodes(a, c);
      if (line->GetSize() == 2) {
        for (int i = 0; i < 2; ++i) {
          a.push_back(Real(line->GetPt(i)->x));
          a.push_back(Real(line->GetPt(i)->y));
        }
        add("line_feature", std::move(a));
      } else {
        PutPoints(a, std::vector<CDPoint>(line->Points().begin(), line->Points().end()));
        add("polyline_feature", std::move(a));
      }
      return true;
    }
    case STROKE_ARC: {
      const auto* arc = dynamic_cast<const CArc*>(&s);
      if (!arc) return false;
      PutLineCodes(a, c);
      PutReals(a, {arc->GetOri().x, arc->GetOri().y, arc->GetRad()});
      if (arc->IsCircle()) {
        add("circle_feature", std::move(a));
      } else {
        a.push_back(Int(1));  // counter-clockwise
        PutReals(a, {Deg(arc->GetStartAngle()), Deg(arc->GetEndAngle())});
        add("arc_feature", std::move(a));
      }
      return true;
    }
    case STROKE_ELLIPSE: {
      const auto* e = dynamic_cast<const CEllipse*>(&s);
      if (!e) return false;
      PutLineCodes(a, c);
      PutReals(a, {e->GetOri().x, e->GetOri().y, e->m_dRx, e->m_dRy});
      // An arc puts its direction before the rotation, so the rotation is parameter 8 for a whole
      // ellipse but 9 for an arc, whose angles follow at 10 and 11.
      if (!e->IsArc()) {
        PutReals(a, {Deg(e->GetAngleO())});
        add("ellipse_feature", std::move(a));
      } else {
        a.push_back(Int(1));
        PutReals(a, {Deg(e->GetAngleO()), Deg(e->GetAngleS()), Deg(e->GetAngleE())});
        add("ellipse_arc_feature", std::move(a));
      }
      return true;
    }
    case STROKE_SPLINE: {
      const auto* sp = dynamic_cast<const CSpline*>(&s);
      if (!sp || sp->GetSize() < 2) return false;
      PutLineCodes(a, c);
      const int type = sp->GetSplineType();
      // This flag comes before the points, which is why ReadFigure looks for them at 5 here but at
      // 4 for a polyline.
      a.push_back(Int(type == 1 || type == 3 ? 0 : 1));  // 1 open, 0 closed
      PutPoints(a, std::vector<CDPoint>(sp->Points().begin(), sp->Points().end()));
      add("spline_feature", std::move(a));
      return true;
    }
    case STROKE_TEXT: {
      const auto* t = dynamic_cast<const CText*>(&s);
      if (!t) return false;
      a.push_back(Int(c.layer));
      a.push_back(Int(c.colour));
      PutText(a, *t, c.font);
      add("text_string_feature", std::move(a));
      return true;
    }
    case STROKE_POINTMARK: {
      const auto* m = dynamic_cast<const CPointMark*>(&s);
      if (!m) return false;
      a.push_back(Int(c.layer));
      a.push_back(Int(c.colour));
      PutReals(a, {m->GetPoint().x, m->GetPoint().y});
      a.push_back(Int(m->GetMarkType() + 1));
      PutReals(a, {0.0, m->GetMarkSize10() / 10.0});
      add("point_marker_feature", std::move(a));
      return true;
    }
    case STROKE_PULLOUT: {
      const auto* p = dynamic_cast<const CPulloutLine*>(&s);
      if (!p || p->GetLine()->GetSize() < 2) return false;
      PutLineCodes(a, c);
      PutPoints(a, std::vector<CDPoint>(p->GetLine()->Points().begin(), p->GetLine()->Points().end()));
      const auto* balloon = dynamic_cast<const CPulloutBalloon*>(p);
      if (balloon) {
        // centre and radius of the balloon, its text is the main text
        std::vector<CDPoint> outline;
        balloon->GetBalloonOutline(outline);
        // The bounds start inside out, so the first outline point replaces both corners. The
        // centre written is the middle of the finished box.
        CDPoint lo(1e300, 1e300), hi(-1e300, -1e300);
        for (const CDPoint& q : outline) {
          lo = CDPoint(std::min(lo.x, q.x), std::min(lo.y, q.y));
          hi = CDPoint(std::max(hi.x, q.x), std::max(hi.y, q.y));
        }
        const bool has = !outline.empty();
        a.push_back(Real(has ? (lo.x + hi.x) / 2 : p->GetText()->GetOri().x));
        a.push_back(Real(has ? (lo.y + hi.y) / 2 : p->GetText()->GetOri().y));
        a.push_back(Real(balloon->GetBalloonRadius()));
      }
      // The three balloon values push the arrow code from 7 to 10, and the text part, two places
      // on, from 9 to 12. A mark type of -6 is written as 1.
      a.push_back(Int(p->GetMarkPoint()->GetMarkType() + 7));  // arrow code, 1…13
      a.push_back(Real(1.0));
      PutText(a, *p->GetText(), c.font);
      add(balloon ? "balloon_feature" : "label_feature", std::move(a));
      return true;
    }
    case STROKE_SIZE: {
      const auto* d = dynamic_cast<const CSizeObj*>(&s);
      if (!d || d->GetSizeType() != 0 || d->Points().size() < 3) return false;
      const CDPoint p0 = d->Points()[0], p1 = d->Points()[1], lp = d->Points()[2];
      // The dimension line runs through lp along the measured direction.
      double ux = 1, uy = 0;
      if (d->GetDirectType() == CSizeObj::DIRECT_VERTICAL) {
        ux = 0;
        uy = 1;
      } else if (d->GetDirectType() == CSizeObj::DIRECT_ALIGNED) {
        // Coinciding points have no direction: the length is 0, and the line stays horizontal
        // instead of dividing by zero.
        const double len = std::hypot(p1.x - p0.x, p1.y - p0.y);
        if (len > 0) {
          ux = (p1.x - p0.x) / len;
          uy = (p1.y - p0.y) / len;
        }
      }
      // Drops p at a right angle onto the dimension line; t is the distance from lp along the unit
      // vector (ux, uy). With lp (0, 10), a horizontal line and p (5, 2), t is 5 and the foot is
      // (5, 10).
      auto foot = [&](const CDPoint& p) {
        const double t = (p.x - lp.x) * ux + (p.y - lp.y) * uy;
        return CDPoint(lp.x + t * ux, lp.y + t * uy);
      };
      const CDPoint f0 = foot(p0), f1 = foot(p1);
      PutLineCodes(a, c);
      PutReals(a, {f0.x, f0.y, f1.x, f1.y});
      // Each extension line takes seven parameters, a flag and three points, so the flags stand at
      // 8 and 15. The points are written even when the flag is 0, or everything after them would
      // move.
      for (const auto& [p, f, sub] : {std::tuple{p0, f0, d->GetSubLineS()}, std::tuple{p1, f1, d->GetSubLineE()}}) {
        a.push_back(Int(sub ? 1 : 0));
        PutReals(a, {p.x, p.y, f.x, f.y, f.x, f.y});
      }
      // Five parameters for each mark, from 22 on, put the mark codes at 23 and 28, the text flag
      // at 32 and the text part at 33.
      for (const auto& [m, f] : {std::pair{d->GetStartMark(), f0}, std::pair{d->GetEndMark(), f1}}) {
        a.push_back(Int(1));
        a.push_back(Int(m->GetMarkType() + 7));
        PutReals(a, {f.x, f.y, 1.0});
      }
      a.push_back(Int(1));  // the text follows
      PutText(a, *d->GetText(), c.font);
      add("linear_dim_feature", std::move(a));
      return true;
    }
    default:
      return false;
  }
}

CStroke* ReadFigure(const Feature& f, const FigureContext& ctx) {
  const In in{f};
  const std::string_view name = f.name;  // compared by length first
  // Kinds that carry all four line codes end up in s and get their properties at the bottom. Texts
  // and point markers carry two codes and return from their own branches.
  std::unique_ptr<CStroke> s;
  if (name == "line_feature") {
    s = std::make_unique<CLine>(CDPoint(in.C(4), in.C(5)), CDPoint(in.C(6), in.C(7)));
  } else if (name == "polyline_feature") {
    const std::vector<CDPoint> pts = in.Points(4);
    if (pts.size() < 2) return nullptr;
    s = std::make_unique<CLine>(pts);
  } else if (name == "circle_feature") {
    if (!(std::fabs(in.C(6)) > 0)) return nullptr;
    s = std::make_unique<CArc>(CDPoint(in.C(4), in.C(5)), std::fabs(in.C(6)));
  } else if (name == "arc_feature") {
    double a0 = Rad(in.R(8)), a1 = Rad(in.R(9));
    if (!(std::fabs(in.C(6)) > 0)) return nullptr;
    if (in.I(7) == 0) std::swap(a0, a1);  // clockwise: the same arc from its other end
    s = std::make_unique<CArc>(CDPoint(in.C(4), in.C(5)), std::fabs(in.C(6)), CArc::ARC, a0, a1);
  } else if ((name == "ellipse_feature" || name == "ellipse_arc_feature") &&
             !(std::fabs(in.C(6)) > 0 && std::fabs(in.C(7)) > 0)) {
    return nullptr;
  } else if (name == "ellipse_feature") {
    s = std::make_unique<CEllipse>(CDPoint(in.C(4), in.C(5)), Rad(in.R(8)), 0, 0.0, 2 * std::numbers::pi,
                                   std::fabs(in.C(6)), std::fabs(in.C(7)));
  } else if (name == "ellipse_arc_feature") {
    double a0 = Rad(in.R(10)), a1 = Rad(in.R(11));
    if (in.I(8) == 0) std::swap(a0, a1);
    s = std::make_unique<CEllipse>(CDPoint(in.C(4), in.C(5)), Rad(in.R(9)), 1, a0, a1, std::fabs(in.C(6)),
                                   std::fabs(in.C(7)));
  } else if (name == "spline_feature") {
    const std::vector<CDPoint> pts = in.Points(5);
    if (pts.size() < 2) return nullptr;
    std::unique_ptr<CSpline> sp;
    if (in.I(4) == 0)
      sp = std::make_unique<CClosedSpline>();
    else
      sp = std::make_unique<CSpline>();
    for (const CDPoint& p : pts) sp->AddPt(p);
    s = std::move(sp);
  } else if (name == "text_string_feature") {
    return ReadText(in, ctx);
  } else if (name == "point_marker_feature") {
    auto m = std::make_unique<CPointMark>(CDPoint(in.C(2), in.C(3)), 2, 10);
    // Clamped while still 64 bits wide, so that a huge code cannot wrap in the cast to int. Code
    // 20 counts as 8, and the types run from 0 to 7.
    m->SetMarkType(int(std::clamp<long long>(in.I(4), 1, 8)) - 1);
    const double scale = in.R(6);
    if (scale > 0 && scale < 100) m->SetMarkSize10(int(std::lround(scale * 10)));
    m->SetProperty(PROP_LAYER, ctx.layer ? ctx.layer(in.Code(0)) : 0);
    if (ctx.lineType) m->SetProperty(PROP_LTYPE, ctx.lineType(in.Code(1), 1, 1));
    return m.release();
  } else if (name == "label_feature" || name == "balloon_feature") {
    const std::vector<CDPoint> pts = in.Points(4);
    if (pts.size() < 2) return nullptr;
    CLine line(pts);
    const bool balloon = name == "balloon_feature";
    const size_t arrowAt = balloon ? 10 : 7;
    CText text;
    GetText(text, in, arrowAt + 2, ctx);
    std::unique_ptr<CPulloutLine> p;
    if (balloon)
      p = std::make_unique<CPulloutBalloon>(&line, CPulloutBalloon::BALLOON_CIRCLE, text.GetString(), CString());
    else
      p = std::make_unique<CPulloutLine>(&line, &text);
    p->GetMarkPoint()->SetMarkType(int(std::clamp<long long>(in.I(arrowAt), 0, 14)) - 7);
    s = std::move(p);
  } else if (name == "linear_dim_feature") {
    const CDPoint p0(in.C(9), in.C(10)), p1(in.C(16), in.C(17)), lp(in.C(4), in.C(5));
    const double dx = in.C(6) - in.C(4), dy = in.C(7) - in.C(5);
    int direct = CSizeObj::DIRECT_ALIGNED;
    // A cross product near 0 means the dimension line is parallel to the measured points. With
    // points (0, 0) and (30, 20) and feet (0, 40) and (30, 40) it is 30 * 20 - 0 = 600, so not
    // parallel, and a dy of 0 makes the dimension horizontal. With p1 at (30, 0) it would be 0 and
    // the dimension aligned, which runs the same way.
    const bool alongMeasured = std::fabs(dx * (p1.y - p0.y) - dy * (p1.x - p0.x)) <= 1e-9 * (1 + std::hypot(dx, dy));
    if (!alongMeasured && std::fabs(dy) <= 1e-9 * (1 + std::fabs(dx)))
      direct = CSizeObj::DIRECT_HORIZONTAL;
    else if (!alongMeasured && std::fabs(dx) <= 1e-9 * (1 + std::fabs(dy)))
      direct = CSizeObj::DIRECT_VERTICAL;
    auto d = std::make_unique<CSizeObj>(p0, p1, lp, direct);
    d->SetSubLineS(int(in.I(8)));
    d->SetSubLineE(int(in.I(15)));
    d->GetStartMark()->SetMarkType(int(std::clamp<long long>(in.I(23), 0, 14)) - 7);
    d->GetEndMark()->SetMarkType(int(std::clamp<long long>(in.I(28), 0, 14)) - 7);
    CText text;
    GetText(text, in, 33, ctx);
    // A text equal to the one the dimension makes itself stays automatic; another text is stored
    // with the automatic flag off.
    if (text.GetString() != d->GetAutoText()) {
      d->SetIsAuto(0);
      *d->GetText() = text;
    }
    s = std::move(d);
  } else {
    return nullptr;
  }
  Props(*s, in, ctx, 1);
  return s.release();
}

}  // namespace sxf
