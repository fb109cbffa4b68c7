// The middle-button pan through the shown main window: every picture of the
// pan, and the picture it leaves when the button is let go, is the one a
// full paint gives at that place (dashed and dotted lines cut at the
// picture's edges, texts, arcs, the dotted grid, the sheet's frame).
#include <gtest/gtest.h>

#include <QTest>
#include <QWheelEvent>

#include <random>

#include "interfaces/vuxsub2/base/paper.h"
#include "interfaces/vuxsub2/store/objmanage.h"
#include "interfaces/vuxsub2/strokes/arc.h"
#include "interfaces/vuxsub2/strokes/line.h"
#include "interfaces/vuxsub2/strokes/text.h"
#include "settings/registry_settings.h"
#include "tests/app/main_window_fixture.h"

namespace {

class PanWindow : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    savedSettings = AppFrameSettings();
    AppFrameSettings().ShowMemori = 0;
    frame->setGeometry(20, 20, 760, 560);
    frame->show();
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
  }
  void TearDown() override {
    MainWindowTest::TearDown();
    AppFrameSettings() = savedSettings;
  }
  CVuxWinView* View() { return frame->ActiveView(); }
  // What the window shows once the events are handled.
  QImage Shown() {
    Pump();
    QCoreApplication::processEvents();
    View()->repaint();
    return View()->ScreenImage().copy();
  }
  // A full paint at the view's place now (the pan, if any, goes on from it).
  QImage FullPaint() {
    View()->Invalidate();
    View()->OnDraw();
    return View()->ScreenImage().copy();
  }
  static int Differing(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return -1;
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
      for (int x = 0; x < a.width(); ++x) n += a.pixel(x, y) != b.pixel(x, y);
    return n;
  }
  CFrameSettings savedSettings;
};

TEST_F(PanWindow, EveryPictureOfAPanIsTheFullPaintThere) {
  struct Case {
    const char* what;
    int strokes;  // the larger one is painted in bands by several threads
  } cases[] = {{"thousands", 3000}, {"in bands", 24000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    View()->OnViewCommand(CVuxWinView::ID_VIEW_ZOOMRESET);  // 拡大解除
    CObjManage* store = View()->GetDocument()->GetObjManage();
    const CPaperSpec* sheet = View()->GetDocument()->GetActivePaper();
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> ux(sheet->GetX() - 20, sheet->GetX() + sheet->GetWidth() + 20),
        uy(sheet->GetY() - 20, sheet->GetY() + sheet->GetHeight() + 20), ud(-40.0, 40.0), ul(-400.0, 400.0),
        ur(1.0, 30.0);
    for (int i = 0; i < c.strokes; ++i) {
      const double x = ux(rng), y = uy(rng);
      CStroke* s = nullptr;
      if (i % 6 == 3) s = new CArc(CDPoint(x, y), ur(rng), CArc::ARC, 0.3, 4.0);
      else if (i % 6 == 4) s = new CText(CString("No.12+5.0 測点"), CDPoint(x, y), 4.0, 4.0, 0.2, 0.0, 0);
      else if (i % 6 == 5) s = new CLine(CDPoint(x, y), CDPoint(x + ul(rng), y + ul(rng)));  // long: cut
      else s = new CLine(CDPoint(x, y), CDPoint(x + ud(rng), y + ud(rng)));
      s->SetProperty(PROP_LTYPE, i % 9);  // solid, dashed, dotted, dash-dotted …, thin and wide
      store->AddTail(s);
    }
    store->CountOneUp();
    View()->Invalidate();
    Shown();
    // Two wheel notches in about the middle: the sheet's frame runs through the picture.
    for (int notch = 0; notch < 2; ++notch) {
      QWheelEvent wheel(QPointF(380, 260), View()->mapToGlobal(QPointF(380, 260)), QPoint(), QPoint(0, 120),
                        Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
      QCoreApplication::sendEvent(View(), &wheel);
      Shown();
    }
    const QPoint grab(400, 300);
    QTest::mousePress(View(), Qt::MiddleButton, Qt::NoModifier, grab);
    const QPoint path[] = {{437, 277}, {376, 291}, {376, 340}, {300, 200}, {520, 420}};
    for (const QPoint& to : path) {
      QTest::mouseMove(View(), to);
      const QImage panned = Shown();
      EXPECT_EQ(Differing(panned, FullPaint()), 0) << "during the pan, at " << to.x() << ", " << to.y();
    }
    QTest::mouseMove(View(), QPoint(470, 390));
    QTest::mouseRelease(View(), Qt::MiddleButton, Qt::NoModifier, QPoint(470, 390));
    const QImage settled = Shown();
    EXPECT_FALSE(View()->LastPaintInterrupted());
    EXPECT_EQ(Differing(settled, FullPaint()), 0) << "once let go";
    store->SetSnapRect(nullptr, 1, CVect(-1e6, -1e6, 1e6, 1e6), 2, 0);
    store->EraseSnapedStroke(1, 0, 0);
    Pump();
  }
}

}  // namespace
