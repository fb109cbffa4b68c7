// Polylines on a context's own image take a faster way than the painter for
// short pieces; the pixels must be those the painter sets itself (a context
// over an outside painter always draws through the painter).
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <random>
#include <vector>

#include "interfaces/win/app_init.h"
#include "interfaces/win/dc_qt.h"
#include "tests/win/draw_together.h"

namespace {

constexpr int kW = 90, kH = 70;

struct PenCase {
  int style, width;
};

// Draws the polylines with the pen on a context of its own image and on a
// context over a painter; both start from the same picture.
void ExpectSamePixels(const PenCase& pc, const std::vector<std::vector<CPoint>>& lines, CPoint org) {
  CPen pen(pc.style, pc.width, RGB(200, 40, 10));
  CDC own;
  own.CreateImage(kW, kH, RGB(250, 250, 240));
  QImage reference(kW, kH, QImage::Format_RGB32);
  reference.fill(qRgb(250, 250, 240));
  QPainter painter(&reference);
  std::unique_ptr<CDC> qt = MakePainterDC(&painter);
  for (CDC* dc : {&own, qt.get()}) {
    dc->SelectObject(&pen);
    dc->SetViewportOrg(org);
    for (const auto& l : lines) dc->Polyline(l.data(), int(l.size()));
  }
  qt.reset();
  painter.end();
  const QImage& got = *GetImage(own);
  int differ = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) differ += got.pixel(x, y) != reference.pixel(x, y);
  EXPECT_EQ(differ, 0) << "style " << pc.style << " width " << pc.width << " origin " << org.x << "," << org.y;
}

TEST(DcPolyline, ShortPiecesGiveThePaintersOwnPixels) {
  EnsureGuiApplication();
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> at(-15, kW + 15), step(-9, 9), count(2, 6);
  // Random polylines anywhere (also across the edges), single points, a
  // piece longer than the short ones and a closed figure.
  std::vector<std::vector<CPoint>> lines;
  for (int i = 0; i < 150; ++i) {
    std::vector<CPoint> l{CPoint(at(rng), at(rng) * kH / kW)};
    for (int k = count(rng); k > 1; --k) l.push_back(CPoint(l.back().x + step(rng), l.back().y + step(rng)));
    lines.push_back(l);
  }
  lines.push_back({CPoint(30, 30), CPoint(30, 30)});
  lines.push_back({CPoint(2, 2), CPoint(2, 2)});
  lines.push_back({CPoint(5, 10), CPoint(85, 60)});
  lines.push_back({CPoint(20, 20), CPoint(40, 20), CPoint(40, 40), CPoint(20, 40), CPoint(20, 20)});
  const PenCase pens[] = {{PS_SOLID, 0}, {PS_SOLID, 1}, {PS_SOLID, 2}, {PS_SOLID, 3}, {PS_SOLID, 5}, {PS_SOLID, 6}, {PS_SOLID, 10},
                          {PS_DOT, 1},   {PS_DASH, 1},  {PS_DASHDOT, 2}, {PS_DASHDOTDOT, 3}, {PS_DASH, 5}};
  for (const PenCase& pc : pens)
    for (CPoint org : {CPoint(0, 0), CPoint(3, -4)}) ExpectSamePixels(pc, lines, org);
}

// The pieces' pixels are found once for every thread and every paint: threads
// drawing pieces nobody drew before, all at the same moment, each get the
// painter's own pixels.
TEST(DcPolyline, ThreadsDrawingTheSameNewPiecesAtOnceGetThePaintersOwnPixels) {
  EnsureGuiApplication();
  // Other pieces each time the case runs in the process: the first use of
  // each is raced again.
  static int round = 0;
  std::mt19937 rng(1000 + ++round);
  std::uniform_int_distribution<int> at(10, kW - 10), step(-60, 60);
  std::vector<std::vector<CPoint>> lines;
  for (int i = 0; i < 120; ++i) {
    const CPoint a(at(rng), at(rng) * kH / kW);
    lines.push_back({a, CPoint(a.x + step(rng), a.y + step(rng))});
  }
  lines.push_back({CPoint(20, 20), CPoint(40, 25), CPoint(40, 45), CPoint(22, 40)});
  const PenCase pens[] = {{PS_SOLID, 1}, {PS_SOLID, 4}, {PS_DASHDOT, 1}, {PS_DOT, 7}};
  constexpr int kThreads = 4;
  for (const PenCase& pc : pens) {
    CPen pen(pc.style, pc.width, RGB(10, 90, 200));
    std::vector<CDC> pictures(kThreads);
    DrawTogether(
        pictures,
        [&](CDC& dc) {
          dc.CreateImage(kW, kH, RGB(250, 250, 240));
          dc.SelectObject(&pen);
        },
        [&](CDC& dc) {
          for (const auto& l : lines) dc.Polyline(l.data(), int(l.size()));
          dc.SelectStockObject(BLACK_PEN);
        });
    QImage reference(kW, kH, QImage::Format_RGB32);
    reference.fill(qRgb(250, 250, 240));
    {
      QPainter painter(&reference);
      std::unique_ptr<CDC> qt = MakePainterDC(&painter);
      qt->SelectObject(&pen);
      for (const auto& l : lines) qt->Polyline(l.data(), int(l.size()));
    }
    for (int t = 0; t < kThreads; ++t) {
      const QImage& got = *GetImage(pictures[size_t(t)]);
      int differ = 0;
      for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) differ += got.pixel(x, y) != reference.pixel(x, y);
      EXPECT_EQ(differ, 0) << "thread " << t << " style " << pc.style << " width " << pc.width;
    }
  }
}

TEST(DcPolyline, SharedImageAndRasterModesStillDrawThroughThePainter) {
  EnsureGuiApplication();
  CDC dc;
  dc.CreateImage(20, 10, RGB(255, 255, 255));
  const QImage copy = *GetImage(dc);  // shares the pixels until one side changes
  CPen pen(PS_SOLID, 3, RGB(0, 0, 0));
  dc.SelectObject(&pen);
  const CPoint piece[] = {{4, 5}, {12, 5}};
  dc.Polyline(piece, 2);
  EXPECT_EQ(GetImage(dc)->pixel(8, 5), qRgb(0, 0, 0));
  EXPECT_EQ(copy.pixel(8, 5), qRgb(255, 255, 255));  // the copy kept its own pixels
  dc.SetROP2(R2_XORPEN);
  CPen white(PS_SOLID, 3, RGB(255, 255, 255));
  dc.SelectObject(&white);
  dc.Polyline(piece, 2);
  EXPECT_EQ(GetImage(dc)->pixel(8, 5), qRgb(255, 255, 255));  // black ^ white
}

}  // namespace
