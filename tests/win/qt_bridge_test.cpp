/*
 * Checks the device context class against Qt's painter, image and font classes, mostly by drawing
 * and reading single pixels back. A context is tried over a caller's painter, an image of its own,
 * a selected bitmap and memory owned by the caller. Drawing can still be pending on a context, so
 * pixels are read through GetImage or GetPixel, or after the painter has ended. Each test first
 * makes sure that the Qt application exists.
 */
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QImage>
#include <QPainter>

#include <cstdint>
#include <vector>

#include "interfaces/win/app_init.h"
#include "interfaces/win/dc_qt.h"

namespace {

TEST(DcQt, ContextOverAnOutsidePainterKeepsThePaintersState) {
  EnsureGuiApplication();
  QImage image(60, 40, QImage::Format_RGB32);
  image.fill(Qt::white);
  const QImage before = image;
  {
    QPainter painter(&image);
    painter.translate(10, 5);
    painter.setPen(QPen(Qt::green, 3));
    {
      std::unique_ptr<CDC> dc = MakePainterDC(&painter, true, 600);
      EXPECT_TRUE(dc->IsPrinting());
      EXPECT_EQ(dc->GetDeviceCaps(LOGPIXELSX), 600);
      EXPECT_EQ(dc->GetDeviceCaps(HORZRES), 60);
      dc->SetViewportOrg(2, 1);
      dc->MoveTo(0, 0);
      // A line leaves out its end point. With the painter's offset of 10 and the origin of 2 it
      // covers x 12 to 31, at y 5 + 1 = 6, so pixel 32 stays white.
      dc->LineTo(20, 0);
    }
    EXPECT_EQ(painter.pen().color(), QColor(Qt::green));  // restored
    EXPECT_EQ(painter.pen().width(), 3);
    EXPECT_EQ(painter.transform(), QTransform::fromTranslate(10, 5));
  }
  EXPECT_EQ(image.pixel(12, 6), qRgb(0, 0, 0));  // painter offset + viewport origin
  EXPECT_EQ(image.pixel(31, 6), qRgb(0, 0, 0));
  EXPECT_EQ(image.pixel(32, 6), qRgb(255, 255, 255));
  // The row below is still white, so the context drew with its own thin pen and not the painter's
  // 3 pixel one.
  EXPECT_EQ(image.pixel(12, 7), qRgb(255, 255, 255));

  QPainter painter(&image);
  std::unique_ptr<CDC> dc = MakePainterDC(&painter);
  // XOR with white turns the black pixels white again, so the same line drawn twice leaves no
  // trace.
  dc->SetROP2(R2_XORPEN);
  CPen pen(PS_SOLID, 1, RGB(255, 255, 255));
  dc->SelectObject(&pen);
  dc->MoveTo(12, 6);
  dc->LineTo(32, 6);  // erases what the first line drew
  // The context draws through the painter, so it has to go before the painter ends.
  dc.reset();
  painter.end();
  EXPECT_EQ(image, before);
}

TEST(DcQt, ImagesOfContextsAndBitmaps) {
  EnsureGuiApplication();
  CDC dc;
  EXPECT_EQ(GetImage(dc), nullptr);
  dc.CreateImage(8, 6, RGB(10, 20, 30));
  QImage* image = GetImage(dc);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->size(), QSize(8, 6));
  EXPECT_EQ(image->pixel(3, 3), qRgb(10, 20, 30));
  dc.MoveTo(0, 2);
  dc.LineTo(8, 2);
  EXPECT_EQ(GetImage(dc)->pixel(5, 2), qRgb(0, 0, 0));  // pending drawing is finished first
  // Raster operations leave the image opaque (the view shows it as it is).
  dc.SetROP2(R2_XORPEN);
  CPen pen(PS_SOLID, 1, RGB(200, 100, 50));
  dc.SelectObject(&pen);
  CBrush brush(RGB(1, 2, 3));
  dc.SelectObject(&brush);
  dc.Rectangle(0, 0, 8, 6);
  dc.SetROP2(R2_NOT);
  dc.MoveTo(0, 4);
  dc.LineTo(8, 4);
  // Inverting all 32 bits of a pixel would also turn its alpha from 255 to 0, so every pixel is
  // checked.
  const QImage* after = GetImage(dc);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 8; ++x) ASSERT_EQ(qAlpha(after->pixel(x, y)), 255) << x << "," << y;

  CBitmap bmp;
  EXPECT_EQ(GetImage(bmp), nullptr);
  ASSERT_TRUE(bmp.CreateBitmap(4, 4));
  CDC mem;
  mem.SelectObject(&bmp);
  mem.SetPixel(1, 1, RGB(255, 0, 0));
  EXPECT_EQ(GetImage(mem), GetImage(bmp));
  EXPECT_EQ(GetImage(bmp)->pixel(1, 1), qRgb(255, 0, 0));
}

