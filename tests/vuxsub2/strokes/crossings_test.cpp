// Crossings of every pair of the kinds 1 to 4 (line, arc, ellipse, curve):
// each crossing lies on both strokes, and cutting either stroke there gives
// pieces whose ends meet at the crossing.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

#include "samples.h"

namespace {

// The function makes a new stroke on each call and the caller owns it, so no pair works on a
// stroke that an earlier one has used.
struct Shape {
  const char* name;
  std::function<CStroke*()> make;
};

// All cross the square around the origin in known places.
std::vector<Shape> Shapes() {
  // For example, the line at y = 1 meets the polyline at x = -3 and x = 4, and the circle of
  // radius 10 at x = ±√99, about ±9.95.
  return {
      {"line", [] { return new CLine(std::vector<CDPoint>{{-20, 1}, {20, 1}}); }},
      {"polyline", [] { return new CLine(std::vector<CDPoint>{{-3, -20}, {-3, 20}, {4, 20}, {4, -20}}); }},
      {"circle", [] { return new CArc(CDPoint(0, 0), 10); }},
      {"arc", [] { return new CArc(CDPoint(2, -1), 8, CArc::ARC, -1.0, 2.5); }},
      {"ellipse", [] { return new CEllipse(CDPoint(1, 0), 0.4, 0, 0.0, 0.0, 14, 6); }},
      {"elliptic arc", [] { return new CEllipse(CDPoint(0, 1), 0.0, 1, -0.5, 3.5, 9, 12); }},
      {"curve", [] { return new CSpline(std::vector<CDPoint>{{-15, -8}, {-5, 9}, {5, -9}, {15, 8}}); }},
  };
}

double OnStroke(const CStroke& s, const CDPoint& p) { return s.GetDistance(p); }

// Whether some piece has an end at p.
bool PieceEndsAt(const CStrokeList& pieces, const CDPoint& p, double tol) {
  for (const CStroke* s : pieces.Items()) {
    std::vector<std::vector<CDPoint>> l;
    s->GetLocus(l);
    for (const auto& q : l) {
      // An empty locus has no first or last point, and calling front() or back() on it would be
      // undefined.
      if (q.empty()) continue;
      if (std::hypot(q.front().x - p.x, q.front().y - p.y) < tol) return true;
      if (std::hypot(q.back().x - p.x, q.back().y - p.y) < tol) return true;
    }
  }
  return false;
}

// Only the first stroke of a pair is cut, so both orders are run: seven shapes give 42 pairs, and
// each shape is cut by all the others.
TEST(Crossings, EveryPairOfLinesArcsEllipsesAndCurves) {
  const auto shapes = Shapes();
  for (size_t i = 0; i < shapes.size(); ++i) {
    for (size_t j = 0; j < shapes.size(); ++j) {
      if (i == j) continue;
      SCOPED_TRACE(std::string(shapes[i].name) + " x " + shapes[j].name);
      std::unique_ptr<CStroke> a(shapes[i].make()), b(shapes[j].make());
      std::unique_ptr<CDPArray> ab(a->MakeCrossPointArray(b.get()));
      std::unique_ptr<CDPArray> ba(b->MakeCrossPointArray(a.get()));
      ASSERT_NE(ab, nullptr);
      ASSERT_NE(ba, nullptr);
      EXPECT_GT(ab->GetSize(), 0) << "the shapes are made to cross";
      EXPECT_EQ(ab->GetSize(), ba->GetSize()) << "the same crossings either way";
      // Lines and circles meet (and measure) exactly; ellipses and curves are
      // measured on their flattened loci.
      auto exact = [](const CStroke& s) { return s.GetStrokeType() == STROKE_LINE || s.GetStrokeType() == STROKE_ARC; };
      // One ellipse or curve in the pair is enough to need the wide tolerance, since every
      // crossing is measured against both strokes.
      const bool curve = !exact(*a) || !exact(*b);
      const double tol = curve ? 2 * CStroke::LOCUS_TOLERANCE : 1e-9;
      for (int k = 0; k < ab->GetSize(); ++k) {
        const CDPoint p = *ab->GetAt(k);
        EXPECT_LT(OnStroke(*a, p), tol + 1e-9) << "(" << p.x << ", " << p.y << ")";
        EXPECT_LT(OnStroke(*b, p), tol + 1e-9) << "(" << p.x << ", " << p.y << ")";
      }
      std::unique_ptr<CStrokeList> pieces(a->Cut(*ab));
      ASSERT_NE(pieces, nullptr) << "the crossings cut the stroke";
      // Two crossings of the line with the circle cut the line into three pieces but the circle
      // into two, so the number of cuts is the lower bound that holds for open and closed strokes.
      EXPECT_GE(pieces->GetCount(), ab->GetSize()) << "one piece more than cuts, or as many on a closed figure";
      double len = 0;
      for (const CStroke* s : pieces->Items()) len += s->GetLength();
      // Each piece's length may carry its own flattening error, so the allowance grows with the
      // number of pieces.
      EXPECT_NEAR(len, a->GetLength(), 3 * CStroke::LOCUS_TOLERANCE * pieces->GetCount()) << "nothing lost";
      for (int k = 0; k < ab->GetSize(); ++k) EXPECT_TRUE(PieceEndsAt(*pieces, *ab->GetAt(k), 2 * tol + 1e-6));
      const int ta = a->GetStrokeType();
      for (const CStroke* s : pieces->Items()) {
        if (ta == STROKE_ARC || ta == STROKE_ELLIPSE) {
          EXPECT_EQ(s->GetStrokeType(), ta) << "arcs stay arcs";
        }
      }
      // The unique_ptr frees only the list object; the pieces in it have to be deleted here.
      pieces->DeleteAll();
    }
  }
}

TEST(Crossings, ParallelAndApartGiveNone) {
  CLine a(CDPoint(0, 0), CDPoint(10, 0)), b(CDPoint(0, 1), CDPoint(10, 1));
  CArc c(CDPoint(50, 50), 3);
  std::unique_ptr<CDPArray> ab(a.MakeCrossPointArray(&b)), ac(a.MakeCrossPointArray(&c));
  // Strokes that do not meet give an empty array, not null, so the size can be asked for directly.
  EXPECT_EQ(ab->GetSize(), 0);
  EXPECT_EQ(ac->GetSize(), 0);
}

}  // namespace
