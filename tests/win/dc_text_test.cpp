// Texts in cells on a context's own image are put together from the glyphs'
// coverage found once per font and turn; the pixels must be those the painter
// sets itself (a context over an outside painter always draws through the
// painter), over any picture, in any colour, at any size and turn, cut by
// the picture's edges, in several threads at once.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <string>
#include <vector>

#include "interfaces/win/app_init.h"
#include "interfaces/win/dc_qt.h"
#include "tests/win/draw_together.h"

namespace {

constexpr int kW = 200, kH = 150;

// A picture of many colours, so that a glyph's edges blend with all sorts.
QImage Under() {
  QImage under(kW, kH, QImage::Format_RGB32);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) under.setPixel(x, y, qRgb((x * 7 + y * 3) & 255, (x * 13 + y * 5) & 255, 200 - y));
  return under;
}

struct TextCase {
  int height, width, escapement;
  COLORREF color;
  const char* text;
  CPoint at;  // the first cell; the others follow along the turned base line
};

// The cells of a text as a text stroke lays them: one per character, a
// cell's width apart along the line turned by the escapement.
std::vector<CPoint> Cells(const TextCase& c, int count) {
  std::vector<CPoint> cells;
  const double a = c.escapement / 10.0 * 3.14159265358979 / 180.0;
  const double step = c.height * 0.8;
  for (int i = 0; i < count; ++i)
    cells.emplace_back(int(std::lround(c.at.x + i * step * std::cos(a))), int(std::lround(c.at.y - i * step * std::sin(a))));
  return cells;
}

int CharCount(const std::string& s) {
  int n = 0;
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}

void Draw(CDC& dc, const std::vector<TextCase>& cases) {
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextAlign(TA_LEFT | TA_BASELINE);
  for (const TextCase& c : cases) {
    CFont font;
    font.CreateFont(-c.height, c.width, c.escapement, c.escapement, FW_NORMAL, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0, 0, 0,
                    "ＭＳ ゴシック");
    CFont* old = dc.SelectObject(&font);
    dc.SetTextColor(c.color);
    const std::vector<CPoint> cells = Cells(c, CharCount(c.text));
    dc.TextOutCells(c.text, cells.data(), int(cells.size()));
    dc.SelectObject(old);
  }
}

// The texts on a context of its own image and on a context over a painter,
// both over the same picture and with the same origin.
QImage Painters(const std::vector<TextCase>& cases, CPoint org) {
  QImage reference = Under();
  QPainter painter(&reference);
  std::unique_ptr<CDC> qt = MakePainterDC(&painter);
  qt->SetViewportOrg(org);
  Draw(*qt, cases);
  qt.reset();
  painter.end();
  return reference;
}

int Differing(const QImage& a, const QImage& b) {
  int n = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) n += a.pixel(x, y) != b.pixel(x, y);
  return n;
}

std::vector<TextCase> AllCases() {
  std::vector<TextCase> cases;
  const char* words[] = {"No.12+5.0", "測点 14", "ＦＨ=12.350", "掘削線CL", "ii|WW"};
  const COLORREF colors[] = {RGB(0, 0, 0), RGB(255, 0, 0), RGB(0, 128, 0), RGB(255, 255, 255), RGB(30, 200, 250)};
  const int escapements[] = {0, 286, 900, 1800, 2700, -450, 1234};
  int k = 0;
  // Sizes from the smallest drawn as glyphs to one larger than the glyphs
  // kept (the painter draws that one), narrow and wide, across the edges.
  for (int height : {4, 5, 7, 9, 12, 16, 23, 35, 60, 120, 400})
    for (int e : escapements) {
      const int width = (k % 3 == 0) ? 0 : height * (k % 3) / 2;
      cases.push_back({height, width, e, colors[k % 5], words[k % 5],
                       CPoint((k * 37) % (kW + 40) - 20, (k * 53) % (kH + 30) - 5)});
      ++k;
    }
  return cases;
}

TEST(DcText, GlyphsGiveThePaintersOwnPixels) {
  EnsureGuiApplication();
  const std::vector<TextCase> cases = AllCases();
  for (CPoint org : {CPoint(0, 0), CPoint(7, -11)}) {
    CDC own;
    own.CreateImage(kW, kH);
    *GetImage(own) = Under();
    own.SetViewportOrg(org);
    Draw(own, cases);
    EXPECT_EQ(Differing(*GetImage(own), Painters(cases, org)), 0) << "origin " << org.x << "," << org.y;
    // Drawn again (every glyph now known) over the same picture: the same.
    CDC again;
    again.CreateImage(kW, kH);
    *GetImage(again) = Under();
    again.SetViewportOrg(org);
    Draw(again, cases);
    EXPECT_EQ(Differing(*GetImage(again), *GetImage(own)), 0);
  }
}

// The glyphs are found once for every thread: threads drawing texts of a
// size nobody drew before, all at the same moment, each get the painter's
// own pixels.
TEST(DcText, ThreadsDrawingNewGlyphsAtOnceGetThePaintersOwnPixels) {
  EnsureGuiApplication();
  // Another size each time the case runs in the process: the first use of
  // its glyphs is raced again.
  static int round = 0;
  const int height = 13 + 2 * ++round;
  std::vector<TextCase> cases;
  for (int e : {0, 450, 2100})
    for (int i = 0; i < 4; ++i)
      cases.push_back({height, i % 2 ? height / 2 : 0, e, RGB(40 * i, 0, 200), i % 2 ? "測点 No.7+3" : "FH=8.125",
                       CPoint(10 + 40 * i, 30 + e / 30)});
  constexpr int kThreads = 4;
  std::vector<CDC> pictures(kThreads);
  DrawTogether(
      pictures,
      [](CDC& dc) {
        dc.CreateImage(kW, kH);
        *GetImage(dc) = Under();
      },
      [&](CDC& dc) { Draw(dc, cases); });
  const QImage reference = Painters(cases, CPoint(0, 0));
  for (int t = 0; t < kThreads; ++t) EXPECT_EQ(Differing(*GetImage(pictures[size_t(t)]), reference), 0) << "thread " << t;
}

}  // namespace
