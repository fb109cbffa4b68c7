/*
 * Draws figures, text and blocks on an in-memory CDC and checks the result by reading pixels back,
 * so the expectations hold for what ends up in the picture and not for the calls made. The DcTest
 * cases share a fixture that gives each of them a new white image of 120 by 90 pixels; they select
 * pens, brushes or fonts, draw, then probe single pixels or count those that differ from a colour.
 * Selected objects, raster mode and origin persist in the context between calls, so the order of
 * selecting and drawing matters within a case. Font name mapping and a context without a surface
 * are checked without the fixture.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "interfaces/win/app_init.h"
#include "interfaces/win/dc.h"

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

class DcTest : public ::testing::Test {
 protected:
  // The application object comes first because Qt needs one before fonts can be used for drawing
  // text.
  void SetUp() override {
    EnsureGuiApplication();
    dc.CreateImage(120, 90, kWhite);
  }
  // Pixels are listed row by row, so two snapshots compare equal only if every position matches.
  // GetPixel follows the viewport origin, so the origin must be (0, 0) for the list to cover the
  // image.
  std::vector<COLORREF> Pixels() const {
    std::vector<COLORREF> v;
    CSize s = dc.GetImageSize();
    for (int y = 0; y < s.cy; ++y)
      for (int x = 0; x < s.cx; ++x) v.push_back(dc.GetPixel(x, y));
    return v;
  }
  // Right and bottom are exclusive. A box reaching past the image would count the outside pixels
  // too, since GetPixel gives CLR_INVALID there.
  int CountNot(COLORREF c, const CRect& r) const {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) n += dc.GetPixel(x, y) != c;
    return n;
  }
  // The box repeats the image size set in SetUp; the two must change together.
  int CountNot(COLORREF c) const { return CountNot(c, CRect(0, 0, 120, 90)); }
  CDC dc;
};

TEST_F(DcTest, XorDrawnTwiceRestoresEveryPixel) {
  // A picture under the rubber band, so XOR meets more than white.
  CBrush green(RGB(0, 160, 40));
  dc.SelectObject(&green);
  dc.Rectangle(10, 10, 70, 60);
  dc.FillSolidRect(50, 40, 60, 40, RGB(200, 30, 90));
  const std::vector<COLORREF> before = Pixels();

  CPen red(PS_SOLID, 0, RGB(255, 0, 0));
  CPen wide(PS_SOLID, 5, RGB(10, 200, 255));
  CPen dashed(PS_DASHDOT, 1, RGB(0, 0, 255));
  CBrush blue(RGB(0, 0, 255));
  const CPoint tri[] = {{5, 80}, {60, 5}, {115, 70}};
  // The point (40, 30) stands twice, which adds a piece of no length to the chain.
  const CPoint poly[] = {{3, 3}, {40, 30}, {40, 30}, {80, 10}, {117, 85}};
  const CPoint bez[] = {{5, 5}, {40, 90}, {80, -20}, {115, 60}};
  // Each figure runs twice and must start from the same state both times, so those that select
  // another pen or a brush put red or NULL_BRUSH back at their end.
  const std::vector<std::pair<const char*, std::function<void()>>> figures = {
      {"line chain", [&] { dc.MoveTo(2, 2); dc.LineTo(100, 70); dc.LineTo(20, 80); dc.LineTo(2, 2); }},
      {"polyline", [&] { dc.Polyline(poly, 5); }},
      {"wide line", [&] { dc.SelectObject(&wide); dc.MoveTo(10, 80); dc.LineTo(110, 15); dc.SelectObject(&red); }},
      {"dashed", [&] { dc.SelectObject(&dashed); dc.MoveTo(0, 45); dc.LineTo(119, 46); dc.SelectObject(&red); }},
      {"rectangle", [&] { dc.Rectangle(20, 15, 100, 75); }},
      {"ellipse", [&] { dc.Ellipse(15, 5, 105, 85); }},
      {"arc", [&] { dc.Arc(10, 10, 110, 80, 110, 10, 10, 80); }},
      {"filled polygon", [&] { dc.SelectObject(&blue); dc.Polygon(tri, 3); dc.SelectStockObject(NULL_BRUSH); }},
      {"pie", [&] { dc.SelectObject(&blue); dc.Pie(10, 10, 110, 80, 110, 45, 60, 0); dc.SelectStockObject(NULL_BRUSH); }},
      {"bezier", [&] { dc.PolyBezier(bez, 4); }},
  };
  // All three modes undo themselves: (d ^ p) ^ p is d, the two inversions of R2_NOTXORPEN cancel,
  // and R2_NOT inverts the pixel whatever the pen colour.
  for (int rop : {R2_XORPEN, R2_NOTXORPEN, R2_NOT}) {
    for (const auto& [name, draw] : figures) {
      SCOPED_TRACE(std::string(name) + " rop " + std::to_string(rop));
      dc.SelectObject(&red);
      dc.SelectStockObject(NULL_BRUSH);
      dc.SetROP2(rop);
      draw();
      // Without this check a figure that draws nothing would pass the restore test below.
      EXPECT_NE(Pixels(), before) << "the figure left no mark";
      draw();
      EXPECT_EQ(Pixels(), before);
      dc.SetROP2(R2_COPYPEN);
    }
  }
}

TEST_F(DcTest, RasterModesComputeThePixel) {
  dc.FillSolidRect(0, 0, 120, 90, RGB(0x12, 0x34, 0x56));
  CPen pen(PS_SOLID, 1, RGB(0xF0, 0x0F, 0xFF));
  dc.SelectObject(&pen);
  struct Case { int rop; COLORREF expected; };
  // With only the low byte of each channel kept, XOR gives E2 3B A9, NOTXOR gives 1D C4 56 and NOT
  // gives ED CB A9 in hexadecimal.
  const Case cases[] = {
      {R2_COPYPEN, RGB(0xF0, 0x0F, 0xFF)},
      {R2_XORPEN, RGB(0x12 ^ 0xF0, 0x34 ^ 0x0F, 0x56 ^ 0xFF)},
      {R2_NOTXORPEN, RGB(~(0x12 ^ 0xF0), ~(0x34 ^ 0x0F), ~(0x56 ^ 0xFF))},
      {R2_NOT, RGB(~0x12, ~0x34, ~0x56)},
  };
  int y = 5;
  for (const Case& c : cases) {
    dc.SetROP2(c.rop);
    dc.MoveTo(10, y);
    dc.LineTo(50, y);
    EXPECT_EQ(dc.GetPixel(20, y), c.expected) << "rop " << c.rop;
    // Two rows below the line the background is untouched; the lines lie ten rows apart, so no
    // mode meets the result of another.
    EXPECT_EQ(dc.GetPixel(20, y + 2), RGB(0x12, 0x34, 0x56));
    y += 10;
  }
}

// The end point stays unpainted but becomes the current position. A following LineTo therefore
// starts on it, and a joint in a chain is not painted twice, which under XOR would erase it.
TEST_F(DcTest, LineExcludesItsEndPoint) {
  dc.MoveTo(10, 10);
  dc.LineTo(20, 10);
  EXPECT_EQ(dc.GetPixel(10, 10), kBlack);
  EXPECT_EQ(dc.GetPixel(19, 10), kBlack);
  EXPECT_EQ(dc.GetPixel(20, 10), kWhite);
  EXPECT_EQ(dc.GetCurrentPosition(), CPoint(20, 10));
}

TEST_F(DcTest, SelectObjectReturnsThePreviousObject) {
  CPen a(PS_SOLID, 1, RGB(1, 2, 3)), b(PS_DASH, 1, RGB(4, 5, 6));
  CPen* stock = dc.SelectObject(&a);
  EXPECT_EQ(stock, GetStockPen(BLACK_PEN));
  EXPECT_EQ(dc.SelectObject(&b), &a);
  EXPECT_EQ(dc.SelectObject(stock), &b);
  CBrush br(RGB(9, 9, 9));
  EXPECT_EQ(dc.SelectObject(&br), GetStockBrush(WHITE_BRUSH));
  EXPECT_EQ(dc.SelectStockObject(NULL_BRUSH), &br);
  // Pens and brushes are held separately: the brushes selected in between leave the stock pen from
  // the earlier call in place.
  EXPECT_EQ(dc.SelectStockObject(WHITE_PEN), GetStockPen(BLACK_PEN));
  CFont f;
  f.CreateFont(-20, 0, 0, 0, FW_BOLD, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0, 0, 0, "ＭＳ 明朝");
  CFont* oldFont = dc.SelectObject(&f);
  ASSERT_NE(oldFont, nullptr);
  EXPECT_EQ(dc.SelectObject(oldFont), &f);
}

TEST_F(DcTest, FiguresUseRightAndBottomExclusiveBoxes) {
  CBrush blue(RGB(0, 0, 255));
  dc.SelectObject(&blue);
  // The box from 10 to 20 covers pixels 10 to 19, with the outline on the first and last of them.
  dc.Rectangle(10, 10, 20, 20);
  EXPECT_EQ(dc.GetPixel(10, 10), kBlack);  // outline
  EXPECT_EQ(dc.GetPixel(19, 19), kBlack);
  EXPECT_EQ(dc.GetPixel(20, 20), kWhite);
  EXPECT_EQ(dc.GetPixel(20, 15), kWhite);
  EXPECT_EQ(dc.GetPixel(15, 15), RGB(0, 0, 255));  // filled with the brush
  dc.SelectStockObject(NULL_BRUSH);
  dc.Rectangle(30, 30, 40, 40);
  EXPECT_EQ(dc.GetPixel(35, 35), kWhite);
  EXPECT_EQ(dc.GetPixel(30, 35), kBlack);
}

// The box has its centre at (60, 50), and the two points only give directions from there: (100,
// 50) points right and (60, 0) points up. The empty regions checked keep a margin of about two
// pixels from the rays for the pen's own width.
TEST_F(DcTest, ArcRunsCounterClockwiseFromStartToEnd) {
  // From the ray to the right to the ray upwards: the upper right quarter.
  dc.Arc(20, 10, 100, 90, 100, 50, 60, 0);
  EXPECT_GT(CountNot(kWhite, CRect(60, 10, 101, 50)), 20);
  EXPECT_EQ(CountNot(kWhite, CRect(0, 52, 120, 90)), 0);
  EXPECT_EQ(CountNot(kWhite, CRect(0, 0, 58, 90)), 0);
  // Swapped rays: the other three quarters.
  dc.FillSolidRect(0, 0, 120, 90, kWhite);
  dc.Arc(20, 10, 100, 90, 60, 0, 100, 50);
  EXPECT_EQ(CountNot(kWhite, CRect(62, 12, 101, 48)), 0);
  EXPECT_GT(CountNot(kWhite, CRect(0, 52, 120, 90)), 20);
}

TEST_F(DcTest, TextFollowsAlignmentColourAndBackground) {
  CFont font;
  font.CreateFont(-24, 0, 0, 0, FW_NORMAL, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0, 0, 0, "ＭＳ ゴシック");
  dc.SelectObject(&font);
  EXPECT_EQ(font.LogFont().lfFaceName, CString("ＭＳ ゴシック"));
  const CSize ext = dc.GetTextExtent("用紙");
  // The negative font height asks for characters of 24 pixels, so about 48 are expected; the range
  // leaves room for the metrics of the font in use.
  EXPECT_GE(ext.cx, 40);  // two full-width characters of 24 pixels
  EXPECT_LE(ext.cx, 56);
  EXPECT_GE(ext.cy, 24);

  dc.SetTextColor(RGB(255, 0, 0));
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextAlign(TA_RIGHT | TA_BASELINE);
  dc.TextOut(60, 50, "用紙");
  // With TA_RIGHT and TA_BASELINE the point (60, 50) is the right end of the base line, so the ink
  // lies to its left and mostly above it.
  EXPECT_GT(CountNot(kWhite, CRect(0, 20, 61, 56)), 30);
  EXPECT_EQ(CountNot(kWhite, CRect(61, 0, 120, 90)), 0);  // all of it left of x
  EXPECT_EQ(CountNot(kWhite, CRect(0, 0, 120, 20)), 0);

  dc.FillSolidRect(0, 0, 120, 90, kWhite);
  dc.SetTextAlign(TA_LEFT | TA_TOP);
  dc.SetBkMode(OPAQUE);
  dc.SetBkColor(RGB(0, 255, 0));
  dc.TextOut(10, 10, "用");
  EXPECT_EQ(dc.GetPixel(10, 10), RGB(0, 255, 0));  // background box from the top left
  EXPECT_EQ(CountNot(kWhite, CRect(0, 0, 120, 10)), 0);
}

TEST_F(DcTest, RotatedTextGoesUpwards) {
  CFont font;
  // Escapement is in tenths of a degree, counter-clockwise: 900 makes the base line run straight
  // up from (60, 80), with the tops of the characters to the left.
  font.CreateFont(-20, 0, 900, 900, FW_NORMAL, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0, 0, 0, "ＭＳ ゴシック");
  dc.SelectObject(&font);
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextAlign(TA_LEFT | TA_BASELINE);
  dc.TextOut(60, 80, "用紙設定");
  EXPECT_EQ(CountNot(kWhite, CRect(0, 81, 120, 90)), 0);
  EXPECT_EQ(CountNot(kWhite, CRect(68, 0, 120, 90)), 0);  // ascent to the left, only descent to the right
  EXPECT_GT(CountNot(kWhite, CRect(30, 5, 61, 80)), 40);
}

TEST_F(DcTest, TextInCellsDrawsWhatSingleCharactersDraw) {
  // One call for a line of characters in cells of their own gives the
  // picture of one TextOut per character, upright and turned.
  struct Case {
    // The cells lie 0, 22, 33, 44 and 66 pixels along the base line. At 300, which is 30 degrees,
    // the second is 22 * cos 30 = 19 to the right and 22 * sin 30 = 11 up: (8, 80) becomes (27,
    // 69).
    int escapement;
    std::vector<CPoint> cells;
  } cases[] = {
      {0, {{8, 40}, {30, 40}, {41, 40}, {52, 40}, {74, 40}}},
      {300, {{8, 80}, {27, 69}, {37, 64}, {46, 58}, {65, 47}}},
  };
  const CString text = "用L=5紙";
  const char* chars[] = {"用", "L", "=", "5", "紙"};
  for (const Case& c : cases) {
    CFont font;
    font.CreateFont(-18, 9, c.escapement, c.escapement, FW_NORMAL, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0, 0, 0,
                    "ＭＳ ゴシック");
    dc.SelectObject(&font);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextAlign(TA_LEFT | TA_BASELINE);
    dc.SetTextColor(RGB(0, 0, 255));
    dc.FillSolidRect(0, 0, 120, 90, kWhite);
    for (int i = 0; i < 5; ++i) dc.TextOut(c.cells[size_t(i)].x, c.cells[size_t(i)].y, chars[i]);
    const auto single = Pixels();
    dc.FillSolidRect(0, 0, 120, 90, kWhite);
    // The count is in characters, not bytes: the two kanji take three bytes each in UTF-8, so this
    // text has five characters in nine bytes.
    EXPECT_TRUE(dc.TextOutCells(text, c.cells.data(), 5));
    // Two empty pictures would also be equal, so some ink is required first.
    EXPECT_GT(CountNot(kWhite), 40) << c.escapement;
    EXPECT_TRUE(Pixels() == single) << c.escapement;
  }
}

TEST_F(DcTest, EachFigureTakesThePenSelectedForIt) {
  // Pens are built again only when they change; a change of colour, width
  // or style alone must still show.
  CPen red(PS_SOLID, 0, RGB(255, 0, 0)), blue(PS_SOLID, 0, RGB(0, 0, 255)), wide(PS_SOLID, 5, RGB(0, 0, 255)),
      dotted(PS_DOT, 0, RGB(0, 0, 255));
  dc.SelectObject(&red);
  dc.MoveTo(0, 10);
  dc.LineTo(119, 10);
  dc.SelectObject(&blue);
  dc.MoveTo(0, 20);
  dc.LineTo(119, 20);
  dc.SelectObject(&wide);
  dc.MoveTo(0, 40);
  dc.LineTo(119, 40);
  dc.SelectObject(&dotted);
  dc.MoveTo(0, 60);
  dc.LineTo(119, 60);
  EXPECT_EQ(dc.GetPixel(50, 10), RGB(255, 0, 0));
  EXPECT_EQ(dc.GetPixel(50, 20), RGB(0, 0, 255));
  // Five pixels centred on row 40 reach rows 38 to 42, so this row is painted only if the new
  // width took effect.
  EXPECT_EQ(dc.GetPixel(50, 42), RGB(0, 0, 255));  // five pixels wide
  EXPECT_GT(CountNot(kWhite, CRect(0, 60, 120, 61)), 20);
  EXPECT_GT(CountNot(RGB(0, 0, 255), CRect(0, 60, 120, 61)), 20);  // gaps between the dots
}

TEST(FontNames, JapaneseFacesMapToInstalledFonts) {
  // Full-width and ASCII spellings lead to the same family, a leading @ is ignored, an empty name
  // gets the Gothic default and a name without a mapping passes through unchanged.
  const std::pair<const char*, const char*> cases[] = {
      {"ＭＳ ゴシック", "IPAGothic"},   {"ＭＳ Ｐゴシック", "IPAPGothic"}, {"ＭＳ 明朝", "IPAMincho"},
      {"ＭＳ Ｐ明朝", "IPAPMincho"},    {"@ＭＳ ゴシック", "IPAGothic"},  {"MS Gothic", "IPAGothic"},
      {"MS PMincho", "IPAPMincho"},     {"", "IPAGothic"},                {"Arial", "Arial"},
  };
  for (const auto& [face, family] : cases) EXPECT_EQ(CFont::MapFaceName(face), CString(family)) << face;
}

TEST_F(DcTest, BitBltCopiesAndXorsBetweenContexts) {
  CDC mem;
  mem.CreateCompatibleDC(&dc);
  CBitmap bmp;
  ASSERT_TRUE(bmp.CreateCompatibleBitmap(&dc, 30, 20));
  // The first bitmap selected has no predecessor, hence the null result.
  EXPECT_EQ(mem.SelectObject(&bmp), nullptr);
  mem.FillSolidRect(0, 0, 30, 20, RGB(10, 20, 30));
  mem.SetPixel(5, 6, RGB(200, 100, 50));
  EXPECT_FALSE(mem.IsPrinting());

  dc.BitBlt(40, 50, 30, 20, &mem, 0, 0, SRCCOPY);
  EXPECT_EQ(dc.GetPixel(45, 56), RGB(200, 100, 50));
  EXPECT_EQ(dc.GetPixel(40, 50), RGB(10, 20, 30));
  EXPECT_EQ(dc.GetPixel(39, 50), kWhite);
  EXPECT_EQ(dc.GetPixel(70, 70), kWhite);

  // The same block XORed onto its own copy leaves zero in every channel.
  dc.BitBlt(40, 50, 30, 20, &mem, 0, 0, SRCINVERT);
  EXPECT_EQ(dc.GetPixel(45, 56), kBlack);
}

// A block wholly inside another picture is drawn straight from it; one that
// leaves its source is black where it does, and one moved within a single
// picture is taken as it was before the move.
TEST_F(DcTest, BitBltAtTheSourcesEdgesAndWithinOnePicture) {
  CDC mem;
  mem.CreateImage(30, 20, RGB(10, 20, 30));
  mem.SetPixel(29, 19, RGB(200, 100, 50));
  mem.SetPixel(7, 8, RGB(1, 2, 3));
  // The block asked for is five pixels wider and higher than the source. Columns 30 to 34 and rows
  // 20 to 24 have no source and turn black; column 35 and row 25 lie outside the block and stay
  // white.
  dc.BitBlt(0, 0, 35, 25, &mem, 0, 0, SRCCOPY);
  EXPECT_EQ(dc.GetPixel(29, 19), RGB(200, 100, 50));
  EXPECT_EQ(dc.GetPixel(32, 10), kBlack);
  EXPECT_EQ(dc.GetPixel(10, 22), kBlack);
  EXPECT_EQ(dc.GetPixel(35, 10), kWhite);
  EXPECT_EQ(dc.GetPixel(10, 25), kWhite);

  // The source's origin moves the block taken; the destination's, where it goes.
  mem.SetViewportOrg(5, 5);
  dc.SetViewportOrg(1, 2);
  // The source block starts at (5, 5), so the marked pixel (7, 8) sits 2 right and 3 down in it.
  // The target starts at (61, 42), which puts the mark at (63, 45).
  dc.BitBlt(60, 40, 10, 10, &mem, 0, 0, SRCCOPY);
  dc.SetViewportOrg(0, 0);
  EXPECT_EQ(dc.GetPixel(63, 45), RGB(1, 2, 3));
  EXPECT_EQ(dc.GetPixel(61, 42), RGB(10, 20, 30));
  EXPECT_EQ(dc.GetPixel(60, 42), kWhite);
  EXPECT_EQ(dc.GetPixel(71, 51), kWhite);

  for (int x = 0; x < 10; ++x) dc.SetPixel(x, 80, RGB(20 * x, 0, 0));
  // Source and target overlap by nine pixels. Copying from left to right in place would spread the
  // first pixel's value over the whole row.
  dc.BitBlt(1, 80, 10, 1, &dc, 0, 80, SRCCOPY);
  for (int x = 0; x < 10; ++x) EXPECT_EQ(dc.GetPixel(x + 1, 80), RGB(20 * x, 0, 0)) << x;
}

TEST_F(DcTest, OriginClipAndSavedStates) {
  dc.SetViewportOrg(50, 40);
  dc.SetPixel(1, 2, RGB(1, 2, 3));
  EXPECT_EQ(dc.GetPixel(1, 2), RGB(1, 2, 3));
  const int saved = dc.SaveDC();
  CRect clip(0, 0, 10, 10);
  // The clip box counts in image pixels, not from the origin of (50, 40): the later fill paints
  // (5, 5) and leaves (51, 42) alone.
  dc.SetClipRect(&clip);
  dc.SetViewportOrg(0, 0);
  dc.FillSolidRect(0, 0, 120, 90, kBlack);
  EXPECT_EQ(dc.GetPixel(5, 5), kBlack);
  EXPECT_EQ(dc.GetPixel(10, 10), kWhite);
  EXPECT_EQ(dc.GetPixel(51, 42), RGB(1, 2, 3));
  ASSERT_TRUE(dc.RestoreDC(saved));
  EXPECT_EQ(dc.GetViewportOrg(), CPoint(50, 40));
  // The only saved state was taken by the restore above, so another one fails.
  EXPECT_FALSE(dc.RestoreDC(-1));
  EXPECT_EQ(dc.GetPixel(500, 500), CLR_INVALID);
}

TEST(DcWithoutSurface, DrawsNothingAndReportsIt) {
  CDC dc;
  EXPECT_FALSE(dc.HasSurface());
  EXPECT_FALSE(dc.LineTo(5, 5));
  EXPECT_EQ(dc.GetPixel(0, 0), CLR_INVALID);
  EXPECT_EQ(dc.GetDeviceCaps(HORZRES), 0);
  // The printing flag is kept by the context itself and works without a surface.
  dc.SetPrinting(true);
  EXPECT_TRUE(dc.IsPrinting());
}

}  // namespace
