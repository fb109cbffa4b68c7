// Drawing helpers: rubber bands in exclusive-or vanish when drawn twice;
// figures land where the transform puts them.
#include <gtest/gtest.h>

#include "interfaces/vuxsub2/base/drawhelpers.h"
#include "interfaces/vuxsub2/base/viewinfo.h"
#include "interfaces/win/dc.h"

namespace {

class DrawHelpers : public ::testing::Test {
 protected:
  void SetUp() override {
    dc.CreateImage(120, 100, RGB(255, 255, 255));
    view.SetClientSize(120, 100);
    view.SetZoomFactor(2.0);
    view.SetCenter(CDPoint(0, 0));
    pen.CreatePen(PS_SOLID, 1, RGB(0, 0, 255));
    dc.SelectObject(&pen);
  }
  bool Blank() {
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 120; ++x)
        if (dc.GetPixel(x, y) != RGB(255, 255, 255)) return false;
    return true;
  }
  CDC dc;
  CViewInfo view;
  CPen pen;
};

TEST_F(DrawHelpers, ExclusiveOrFiguresVanishWhenDrawnTwice) {
  XORmode(&dc);
  for (int pass = 0; pass < 2; ++pass) {
    MyLine(&dc, &view, CDPoint(-20, -15), CDPoint(25, 18));
    MyRect(&dc, &view, CDPoint(-10, -10), CDPoint(12, 8));
    MyArc(&dc, &view, CDPoint(3, 4), 9.0, 0.3, 2.5);
    Symbol(&dc, &view, CDPoint(-5, 5), 2);
    if (pass == 0) {
      EXPECT_FALSE(Blank());
    }
  }
  EXPECT_TRUE(Blank());
  PSETmode(&dc);
  EXPECT_EQ(dc.GetROP2(), R2_COPYPEN);
}

TEST_F(DrawHelpers, FiguresFollowTheTransform) {
  // Paper (0, 0) is the client centre (60, 50); 2 pixels per mm, y upward.
  MyLine(&dc, &view, CDPoint(0, 0), CDPoint(10, 0));
  EXPECT_NE(dc.GetPixel(70, 50), RGB(255, 255, 255));
  EXPECT_EQ(dc.GetPixel(70, 40), RGB(255, 255, 255));
  MyRect(&dc, &view, CDPoint(-10, 5), CDPoint(-5, 15));
  EXPECT_NE(dc.GetPixel(40, 30), RGB(255, 255, 255));  // corner (-10, 15)
  EXPECT_EQ(dc.GetPixel(45, 35), RGB(255, 255, 255));  // inside, not filled
  MyArc(&dc, &view, CDPoint(0, 0), 20.0, 0.0, 0.0);   // a full circle, radius 40 px
  EXPECT_NE(dc.GetPixel(60, 10), RGB(255, 255, 255));
  EXPECT_NE(dc.GetPixel(20, 50), RGB(255, 255, 255));
  Symbol(&dc, &view, CDPoint(20, -15), 0);  // plus at (100, 80)
  EXPECT_NE(dc.GetPixel(104, 80), RGB(255, 255, 255));
  EXPECT_NE(dc.GetPixel(100, 76), RGB(255, 255, 255));
  // Nothing without a context or transform, and no crash for bad radii.
  MyLine(nullptr, &view, CDPoint(), CDPoint(1, 1));
  MyArc(&dc, nullptr, CDPoint(), 1, 0, 1);
  MyArc(&dc, &view, CDPoint(), -1, 0, 1);
}

}  // namespace
