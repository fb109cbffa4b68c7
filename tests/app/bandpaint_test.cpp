// A long visible list painted in bands by several threads gives the picture
// one thread gives: the same strokes in the same order at every pixel, none
// cut at a band's edge.
#include <gtest/gtest.h>

#include <QImage>

#include <random>

#include "interfaces/vuxsub2/base/linetype.h"
#include "interfaces/vuxsub2/base/viewinfo.h"
#include "interfaces/vuxsub2/store/myoblist.h"
#include "interfaces/vuxsub2/store/objmanage.h"
#include "interfaces/vuxsub2/strokes/arc.h"
#include "interfaces/vuxsub2/strokes/ellipse.h"
#include "interfaces/vuxsub2/strokes/line.h"
#include "interfaces/vuxsub2/strokes/pointmark.h"
#include "interfaces/vuxsub2/strokes/text.h"
#include "interfaces/win/dc_qt.h"
#include "tests/app/widget_app.h"
#include "view/bandpaint.h"

namespace {

constexpr int kW = 320, kH = 210;

class BandPaint : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureWidgetApplication();
    m_table.SetBuiltIn();
    m_view.SetLTypeArrays(&m_table);
    m_view.SetClientSize(kW, kH);
    m_view.SetZoomFactor(2.0);  // paper x -80 .. 80, y -52.5 .. 52.5 mm
  }

  // A crowded drawing: short and long lines (some crossing the whole
  // picture, some leaving it), polylines, arcs, circles, an ellipse, texts
  // turned and upright of every size down to a line, every line type, some
  // strokes selected, overlapping everywhere.
  void Fill(int n) {
    std::mt19937 rng(99);
    std::uniform_real_distribution<double> ux(-90, 90), uy(-60, 60), ud(-12, 12), ur(0.2, 9), ua(0, 6.28),
        uh(0.3, 9);
    CMyObList list;
    for (int i = 0; i < n; ++i) {
      const double x = ux(rng), y = uy(rng);
      CStroke* s = nullptr;
      switch (i % 10) {
        case 0: s = new CLine(CDPoint(x, -70), CDPoint(-x, 70)); break;
        case 1: s = new CArc(CDPoint(x, y), ur(rng)); break;
        case 2: {
          const double a = ua(rng);
          s = new CArc(CDPoint(x, y), ur(rng), CArc::ARC, a, a + 2.0);
          break;
        }
        case 3: {
          const double h = uh(rng);
          s = new CText(CString(i % 20 == 3 ? "測点 No.4\n掘削" : "FH=12.5"), CDPoint(x, y), h, h, 0.0,
                        i % 30 == 3 ? 0.7 : 0.0, 0);
          break;
        }
        case 4: {
          std::vector<CDPoint> pts{{x, y}};
          for (int k = 0; k < 6; ++k) pts.emplace_back(pts.back().x + ud(rng), pts.back().y + ud(rng));
          s = new CLine(pts);
          break;
        }
        case 5: s = new CEllipse(CDPoint(x, y), ua(rng), 0, 0.0, 0.0, ur(rng), ur(rng) / 2); break;
        default: s = new CLine(CDPoint(x, y), CDPoint(x + ud(rng), y + ud(rng))); break;
      }
      s->SetProperty(PROP_LTYPE, i % 9);
      if (i % 13 == 0) s->SetSnap(1);
      list.CStrokeList::AddTail(s);
    }
    m_store.AddTailList(&list, 0);
    m_store.SetWndRgnList(nullptr, nullptr, &m_view);
  }

  static void Prepare(CDC& dc) {
    dc.CreateImage(kW, kH, RGB(255, 255, 255));
    dc.FillSolidRect(0, 0, kW / 2, kH, RGB(0, 0, 40));  // text blends with what lies below
    dc.SetBkMode(TRANSPARENT);
    dc.SelectStockObject(NULL_BRUSH);
  }

  QImage OneThread() {
    CDC dc;
    Prepare(dc);
    EXPECT_EQ(m_store.Draw(&dc, &m_view), 0);
    return *GetImage(dc);
  }

  QImage Bands(int threads, bandpaint::Result expected = bandpaint::kDone) {
    CDC dc;
    Prepare(dc);
    EXPECT_EQ(bandpaint::Paint(dc, m_view, m_store.GetRgnList()->Items(), threads, nullptr, 50), expected);
    return *GetImage(dc);
  }

  CLTypeArray m_table;
  CViewInfo m_view;
  CObjManage m_store;
};

