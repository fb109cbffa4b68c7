// View transform: device <-> paper round trips, real coordinates, zooming,
// fitting and scrolling.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "interfaces/vuxsub2/base/paper.h"
#include "interfaces/vuxsub2/base/viewinfo.h"

namespace {

// One view to test: client size in pixels, zoom in pixels per paper unit, and the paper point
// shown in the middle of the client.
struct ViewCase {
  int cx, cy;
  double zoom;
  double centreX, centreY;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ViewCase; without it a failing case would print as raw bytes.
void PrintTo(const ViewCase& c, std::ostream* os) {
  *os << c.cx << "x" << c.cy << " zoom " << c.zoom << " centre " << c.centreX << "," << c.centreY;
}

class TransformRoundTrip : public ::testing::TestWithParam<ViewCase> {};

TEST_P(TransformRoundTrip, DevicePointsSurviveViewToPapThenPapToView) {
  const ViewCase c = GetParam();
  CViewInfo v;
  v.SetClientSize(c.cx, c.cy);
  v.SetZoomFactor(c.zoom);
  v.SetCenter(CDPoint(c.centreX, c.centreY));
  // Both borders are tried, and so is the coordinate equal to the size, one past the last pixel.
  // Each point must come back exactly, so the double paper value has to round to the pixel it came
  // from.
  for (int x : {0, 1, c.cx / 3, c.cx / 2, c.cx - 1, c.cx})
    for (int y : {0, 1, c.cy / 3, c.cy / 2, c.cy - 1, c.cy}) {
      const CPoint back = v.PapToView(v.ViewToPap(CPoint(x, y)));
      EXPECT_EQ(back, CPoint(x, y)) << "zoom " << c.zoom << " at " << x << "," << y;
    }
}

TEST_P(TransformRoundTrip, PaperPointsComeBackWithinHalfAPixel) {
  const ViewCase c = GetParam();
  CViewInfo v;
  v.SetClientSize(c.cx, c.cy);
  v.SetZoomFactor(c.zoom);
  v.SetCenter(CDPoint(c.centreX, c.centreY));
  // Rounding to a pixel moves a point by at most half a pixel, which is 0.5 / zoom on paper: about
  // 36.5 at zoom 0.0137, but 0.05 at zoom 10. The 1e-9 covers floating-point error.
  const double tol = 0.5 / c.zoom + 1e-9;
  // The offsets are taken from the centre, so that each case is tried near the part of the paper
  // it shows.
  for (double dx : {-123.456, -1.0, 0.0, 0.3, 77.7})
    for (double dy : {-50.25, 0.0, 12.5, 400.0}) {
      const CDPoint p(c.centreX + dx, c.centreY + dy);
      const CDPoint q = v.ViewToPap(v.PapToView(p));
      EXPECT_NEAR(q.x, p.x, tol);
      EXPECT_NEAR(q.y, p.y, tol);
    }
}

// The cases cover odd client sizes, whose middle falls between pixels, very small and very large
// zooms, negative centres and a client of one pixel.
INSTANTIATE_TEST_SUITE_P(Zooms, TransformRoundTrip,
                         ::testing::Values(ViewCase{800, 600, 1.0, 0.0, 0.0}, ViewCase{801, 599, 0.9, 420.5, 297.0},
                                           ViewCase{1920, 1080, 0.0137, 5000.0, -3000.0},
                                           ViewCase{640, 480, 10.0, 420.0, 297.0}, ViewCase{300, 200, 123.4, -7.5, 8.25},
                                           ViewCase{1, 1, 3.0, 0.0, 0.0}),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(Transform, PaperYGrowsUpwardAndCentreSitsMidClient) {
  CViewInfo v;
  v.SetClientSize(200, 100);
  v.SetZoomFactor(2.0);
  v.SetCenter(CDPoint(10.0, 20.0));
  EXPECT_EQ(v.PapToView(CDPoint(10.0, 20.0)), CPoint(100, 50));
  // 5 to the right is 10 pixels at zoom 2, so x = 110; 5 upward is 10 pixels less in y, so 50
  // becomes 40.
  EXPECT_EQ(v.PapToView(CDPoint(15.0, 25.0)), CPoint(110, 40));
  // Backwards: x = 10 + (0 - 100) / 2 = -40, and y = 20 - (100 - 50) / 2 = -5.
  const CDPoint p = v.ViewToPap(CPoint(0, 100));
  EXPECT_DOUBLE_EQ(p.x, -40.0);
  EXPECT_DOUBLE_EQ(p.y, -5.0);
}

TEST(Transform, RealCoordinatesUseOriginAndScale) {
  CViewInfo v;
  CDPoint origin(100.0, 50.0), value(20000.0, 5000.0);
  // The first point is where the origin lies on the paper, the second the real coordinates that
  // belong to it.
  v.SetOriginPoints(&origin, &value);
  v.SetScale(500.0);
  // origin point + (real - origin value) * 1000 / scale
  const CDPoint p = v.RealToPap(20001.0, 4999.5);
  // One real unit is 1000 / 500 = 2 on paper: 100 + 1 * 2 = 102, and 50 - 0.5 * 2 = 49.
  EXPECT_DOUBLE_EQ(p.x, 102.0);
  EXPECT_DOUBLE_EQ(p.y, 49.0);
  const CDPoint r = v.PapToReal(p);
  EXPECT_DOUBLE_EQ(r.x, 20001.0);
  EXPECT_DOUBLE_EQ(r.y, 4999.5);
  // Without origins the origin is (0, 0); scales below 1 count as 1.
  CViewInfo w;
  w.SetScale(0.25);
  // With the scale raised to 1, a real 3 becomes 3000 on paper; an unchanged 0.25 would give
  // 12000.
  EXPECT_DOUBLE_EQ(w.GetScale(), 1.0);
  EXPECT_DOUBLE_EQ(w.RealToPap(3.0, -4.0).x, 3000.0);
}

TEST(Transform, ZoomKeepsTheFixedPointAndWheelNotchesDoNotCancel) {
  CViewInfo v;
  v.SetClientSize(800, 600);
  v.SetZoomFactor(1.5);
  v.SetCenter(CDPoint(300.0, 200.0));
  const CPoint fixed(123, 456);
  // The paper point under this pixel is noted first, since zooming has to move the centre to hold
  // it in place.
  const CDPoint before = v.ViewToPap(fixed);
  v.Zoom(1.128, fixed);
  const CDPoint after = v.ViewToPap(fixed);
  EXPECT_NEAR(after.x, before.x, 1e-9);
  EXPECT_NEAR(after.y, before.y, 1e-9);
  v.Zoom(0.888, fixed);
  // One notch in and one out multiply to 1.128 * 0.888 = 1.001664, so the zoom ends slightly above
  // 1.5.
  EXPECT_NEAR(v.GetZoomFactor(), 1.5 * 1.001664, 1e-12);
  // Factors that make no sense change nothing.
  const double f = v.GetZoomFactor();
  v.Zoom(0.0, fixed);
  v.Zoom(-2.0, fixed);
  v.Zoom(std::nan(""), fixed);
  EXPECT_EQ(v.GetZoomFactor(), f);
}

TEST(Transform, ZoomOutTwiceFromFourGivesOneAboutTheCentre) {
  CViewInfo v;
  v.SetClientSize(500, 500);
  v.SetZoomFactor(4.0);
  v.SetCenter(CDPoint(12.0, 34.0));
  // Without a fixed point the zoom works about the client's middle, so the centre stays while 4
  // becomes 2 and then 1.
  v.Zoom(0.5);
  v.Zoom(0.5);
  EXPECT_DOUBLE_EQ(v.GetZoomFactor(), 1.0);
  EXPECT_DOUBLE_EQ(v.GetCenter().x, 12.0);
  EXPECT_DOUBLE_EQ(v.GetCenter().y, 34.0);
}

TEST(Transform, InitZoomFitsTheSheetAndAllSheets) {
  // The last two arguments place the sheet's lower left corner, so it covers 100 to 941 across and
  // 50 to 644 up.
  CPaperSpec a1(841.0, 594.0, 10.0, 1, "用紙設定-1", 100.0, 50.0);
  CViewInfo v;
  v.SetPaper(&a1);
  v.InitZoom(CSize(1000, 800));
  EXPECT_DOUBLE_EQ(v.GetCenter().x, 100.0 + 841.0 / 2);
  EXPECT_DOUBLE_EQ(v.GetCenter().y, 50.0 + 594.0 / 2);
  CDPoint lo, hi;
  // The sheet and the window differ in proportion, so the area shown may be larger than the sheet;
  // it has to contain it.
  v.GetVisibleArea(lo, hi);
  EXPECT_LE(lo.x, 100.0);
  EXPECT_GE(hi.x, 941.0);
  EXPECT_LE(lo.y, 50.0);
  EXPECT_GE(hi.y, 644.0);

  CUserFieldArray sheets;
  sheets.Add(new CPaperSpec(420.0, 297.0, 10.0, 3, "a", 0.0, 0.0));
  sheets.Add(new CPaperSpec(420.0, 297.0, 10.0, 3, "b", 1000.0, 500.0));
  // The area to show joins both sheets: from (0, 0) to 1000 + 420 = 1420 across and 500 + 297 =
  // 797 up.
  v.InitZoomAllField(CSize(1000, 800), &sheets);
  v.GetVisibleArea(lo, hi);
  EXPECT_LE(lo.x, 0.0);
  EXPECT_GE(hi.x, 1420.0);
  EXPECT_LE(lo.y, 0.0);
  EXPECT_GE(hi.y, 797.0);
}

TEST(Transform, ModelAreaOfAnEmptyDrawingChangesNothing) {
  CViewInfo v;
  v.SetClientSize(400, 300);
  v.SetZoomFactor(2.0);
  v.SetCenter(CDPoint(1.0, 2.0));
  CVect empty;
  // This marks the box as holding nothing, which the fit has to notice; fitting it would spoil
  // zoom and centre.
  empty.SetEmptyBox();
  v.ZoomModelArea(empty);
  EXPECT_EQ(v.GetZoomFactor(), 2.0);
  EXPECT_EQ(v.GetCenter(), CDPoint(1.0, 2.0));
  v.ZoomModelArea(CVect(0.0, 0.0, 100.0, 10.0));
  EXPECT_DOUBLE_EQ(v.GetCenter().x, 50.0);
  // The width allows 400 / 100 = 4 and the height 300 / 10 = 30. The smaller one is taken, then
  // reduced to 95 % for a margin.
  EXPECT_NEAR(v.GetZoomFactor(), 4.0 * 0.95, 1e-12);
}

TEST(Transform, ScrollPositionsRoundTripAndKeepTheOtherAxis) {
  CPaperSpec sheet(841.0, 594.0, 10.0, 1);
  CViewInfo v;
  v.SetPaper(&sheet);
  v.InitZoom(CSize(800, 600));
  // The fitted sheet sits in the middle of the bars.
  EXPECT_EQ(v.GetScrollPosition().x, 0);
  EXPECT_EQ(v.GetScrollPosition().y, 0);
  for (int pos : {-1000, -500, 0, 250, 999, 1000}) {
    // -99999 means that this axis is left alone. The position set has to be read back as the same
    // whole number, at both ends of the bar too.
    v.SetScrollPosition(pos, -99999);
    EXPECT_EQ(v.GetScrollPosition().x, pos);
  }
  const double y = v.GetCenter().y;
  v.SetScrollPosition(10, -99999);
  // Compared exactly: the untouched axis must not even be recalculated.
  EXPECT_EQ(v.GetCenter().y, y);
  // Up on the scroll bar (smaller position) is up on the paper.
  v.SetScrollPosition(-99999, -800);
  const double yHigh = v.GetCenter().y;
  v.SetScrollPosition(-99999, 800);
  EXPECT_GT(yHigh, v.GetCenter().y);
  const CDPoint r = v.GetScrollRanges();
  // The horizontal range is the client width of 800 pixels expressed in paper units.
  EXPECT_DOUBLE_EQ(r.x, 800 / v.GetZoomFactor());
}

TEST(Transform, PrinterAndMetafileUnitsAreTenthsOfAMillimetre) {
  CPaperSpec sheet(420.0, 297.0, 10.0, 3, "", 0.0, 0.0);
  CViewInfo v;
  v.SetPaper(&sheet);
  v.SetDCType(CViewInfo::DC_PRINTER);
  v.SetPrintScale(0.5);
  // Origin of the page = middle of the sheet; y upward.
  EXPECT_EQ(v.PapToView(CDPoint(210.0, 148.5)), CPoint(0, 0));
  // 10 right of and 10 above the middle, at ten units per millimetre and print scale 0.5, gives 10
  // * 10 * 0.5 = 50 each way.
  EXPECT_EQ(v.PapToView(CDPoint(220.0, 158.5)), CPoint(50, 50));
  EXPECT_DOUBLE_EQ(v.GetDeviceFactor(), 5.0);
  v.SetDCType(CViewInfo::DC_METAFILE);
  // A metafile uses neither the sheet's middle nor the print scale: 12.3 * 10 = 123 and -4.5 * 10
  // = -45, counted from the paper's own origin.
  EXPECT_EQ(v.PapToView(CDPoint(12.3, -4.5)), CPoint(123, -45));
  const CDPoint p = v.ViewToPap(CPoint(123, -45));
  EXPECT_DOUBLE_EQ(p.x, 12.3);
}

}  // namespace
