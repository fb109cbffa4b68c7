// Drawing through the device context: every kind leaves marks where it
// lies, and drawing it twice in XOR gives the picture back.
#include <gtest/gtest.h>

#include <cmath>

#include "interfaces/vuxsub2/base/viewinfo.h"
#include "interfaces/win/dc.h"
#include "samples.h"

namespace {

// Draws strokes into a white 400 × 300 image through a view and judges them by reading the pixels
// back, either counted against the background or compared as whole pictures. Each test builds its
// own sheet, so marks of one drawing never reach the count of another; what tests do share is the
// static switches of CStroke, which have to be put back.
struct Canvas {
  CDC dc;
  CViewInfo view;
  Canvas() {
    dc.CreateImage(400, 300, RGB(255, 255, 255));
    view.SetClientSize(400, 300);
    view.SetCenter(CDPoint(5, 3));
    // Ten pixels to the paper unit: the sheet shows x from -15 to 25 and y from -12 to 18, and a
    // figure outside that leaves no marks.
    view.SetZoomFactor(10.0);
  }
  int Changed(COLORREF bg = RGB(255, 255, 255)) const {
    int n = 0;
    for (int y = 0; y < 300; ++y)
      for (int x = 0; x < 400; ++x) n += dc.GetPixel(x, y) != bg;
    return n;
  }
  std::vector<COLORREF> Pixels() const {
    std::vector<COLORREF> v;
    for (int y = 0; y < 300; ++y)
      for (int x = 0; x < 400; ++x) v.push_back(dc.GetPixel(x, y));
    return v;
  }
};

}  // namespace

// Runs once for each entry of samples::All(), so a kind added there gets both tests below.
class Drawing : public ::testing::TestWithParam<samples::Sample> {};

TEST_P(Drawing, NormalDrawingMarksTheSheet) {
  Canvas c;
  std::unique_ptr<CStroke> s(GetParam().make());
  CPen* old = s->SelectPen(&c.dc, DRAW_NORMAL, &c.view);
  s->Draw(&c.dc, &c.view, DRAW_NORMAL);
  // The old pen goes back before the stroke is destroyed, which happens ahead of the canvas.
  c.dc.SelectObject(old);
  EXPECT_GT(c.Changed(), 0);
}

TEST_P(Drawing, XorTwiceRestoresThePicture) {
  Canvas c;
  // A line underneath makes the XOR cross drawn pixels as well as blank ones.
  CLine base(CDPoint(-5, -5), CDPoint(20, 15));
  base.Draw(&c.dc, &c.view);
  auto before = c.Pixels();
  std::unique_ptr<CStroke> s(GetParam().make());
  // Set after the base line, which must be drawn normally. White FFFFFF XOR 0000FF gives FFFF00,
  // and the same again gives FFFFFF.
  c.dc.SetROP2(R2_XORPEN);
  CPen* old = s->SelectPen(&c.dc, DRAW_TEMP, &c.view);
  s->Draw(&c.dc, &c.view, DRAW_TEMP);
  s->Draw(&c.dc, &c.view, DRAW_TEMP);
  c.dc.SelectObject(old);
  EXPECT_TRUE(c.Pixels() == before);
}

// The names become part of the test names, so they must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Kinds, Drawing, ::testing::ValuesIn(samples::All()),
                         [](const ::testing::TestParamInfo<samples::Sample>& i) { return std::string(i.param.name); });

TEST(DrawingSwitches, HighlightUsesTheHighlightColour) {
  Canvas c;
  CLine l(CDPoint(0, 0), CDPoint(10, 5));
  l.Hilight(&c.dc, &c.view, 2);
  EXPECT_EQ(l.GetSnap(), 2);
  bool red = false;
  for (auto p : c.Pixels()) red = red || p == CStroke::crHilight;
  EXPECT_TRUE(red);
  l.CancelHilight();
  EXPECT_EQ(l.GetSnap(), 0);
}

TEST(DrawingSwitches, VertexMarksOnlyWhenShownAndSymbolsOn) {
  CLine l(CDPoint(0, 0), CDPoint(10, 0));
  // A fresh canvas per call, so the counts don't add up over the three drawings.
  auto count = [&] {
    Canvas c;
    l.Draw(&c.dc, &c.view);
    return c.Changed();
  };
  int plain = count();
  CStroke::SetShowVertex(TRUE);
  int marked = count();
  // Vertices are still switched on here, so this shows that the symbol switch alone suppresses the
  // marks.
  CStroke::SetDrawSymbol(FALSE);
  int printing = count();
  // Both switches are class-wide and would carry over into later tests in this process.
  CStroke::SetDrawSymbol(TRUE);
  CStroke::SetShowVertex(FALSE);
  EXPECT_GT(marked, plain);
  EXPECT_EQ(printing, plain);
}