int Differing(const QImage& a, const QImage& b) {
  int n = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) n += a.pixel(x, y) != b.pixel(x, y);
  return n;
}

TEST_F(BandPaint, GivesThePictureOfOneThread) {
  Fill(3000);
  const QImage one = OneThread();
  for (int threads : {1, 2, 3, 8}) EXPECT_EQ(Differing(Bands(threads), one), 0) << threads << " threads";
}

// The bands share the strokes out, not the rows: a drawing crowded into a
// strip of the picture, or all on one row, still gives the same picture.
TEST_F(BandPaint, CrowdedStripsGiveThePictureOfOneThread) {
  struct Case {
    const char* what;
    double y0, y1;  // the crowd's rows (paper mm)
    int crowd, spread;
  };
  const Case cases[] = {{"a strip at the top", 40, 46, 2500, 30},
                        {"one row", 10, 10, 800, 0},
                        {"a strip at the bottom, a few above", -52, -49, 1500, 5}};
  for (const Case& c : cases) {
    m_store.RemoveAllStrokes();
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> ux(-85, 85), uy(c.y0, c.y1), ud(-3, 3), uall(-60, 60);
    CMyObList list;
    for (int i = 0; i < c.crowd + c.spread; ++i) {
      const double x = ux(rng), y = i < c.crowd ? uy(rng) : uall(rng);
      CStroke* s = i % 7 == 3 ? static_cast<CStroke*>(new CArc(CDPoint(x, y), 1.0 + (i % 5)))
                              : new CLine(CDPoint(x, y), CDPoint(x + ud(rng), c.y0 == c.y1 ? y : y + ud(rng)));
      s->SetProperty(PROP_LTYPE, i % 9);
      list.CStrokeList::AddTail(s);
    }
    m_store.AddTailList(&list, 0);
    m_store.SetWndRgnList(nullptr, nullptr, &m_view);
    const QImage one = OneThread();
    for (int threads : {2, 3, 8}) EXPECT_EQ(Differing(Bands(threads), one), 0) << c.what << ", " << threads << " threads";
  }
}

TEST_F(BandPaint, ZoomedAndReversedColours) {
  Fill(1500);
  m_view.SetZoomFactor(7.5);
  m_view.SetCenter(CDPoint(13.3, -7.1));
  const bool reversed = CStroke::bReverseColor;
  CStroke::bReverseColor = true;
  const QImage one = OneThread();
  EXPECT_EQ(Differing(Bands(4), one), 0);
  CStroke::bReverseColor = reversed;
}

TEST_F(BandPaint, OtherKindsAreLeftToOneThread) {
  Fill(200);
  CMyObList more;
  more.CStrokeList::AddTail(new CPointMark(CDPoint(1, 1), 0, 30));
  m_store.AddTailList(&more, 0);
  m_store.SetWndRgnList(nullptr, nullptr, &m_view);
  CDC untouched;
  Prepare(untouched);
  EXPECT_EQ(Differing(Bands(4, bandpaint::kDeclined), *GetImage(untouched)), 0);
}

TEST_F(BandPaint, StopsWhenAsked) {
  Fill(3000);
  CDC dc;
  Prepare(dc);
  int asked = 0;
  EXPECT_EQ(bandpaint::Paint(dc, m_view, m_store.GetRgnList()->Items(), 4, [&asked] { return ++asked >= 2; }, 10),
            bandpaint::kStopped);
  EXPECT_GE(asked, 2);
}

}  // namespace
