// Turning, mirroring and scaling move the whole figure: every point of the
// stroke's locus, moved by the same map, lies on the locus of the moved
// stroke, and the other way round (so a mirrored arc runs the right way and
// an unevenly scaled circle is the matching ellipse, not only its points).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

#include "samples.h"

namespace {

struct Map {
  const char* name;
  std::function<void(CStroke&)> apply;         // in place
  std::function<CStroke*(const CStroke&)> copy;  // or as a new stroke
  std::function<CDPoint(const CDPoint&)> point;
};

std::vector<CDPoint> LocusPoints(const CStroke& s) {
  std::vector<std::vector<CDPoint>> l;
  s.GetLocus(l);
  std::vector<CDPoint> out;
  for (const auto& q : l) out.insert(out.end(), q.begin(), q.end());
  return out;
}

// Within the flattening of two loci.
constexpr double kTol = 4 * CStroke::LOCUS_TOLERANCE;

void ExpectMapped(const CStroke& before, const CStroke& after, const Map& m) {
  for (const CDPoint& p : LocusPoints(before)) {
    const CDPoint q = m.point(p);
    EXPECT_LT(after.GetDistance(q), kTol) << m.name << ": (" << q.x << ", " << q.y << ") not on the new figure";
  }
}

std::vector<Map> Maps() {
  const CDPoint c(3, -2);
  const double ang = 0.7;
  const CDPoint ma(-1, 4), mb(6, 9);
  auto rot = [=](const CDPoint& p) {
    const double x = p.x - c.x, y = p.y - c.y;
    return CDPoint(c.x + x * std::cos(ang) - y * std::sin(ang), c.y + x * std::sin(ang) + y * std::cos(ang));
  };
  auto mirror = [=](const CDPoint& p) {
    const double dx = mb.x - ma.x, dy = mb.y - ma.y, l2 = dx * dx + dy * dy;
    const double t = ((p.x - ma.x) * dx + (p.y - ma.y) * dy) / l2;
    const CDPoint f(ma.x + t * dx, ma.y + t * dy);
    return CDPoint(2 * f.x - p.x, 2 * f.y - p.y);
  };
  auto scale = [=](double fx, double fy) {
    return [=](const CDPoint& p) { return CDPoint(c.x + (p.x - c.x) * fx, c.y + (p.y - c.y) * fy); };
  };
  return {
      {"rotate", [=](CStroke& s) { s.Rot(c, ang); }, nullptr, rot},
      {"mirror", [=](CStroke& s) { s.Mirror(ma, mb); }, nullptr, mirror},
      {"scale 1.5", nullptr, [=](const CStroke& s) { return s.CopyMagnify(CDPoint(1.5, 1.5), c, 1); }, scale(1.5, 1.5)},
      {"scale 2 x 0.5", nullptr, [=](const CStroke& s) { return s.CopyMagnify(CDPoint(2, 0.5), c, 1); }, scale(2, 0.5)},
      {"scale -1 x 1", nullptr, [=](const CStroke& s) { return s.CopyMagnify(CDPoint(-1, 1), c, 1); }, scale(-1, 1)},
  };
}

// The kinds whose figure is pure geometry.  The interpolating curves follow
// uneven scaling only approximately (their chord-length parameters change),
// so they take the even maps only.
struct Kind {
  const char* name;
  std::function<CStroke*()> make;
  bool uneven;
};

std::vector<Kind> Kinds() {
  return {
      {"polyline", [] { return new CLine(std::vector<CDPoint>{{0, 0}, {10, 0}, {10, 5}}); }, true},
      {"arc", [] { return new CArc(CDPoint(1, 2), 5, CArc::ARC, 0.3, 2.5); }, true},
      {"circle", [] { return new CArc(CDPoint(1, 2), 5); }, true},
      {"elliptic arc", [] { return new CEllipse(CDPoint(1, 2), 0.5, 1, 0.25, 2.0, 6, 3); }, true},
      {"tilted ellipse", [] { return new CEllipse(CDPoint(1, 2), 0.9, 0, 0.0, 0.0, 6, 3); }, true},
      {"open curve", [] { return new CSpline(std::vector<CDPoint>{{0, 0}, {5, 5}, {10, 0}}); }, false},
      {"Bezier curve", [] { return new CBezeirCurve(std::vector<CDPoint>{{0, 0}, {0, 5}, {10, 5}, {10, 0}}); }, true},
      {"hatch outline", [] {
         CLine o(std::vector<CDPoint>{{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
         auto* h = new CHatch;
         h->Create(&o, "_RECT_CROSS", 30.0, 2.0, 0.0);
         return static_cast<CStroke*>(h);
       }, true},
  };
}

TEST(LocusTransforms, EveryPointOfTheFigureMovesWithTheMap) {
  for (const Kind& k : Kinds()) {
    for (const Map& m : Maps()) {
      const bool uneven = std::string(m.name) == "scale 2 x 0.5";
      if (uneven && !k.uneven) continue;
      SCOPED_TRACE(std::string(k.name) + ", " + m.name);
      std::unique_ptr<CStroke> before(k.make());
      std::unique_ptr<CStroke> after;
      if (m.apply) {
        after.reset(before->Clone());
        m.apply(*after);
      } else {
        after.reset(m.copy(*before));
      }
      ASSERT_NE(after, nullptr);
      ExpectMapped(*before, *after, m);
      // And back: nothing of the new figure lies off the mapped old one.
      std::vector<CDPoint> mapped;
      for (const CDPoint& p : LocusPoints(*before)) mapped.push_back(m.point(p));
      CLine image(mapped);
      for (const CDPoint& q : LocusPoints(*after))
        EXPECT_LT(image.GetDistance(q), kTol) << "(" << q.x << ", " << q.y << ") is new";
      if (before->GetStrokeType() == STROKE_ARC && uneven) {
        EXPECT_EQ(after->GetStrokeType(), STROKE_ELLIPSE);
      }
    }
  }
}

}  // namespace