TEST(ArcDrawing, ACircleIsFlattenedToTheZoomWithinAPixelAndWithoutGaps) {
  // Circles and arcs are drawn with chords fine enough for the zoom: at any
  // zoom every pixel drawn lies within a pixel of the true circle and every
  // part of the circle has a pixel drawn near it.
  for (double zoom : {0.3, 1.0, 10.0, 60.0}) {
    Canvas c;
    c.view.SetZoomFactor(zoom);
    const CDPoint centre(5, 3);
    const double radius = 120.0 / c.view.PapToViewLength(1.0);  // 120 pixels whatever the zoom
    CArc circle(centre, radius);
    circle.Draw(&c.dc, &c.view);
    const CPoint mid = c.view.PapToView(centre);
    int drawn = 0;
    for (int y = 0; y < 300; ++y)
      for (int x = 0; x < 400; ++x) {
        if (c.dc.GetPixel(x, y) == RGB(255, 255, 255)) continue;
        ++drawn;
        // Half a pixel beyond the one allowed, as the centre and the pixel positions are whole
        // numbers.
        EXPECT_NEAR(std::hypot(x - mid.x, y - mid.y), 120.0, 1.5) << "zoom " << zoom << " at " << x << "," << y;
      }
    // The circumference is about 754 pixels; this also fails an empty sheet, which the loop above
    // would pass.
    EXPECT_GT(drawn, 400) << zoom;
    for (int k = 0; k < 360; ++k) {
      const double a = k * 3.14159265358979 / 180.0;
      const int x = int(std::lround(mid.x + 120 * std::cos(a))), y = int(std::lround(mid.y + 120 * std::sin(a)));
      // Keeps the 3 × 3 search below inside the image.
      if (x < 1 || y < 1 || x > 398 || y > 298) continue;
      // One degree at radius 120 is about 2.1 pixels, so neighbouring 3-pixel boxes overlap and
      // leave no stretch unchecked.
      bool near = false;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) near = near || c.dc.GetPixel(x + dx, y + dy) != RGB(255, 255, 255);
      EXPECT_TRUE(near) << "zoom " << zoom << " angle " << k;
    }
  }
}

namespace {

// A 2 × 2 picture, all red, as a 24-bit BMP file.
std::string RedBmp() {
  std::string b;
  auto u16 = [&b](int v) { b += char(v & 0xFF); b += char((v >> 8) & 0xFF); };
  auto u32 = [&b](uint32_t v) { for (int i = 0; i < 4; ++i) b += char((v >> (8 * i)) & 0xFF); };
  const int row = 8;  // 2 pixels × 3 bytes, padded to 4
  b += "BM";
  // File header: 54 + 16 = 70 bytes in all, with the pixels starting after 14 + 40 bytes of
  // headers.
  u32(54 + row * 2); u16(0); u16(0); u32(54);
  u32(40); u32(2); u32(2); u16(1); u16(24); u32(0); u32(row * 2); u32(2835); u32(2835); u32(0); u32(0);
  for (int y = 0; y < 2; ++y) {
    // BMP stores blue, green, red, so the last byte makes it red.
    for (int x = 0; x < 2; ++x) { b += char(0); b += char(0); b += char(255); }
    b += std::string(2, '\0');
  }
  return b;
}

}  // namespace

TEST(PictureDrawing, APictureFillsItsCornersAndAnUndecodableOneShowsItsFrame) {
  Canvas c;
  CImageObject picture;
  picture.SetPoint(0, CDPoint(0, 0));
  picture.SetPoint(1, CDPoint(10, 6));
  ASSERT_TRUE(picture.GetDib().SetBytes(RedBmp()));
  picture.Draw(&c.dc, &c.view, DRAW_NORMAL);
  CPoint middle = c.view.PapToView(CDPoint(5, 3));
  EXPECT_EQ(c.dc.GetPixel(middle), RGB(255, 0, 0));

  Canvas frameOnly;
  CImageObject empty;
  empty.SetPoint(0, CDPoint(0, 0));
  empty.SetPoint(1, CDPoint(10, 6));
  empty.Draw(&frameOnly.dc, &frameOnly.view, DRAW_NORMAL);
  // The pixel found through the first canvas's view serves here too, as both views are set up
  // alike.
  EXPECT_EQ(frameOnly.dc.GetPixel(middle), RGB(255, 255, 255));
  EXPECT_GT(frameOnly.Changed(), 0);
}

TEST(TextDrawing, ATextOfNoHeightShowsNothingAndATinyOneItsBaseLine) {
  for (double height : {0.0, -1.0}) {
    Canvas c;
    CText t("寸法", CDPoint(5, 3), height, 2.5, 0.0, 0.0, 22);
    t.Draw(&c.dc, &c.view, DRAW_NORMAL);
    t.Draw(&c.dc, &c.view, DRAW_TEMP);
    EXPECT_EQ(c.Changed(), 0) << height;
  }
  Canvas c;
  CText tiny("寸法", CDPoint(5, 3), 0.1, 2.5, 0.0, 0.0, 22);  // one pixel high at this zoom
  tiny.Draw(&c.dc, &c.view, DRAW_NORMAL);
  EXPECT_GT(c.Changed(), 0);
}