// Two contexts trade images (a drawing pending on either finished first),
// each keeping its own origin and pen; a context may also draw straight on
// pixels of the caller's.
TEST(DcQt, ContextsTradeImagesAndDrawOnPixelsGiven) {
  EnsureGuiApplication();
  CDC a, b;
  a.CreateImage(8, 6, RGB(10, 20, 30));
  b.CreateImageUnset(5, 4);
  EXPECT_EQ(b.GetImageSize(), CSize(5, 4));
  CPen red(PS_SOLID, 1, RGB(255, 0, 0));
  a.SelectObject(&red);
  a.SetViewportOrg(1, 0);
  a.MoveTo(0, 1);
  // With the origin at 1 this covers device x 1 to 6, so pixel 0 keeps the background after the
  // swap.
  a.LineTo(6, 1);  // pending on a's painter
  SwapImages(a, b);
  EXPECT_EQ(a.GetImageSize(), CSize(5, 4));
  ASSERT_EQ(b.GetImageSize(), CSize(8, 6));
  EXPECT_EQ(b.GetPixel(3, 1), RGB(255, 0, 0));
  EXPECT_EQ(b.GetPixel(0, 1), RGB(10, 20, 30));
  a.FillSolidRect(0, 0, 5, 4, RGB(1, 2, 3));  // at a's origin: device x 1 .. 4
  a.MoveTo(0, 2);
  // Device x 1 to 3 turn red, still with a's own pen and origin, and pixel 4 keeps the fill
  // colour.
  a.LineTo(3, 2);
  EXPECT_EQ(GetImage(a)->pixel(1, 2), qRgb(255, 0, 0));
  EXPECT_EQ(GetImage(a)->pixel(4, 2), qRgb(1, 2, 3));
  EXPECT_EQ(GetImage(b)->pixel(3, 2), qRgb(10, 20, 30));

  std::vector<uint32_t> pixels(4 * 3, 0xff00ff00u);
  CDC given;
  // A row is 4 pixels of 4 bytes, hence 16. The image uses the vector's memory without copying it,
  // so the vector must outlive the context.
  DrawOnImage(given, QImage(reinterpret_cast<uchar*>(pixels.data()), 4, 3, 16, QImage::Format_RGB32));
  given.SetPixel(2, 1, RGB(0, 0, 255));
  given.MoveTo(0, 2);
  given.LineTo(4, 2);
  // The same address shows that drawing did not move the image to a copy of its own.
  EXPECT_EQ(GetImage(given)->constBits(), reinterpret_cast<const uchar*>(pixels.data()));
  EXPECT_EQ(pixels[1 * 4 + 2], 0xff0000ffu);
  EXPECT_EQ(pixels[2 * 4 + 3], 0xff000000u);
  EXPECT_EQ(pixels[0], 0xff00ff00u);
}

TEST(DcQt, LogicalFontsBecomeQtFonts) {
  EnsureGuiApplication();
  LOGFONT lf;
  // A negative height gives the em size itself, so -20 becomes 20 pixels.
  lf.lfHeight = -20;
  lf.lfWeight = FW_BOLD;
  lf.lfItalic = 1;
  lf.lfFaceName = "ＭＳ 明朝";
  const QFont f = ToQFont(lf);
  EXPECT_EQ(f.family(), QString("IPAMincho"));
  // QFont holds the family asked for, while QFontInfo tells which one Qt found, so this line needs
  // the font on the machine.
  EXPECT_EQ(QFontInfo(f).family(), QString("IPAMincho"));  // installed
  EXPECT_EQ(f.pixelSize(), 20);
  EXPECT_TRUE(f.bold());
  EXPECT_TRUE(f.italic());
  lf.lfHeight = 20;  // cell height: the em is smaller
  EXPECT_LT(ToQFont(lf).pixelSize(), 20);
  lf.lfFaceName = "ＭＳ ゴシック";
  EXPECT_EQ(QFontInfo(ToQFont(lf)).family(), QString("IPAGothic"));
  // A cell height whose square does not fit an int keeps its em.
  lf.lfHeight = 50000;
  EXPECT_GT(ToQFont(lf).pixelSize(), 25000);
  EXPECT_LT(ToQFont(lf).pixelSize(), 50000);
}

}  // namespace
