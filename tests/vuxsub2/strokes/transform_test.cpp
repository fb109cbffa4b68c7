// Transforms per kind: turning there and back and mirroring twice give the
// stroke back; uneven scaling of an arc gives the matching ellipse.
#include <gtest/gtest.h>

#include <cmath>

#include "samples.h"

namespace {
constexpr double kPi = 3.14159265358979323846;

// Shape signature: sampled locus points.
std::vector<CDPoint> Signature(const CStroke& s) {
  // Each polyline is thinned to about 16 samples plus its end: 100 points give step 6, so indices
  // 0 to 96 and then point 99. A polyline of under 32 points keeps every point, and its last one
  // appears twice, which is harmless because both strokes compared are sampled the same way.
  std::vector<std::vector<CDPoint>> l;
  s.GetLocus(l);
  std::vector<CDPoint> out;
  for (const auto& q : l) {
    size_t step = std::max<size_t>(1, q.size() / 16);
    for (size_t i = 0; i < q.size(); i += step) out.push_back(q[i]);
    if (!q.empty()) out.push_back(q.back());
  }
  return out;
}

void ExpectSameShape(const CStroke& a, const CStroke& b, const char* what) {
  // Samples are matched index by index, so a transform that hands back the same outline with its
  // points in another order or number fails as well. The count has to be asserted first, since the
  // loop indexes both lists by the size of the first.
  auto sa = Signature(a), sb = Signature(b);
  ASSERT_EQ(sa.size(), sb.size()) << what;
  for (size_t i = 0; i < sa.size(); ++i) {
    EXPECT_NEAR(sa[i].x, sb[i].x, 1e-6) << what << " point " << i;
    EXPECT_NEAR(sa[i].y, sb[i].y, 1e-6) << what << " point " << i;
  }
  CDPoint l1, h1, l2, h2;
  a.GetMinMax(l1, h1);
  b.GetMinMax(l2, h2);
  EXPECT_NEAR(l1.x, l2.x, 1e-6) << what;
  EXPECT_NEAR(h1.y, h2.y, 1e-6) << what;
}
}  // namespace

class Transforms : public ::testing::TestWithParam<samples::Sample> {};

TEST_P(Transforms, RotateThereAndBack) {
  // Two strokes come from the same factory: one stays untouched as the reference while the other
  // is transformed.
  std::unique_ptr<CStroke> s(GetParam().make()), t(GetParam().make());
  t->Rot(CDPoint(3, -2), 0.7);
  t->Rot(CDPoint(3, -2), -0.7);
  ExpectSameShape(*s, *t, "rotate");
}

TEST_P(Transforms, MirrorTwiceIsIdentity) {
  std::unique_ptr<CStroke> s(GetParam().make()), t(GetParam().make());
  // One mirroring reverses the sense of turning, so the second pass over the same axis has to
  // restore the direction of the points too, not just their places.
  t->Mirror(CDPoint(1, 1), CDPoint(4, 3));
  t->Mirror(CDPoint(1, 1), CDPoint(4, 3));
  ExpectSameShape(*s, *t, "mirror");
}

TEST_P(Transforms, MoveAndCopyMoveByMinusThePoint) {
  std::unique_ptr<CStroke> s(GetParam().make());
  // Copy shifts by minus its point and Move by plus: (2, -3) puts the copy 2 lower in x and 3
  // higher in y, and moving it by the same point brings it back onto the source.
  std::unique_ptr<CStroke> c(s->Copy(CDPoint(2, -3)));
  CDPoint l1, h1, l2, h2;
  s->GetMinMax(l1, h1);
  c->GetMinMax(l2, h2);
  EXPECT_NEAR(l2.x, l1.x - 2, 1e-6);
  EXPECT_NEAR(h2.y, h1.y + 3, 1e-6);
  c->Move(CDPoint(2, -3));
  ExpectSameShape(*s, *c, "move back");
}

TEST_P(Transforms, EvenScaleThereAndBack) {
  std::unique_ptr<CStroke> s(GetParam().make());
  // Factor 2 and then 0.5 about the same fixed point (1, 1) cancel out. The last argument 1 lets
  // text sizes scale along with the positions.
  std::unique_ptr<CStroke> big(s->CopyMagnify(CDPoint(2, 2), CDPoint(1, 1), 1));
  std::unique_ptr<CStroke> back(big->CopyMagnify(CDPoint(0.5, 0.5), CDPoint(1, 1), 1));
  ExpectSameShape(*s, *back, "scale");
}

// Runs the tests above once per sample. The sample's name becomes the test's suffix, so it must be
// unique and made of characters GoogleTest accepts.
INSTANTIATE_TEST_SUITE_P(Kinds, Transforms, ::testing::ValuesIn(samples::All()),
                         [](const ::testing::TestParamInfo<samples::Sample>& i) { return std::string(i.param.name); });

TEST(Transform, RotatedArcKeepsItsAngles) {
  // The arc runs from (5, 0) to (2, 3). A quarter turn about the origin maps (x, y) to (-y, x),
  // giving centre (0, 2), start (0, 5) and end (-3, 2).
  CArc a(CDPoint(2, 0), 3, CArc::ARC, 0, kPi / 2);
  a.Rot(CDPoint(0, 0), kPi / 2);
  EXPECT_NEAR(a.GetOri().x, 0, 1e-12);
  EXPECT_NEAR(a.GetOri().y, 2, 1e-12);
  EXPECT_NEAR(a.GetStartPoint().x, 0, 1e-12);
  EXPECT_NEAR(a.GetStartPoint().y, 5, 1e-12);
  EXPECT_NEAR(a.GetEndPoint().x, -3, 1e-12);
}

TEST(Transform, UnevenScaleOfCircleAndArcGivesEllipse) {
  CArc c(CDPoint(1, 1), 2);
  // Only x is stretched about the origin: centre (1, 1) goes to (3, 1), and radius 2 becomes 6
  // along x and stays 2 along y.
  std::unique_ptr<CStroke> e(c.CopyMagnify(CDPoint(3, 1), CDPoint(0, 0), 0));
  ASSERT_EQ(e->GetStrokeType(), STROKE_ELLIPSE);
  auto* el = static_cast<CEllipse*>(e.get());
  EXPECT_NEAR(el->GetOri().x, 3, 1e-12);
  EXPECT_NEAR(el->GetOri().y, 1, 1e-12);
  EXPECT_NEAR(el->GetLongRadius(), 6, 1e-12);
  EXPECT_NEAR(el->GetShortRadius(), 2, 1e-12);
  EXPECT_NEAR(el->GetTilt(), 0, 1e-12);
  EXPECT_FALSE(el->IsArc());

  // A quarter arc mirrored in x by the scaling keeps its points' images.
  CArc q(CDPoint(0, 0), 1, CArc::ARC, 0, kPi / 2);
  std::unique_ptr<CStroke> qe(q.CopyMagnify(CDPoint(-2, 1), CDPoint(0, 0), 0));
  auto* qel = static_cast<CEllipse*>(qe.get());
  ASSERT_TRUE(qel->IsArc());
  CDPoint s = qel->GetStartPoint(), e2 = qel->GetEndPoint();
  // Images of (1, 0) and (0, 1) are (-2, 0) and (0, 1); the arc runs between them.
  bool ends = (std::hypot(s.x, s.y - 1) < 1e-9 && std::hypot(e2.x + 2, e2.y) < 1e-9) ||
              (std::hypot(s.x + 2, s.y) < 1e-9 && std::hypot(e2.x, e2.y - 1) < 1e-9);
  EXPECT_TRUE(ends);
  // The ends alone would also fit the rest of the ellipse. The image of the arc's 45 degree point
  // must lie on the curve, and its reflection below the x axis must be well away from it.
  EXPECT_LT(qel->GetDistance(CDPoint(-2 * std::cos(kPi / 4), std::sin(kPi / 4))), 0.02);
  EXPECT_GT(qel->GetDistance(CDPoint(-2 * std::cos(kPi / 4), -std::sin(kPi / 4))), 0.5);
}

TEST(Transform, UnevenScaleOfTiltedEllipseMapsItsPoints) {
  CEllipse e(CDPoint(0, 0), 0.6, 1, 0.3, 2.5, 5, 2);
  std::unique_ptr<CStroke> s(e.CopyMagnify(CDPoint(2, 0.5), CDPoint(0, 0), 0));
  auto* es = static_cast<CEllipse*>(s.get());
  // Stretching a tilted ellipse changes its radii and its tilt together, so points of the source
  // are scaled by hand and looked for on the result instead.
  for (double t : {0.3, 1.0, 2.5}) {
    CDPoint p = e.ParamToPoint(t);
    EXPECT_LT(es->GetDistance(CDPoint(p.x * 2, p.y * 0.5)), 0.02) << t;
  }
  CDPoint a = es->GetStartPoint(), b = es->GetEndPoint();
  CDPoint a0 = e.GetStartPoint(), b0 = e.GetEndPoint();
  // Both factors are positive, so the direction is kept and start still maps to start, end to end.
  EXPECT_NEAR(a.x, a0.x * 2, 1e-9);
  EXPECT_NEAR(b.y, b0.y * 0.5, 1e-9);
}

TEST(Transform, TextSizeChangesOnlyWhenAsked) {
  CText t("AB", CDPoint(2, 2), 3, 4, 1, 0);
  // The position scales either way, (2, 2) to (4, 6). With 1 as the last argument height takes the
  // y factor (3 to 9), and width and spacing take the x factor (4 to 8, 1 to 2).
  std::unique_ptr<CStroke> kept(t.CopyMagnify(CDPoint(2, 3), CDPoint(0, 0), 0));
  std::unique_ptr<CStroke> grown(t.CopyMagnify(CDPoint(2, 3), CDPoint(0, 0), 1));
  auto* k = static_cast<CText*>(kept.get());
  auto* g = static_cast<CText*>(grown.get());
  EXPECT_EQ(k->GetOri(), CDPoint(4, 6));
  EXPECT_DOUBLE_EQ(k->GetHeight(), 3);
  EXPECT_DOUBLE_EQ(g->GetHeight(), 9);
  EXPECT_DOUBLE_EQ(g->GetWidth(), 8);
  EXPECT_DOUBLE_EQ(g->GetSpace(), 2);
}

TEST(Transform, PartShowsItsStrokesPlaced) {
  CStrokeList l;
  l.AddTail(new CLine(CDPoint(0, 0), CDPoint(1, 0)));
  CBlock b("p", &l);
  b.SetProperty(PROP_LAYER, 5);
  // The order matters: the line's end (1, 0) is first moved to (11, 0), then turned about (10, 0)
  // to (10, 1).
  b.Move(CDPoint(10, 0));
  b.Rot(CDPoint(10, 0), kPi / 2);
  std::unique_ptr<CStrokeList> shown(b.CreateShowStrokes());
  ASSERT_EQ(shown->GetCount(), 1);
  auto* line = static_cast<CLine*>(shown->GetHead());
  EXPECT_NEAR(line->GetPt(1)->x, 10, 1e-12);
  EXPECT_NEAR(line->GetPt(1)->y, 1, 1e-12);
  // The layer was set on the part alone; the strokes it shows take it over.
  EXPECT_EQ(line->GetProperty(PROP_LAYER), 5);
  EXPECT_EQ(b.GetSourceList()->GetCount(), 1);  // the part keeps its own strokes
  shown->DeleteAll();
  // A clone is independent.
  std::unique_ptr<CStroke> c(b.Clone());
  static_cast<CLine*>(static_cast<CBlock*>(c.get())->GetSourceList()->GetHead())->GetPt(1)->x = 7;
  // Still 1, neither the clone's 7 nor the placed 10: the clone has points of its own, and placing
  // the part leaves its source coordinates alone.
  EXPECT_EQ(static_cast<CLine*>(b.GetSourceList()->GetHead())->GetPt(1)->x, 1);
}
