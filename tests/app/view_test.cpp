// The drawing view driven the way a user drives it: wheel, zoom commands,
// zoom window clicks through the command holder, arrow keys, scroll bars,
// middle-button pan and dropped files on the real CVuxWinView (offscreen),
// with the transform checked by where known paper points land in pixels.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QScrollBar>
#include <cmath>
#include <deque>
#include <filesystem>
#include <functional>
#include <limits>
#include <random>

#include "app/childframe.h"
#include "app/mainframe.h"
#include "settings/registry_settings.h"
#include "app/vuxwinapp.h"
#include "document/vuxwindoc.h"
#include "framework/commandsset.h"
#include "interfaces/vuxsub2/base/paper.h"
#include "interfaces/vuxsub2/store/objmanage.h"
#include "interfaces/vuxsub2/strokes/arc.h"
#include "interfaces/vuxsub2/strokes/image.h"
#include "interfaces/vuxsub2/strokes/line.h"
#include "interfaces/vuxsub2/strokes/stroke.h"
#include "interfaces/vuxsub2/strokes/text.h"
#include "interfaces/win/prompter_gtest.h"
#include "tests/app/widget_app.h"
#include "tests/support/temp_dir.h"
#include "view/viewcursors.h"
#include "view/viewrules.h"
#include "view/vuxwinview.h"

namespace {

// ---- the view's arithmetic ----

TEST(ViewRules, RulerStepFollowsTheSpan) {
  struct Case { double span; double step; int decimals; };
  const Case cases[] = {
      {37.0, 2.0, 0},       // d 3.7, e 1, g 3.7
      {0.037, 0.005, 3},    // d 0.0037, e 0.01 (exponent truncated toward 0), g 0.37
      {10.0, 1.0, 0},       // g 1
      {1.5, 0.2, 1},        // d 0.15, e 1, g 0.15
      {700.0, 50.0, 0},     // d 70, e 10, g 7
      {3000.0, 200.0, 0},   // d 300, e 100, g 3
  };
  for (const Case& c : cases) {
    const viewrules::RulerStep r = viewrules::ComputeRulerStep(c.span);
    ASSERT_TRUE(r.ok) << c.span;
    EXPECT_NEAR(r.step, c.step, c.step * 1e-12) << c.span;
    EXPECT_EQ(r.decimals, c.decimals) << c.span;
  }
}

TEST(ViewRules, RulerStepIsNeverZeroNanOrEndless) {
  const double inf = std::numeric_limits<double>::infinity();
  for (double span : {0.0, -5.0, std::nan(""), inf, -inf}) EXPECT_FALSE(viewrules::ComputeRulerStep(span).ok) << span;
  // Extreme but finite spans still give a finite positive step.
  for (double span : {1e-300, 1e300, std::numeric_limits<double>::denorm_min()}) {
    const viewrules::RulerStep r = viewrules::ComputeRulerStep(span);
    if (r.ok) {
      EXPECT_TRUE(std::isfinite(r.step) && r.step > 0) << span;
    }
  }
}

TEST(ViewRules, WheelFactorIsPositiveForAnyDelta) {
  EXPECT_DOUBLE_EQ(viewrules::WheelZoomFactor(120), 1.128);
  EXPECT_DOUBLE_EQ(viewrules::WheelZoomFactor(-120), 0.888);
  EXPECT_NEAR(viewrules::WheelZoomFactor(120) * viewrules::WheelZoomFactor(-120), 1.001664, 1e-12);
  // High-resolution wheels: small steps stay on the line, large ones are
  // whole notches one after another.
  EXPECT_DOUBLE_EQ(viewrules::WheelZoomFactor(15), 1.023);
  EXPECT_NEAR(viewrules::WheelZoomFactor(-240), 0.888 * 0.888, 1e-12);
  for (int delta : {-1200, -1009, -100000, 100000, 2147483647, -2147483647}) {
    const double f = viewrules::WheelZoomFactor(delta);
    EXPECT_TRUE(std::isfinite(f) && f > 0) << delta;
  }
}

TEST(ViewRules, SheetTabGeometry) {
  const viewrules::SheetTab small = viewrules::ComputeSheetTab(100, 400, 50);  // 300 px
  EXPECT_EQ(small.height, 6);
  EXPECT_EQ(small.width, 75);
  EXPECT_EQ(small.chamfer, 1);
  EXPECT_FALSE(small.hasText);
  EXPECT_EQ(small.rect, CRect(100, 44, 175, 51));
  const viewrules::SheetTab big = viewrules::ComputeSheetTab(0, 1000, 100);
  EXPECT_EQ(big.height, 12);
  EXPECT_EQ(big.width, 220);
  EXPECT_EQ(big.chamfer, 2);
  EXPECT_TRUE(big.hasText);
}

TEST(ViewRules, TabTextIsCutOnCharacterBoundaries) {
  // 220 px: up to 43 bytes fit; longer texts keep 40 bytes and "…".
  EXPECT_EQ(viewrules::FitTabText("用紙設定-1(A1)", 220), CString("用紙設定-1(A1)"));
  // Full-width characters count two bytes each: 21 of them (42 bytes) fit
  // within 43, 22 do not; then 20 characters (40 bytes) are kept.
  const CString kanji21 = CString("あいうえおかきくけこさしすせそたちつてとな");
  EXPECT_EQ(viewrules::FitTabText(kanji21, 220), kanji21);
  const CString kanji22 = kanji21 + "に";
  EXPECT_EQ(viewrules::FitTabText(kanji22, 220), CString("あいうえおかきくけこさしすせそたちつてと…"));
  // An odd byte budget never splits a character: 75 px keeps 11 bytes, so
  // "A" and five full-width characters.
  EXPECT_EQ(viewrules::FitTabText("Aあいうえおかきくけこ", 75), CString("Aあいうえお…"));
  // Tabs too narrow for any text keep "…" only.
  EXPECT_EQ(viewrules::FitTabText("用紙設定-1(A1)", 15), CString("…"));
}

TEST(ViewRules, DroppedPictureExtensions) {
  struct Case { const char* path; bool picture; };
  const Case cases[] = {{"/a/b.jpg", true}, {"/a/b.JPG", true}, {"/a/b.tif", true}, {"/a/b.TIF", true},
                        {"/a/b.bmp", true}, {"/a/b.BMP", true}, {"/a/b.png", true}, {"/a/b.PNG", true},
                        {"/a/b.Jpg", true},  {"/a/b.jpeg", true},  {"/a/b.TIFF", true}, {"/a/b.Png", true},
                        {"/a/b.zrv", false}, {"/a.png/b", false}, {"png", false},       {"", false},
                        {"/図面/写真.png", true}};
  for (const Case& c : cases) EXPECT_EQ(viewrules::IsDroppedPicture(c.path), c.picture) << c.path;
}

TEST(ViewCursors, KindsAndHotSpots) {
  EnsureWidgetApplication();
  struct Case { int kind; QPoint hot; };
  const Case cases[] = {{CURSOR_DRAW, {15, 15}}, {CURSOR_ZOOM, {7, 7}}, {CURSOR_SELECT, {15, 15}},
                        {CURSOR_SNAPHIT, {15, 15}}, {CURSOR_HAND_TURN, {13, 4}}, {CURSOR_HAND_MOVE, {13, 4}}};
  for (const Case& c : cases)
    for (int rev : {0, 1}) {
      auto cursor = viewcursors::Make(c.kind, rev);
      ASSERT_TRUE(cursor.has_value()) << c.kind;
      EXPECT_EQ(cursor->shape(), Qt::BitmapCursor);
      EXPECT_EQ(cursor->hotSpot(), c.hot) << c.kind;
      EXPECT_EQ(cursor->bitmap().size(), QSize(32, 32));
    }
  // The two sets differ for the first four kinds.
  EXPECT_NE(viewcursors::Make(CURSOR_DRAW, 0)->bitmap().toImage(), viewcursors::Make(CURSOR_DRAW, 1)->bitmap().toImage());
  EXPECT_EQ(viewcursors::Make(CURSOR_ARROW, 0)->shape(), Qt::ArrowCursor);
  EXPECT_FALSE(viewcursors::Make(5, 0).has_value());
  EXPECT_EQ(viewcursors::Make(CURSOR_WAIT, 0)->shape(), Qt::WaitCursor);
  EXPECT_FALSE(viewcursors::Make(9, 0).has_value());
}

// ---- the view in its window ----

std::deque<std::function<void()>> g_posted;

class ViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureWidgetApplication();
    CVuxWinApp::RegisterStrings();
    saved = AppFrameSettings();
    frame = new CMainFrame;
    ViewLinks links;
    links.activeView = [this]() -> IVuxView* { return view; };
    links.mainFrame = [this]() -> IMainFrame* { return frame; };
    links.post = [](std::function<void()> call) { g_posted.push_back(std::move(call)); };
    SetViewLinks(std::move(links));
    child = frame->NewDocument();
    view = child->GetView();
    view->SetClientSize(800, 600);
    view->OnInitialUpdate();
    view->OnDraw();
  }
  void TearDown() override {
    while (!g_posted.empty()) {
      auto call = std::move(g_posted.front());
      g_posted.pop_front();
      call();
    }
    child->GetDocument()->SetModifiedFlag(false);
    delete frame;
    SetViewLinks({});
    AppFrameSettings() = saved;
    CStroke::SetShowVertex(FALSE);
  }

  CViewInfo* VI() { return view->GetViewInfo(); }
  CVuxWinDoc* Doc() { return child->GetDocument(); }
  COLORREF Pixel(CPoint p) {
    QColor c = view->ScreenImage().pixelColor(p.x, p.y);
    return RGB(c.red(), c.green(), c.blue());
  }
  bool NearlyEqual(const CDPoint& a, const CDPoint& b, double tol) {
    return std::abs(a.x - b.x) <= tol && std::abs(a.y - b.y) <= tol;
  }

  CFrameSettings saved;
  CMainFrame* frame = nullptr;
  CChildFrame* child = nullptr;
  CVuxWinView* view = nullptr;
};

TEST_F(ViewTest, WheelNotchForwardThenBackKeepsThePointUnderTheCursor) {
  const double z0 = VI()->GetZoomFactor();
  const CPoint cursor(300, 200);
  // The fixed point is the cursor plus 4 pixels on each axis.
  const CDPoint under = VI()->ViewToPap(CPoint(304, 204));
  QWheelEvent forward(QPointF(300, 200), QPointF(300, 200), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
  QApplication::sendEvent(view, &forward);
  EXPECT_NEAR(VI()->GetZoomFactor(), z0 * 1.128, 1e-9);
  EXPECT_TRUE(view->IsZoomed());
  view->OnMouseWheel(-120, cursor);
  EXPECT_NEAR(VI()->GetZoomFactor() / z0, 1.001664, 1e-9);
  EXPECT_TRUE(NearlyEqual(VI()->ViewToPap(CPoint(304, 204)), under, 1e-9));
  // A huge delta of a high-resolution wheel still zooms out, never flips.
  view->OnMouseWheel(-100000, cursor);
  EXPECT_GT(VI()->GetZoomFactor(), 0.0);
  EXPECT_LT(VI()->GetZoomFactor(), z0);
}

TEST_F(ViewTest, ZoomOutTwiceFromFourGivesOneAboutTheSameCentre) {
  VI()->SetZoomFactor(4.0);
  VI()->SetCenter(CDPoint(123.0, 456.0));
  ASSERT_TRUE(view->OnViewCommand(CVuxWinView::ID_VIEW_ZOOMOUT));
  view->OnViewCommand(CVuxWinView::ID_VIEW_ZOOMOUT);
  EXPECT_DOUBLE_EQ(VI()->GetZoomFactor(), 1.0);
  EXPECT_DOUBLE_EQ(VI()->GetCenter().x, 123.0);
  EXPECT_DOUBLE_EQ(VI()->GetCenter().y, 456.0);
  EXPECT_TRUE(view->IsZoomed());
}

TEST_F(ViewTest, ZoomResetFitsTheSheetAndCentresTheBars) {
  view->OnMouseWheel(360, CPoint(10, 10));
  view->OnArrowKey(Qt::Key_Right);
  EXPECT_NE(child->HorzScrollBar()->value(), 0);
  view->OnViewCommand(CVuxWinView::ID_VIEW_ZOOMRESET);
  EXPECT_FALSE(view->IsZoomed());
  EXPECT_EQ(child->HorzScrollBar()->value(), 0);
  EXPECT_EQ(child->VertScrollBar()->value(), 0);
  // The sheet's corners land inside the client area, its middle at the middle.
  const CPaperSpec* s = Doc()->GetActivePaper();
  const CPoint mid = VI()->PapToView(s->GetX() + s->GetWidth() / 2, s->GetY() + s->GetHeight() / 2);
  EXPECT_EQ(mid, CPoint(400, 300));
  const CPoint lo = VI()->PapToView(s->GetX(), s->GetY());
  const CPoint hi = VI()->PapToView(s->GetX() + s->GetWidth(), s->GetY() + s->GetHeight());
  EXPECT_TRUE(lo.x >= 0 && hi.x <= 800 && hi.y >= 0 && lo.y <= 600);
}

TEST_F(ViewTest, FitAllSheetsAndModelAreaAndVertexDisplay) {
  // A second sheet to the right of the first.
  auto* second = new CPaperSpec(420.0, 297.0, 10.0, 3, CString("用紙設定-2"));
  second->SetPosition(1000.0, 0.0);
  Doc()->GetPaperArray()->Add(second);
  view->OnViewCommand(CVuxWinView::ID_VIEW_FITALL);
  EXPECT_FALSE(view->IsZoomed());
  const CPoint right = VI()->PapToView(1420.0, 297.0);
  const CPoint left = VI()->PapToView(0.0, 0.0);
  EXPECT_TRUE(left.x >= 0 && right.x <= 800) << left.x << " " << right.x;

  auto* line = new CLine(CDPoint(100, 100), CDPoint(140, 120));
  Doc()->GetObjManage()->AddTail(line);
  view->OnViewCommand(CVuxWinView::ID_VIEW_MODELAREA);
  EXPECT_EQ(VI()->PapToView(120.0, 110.0), CPoint(400, 300));

  EXPECT_FALSE(view->IsViewCommandChecked(CVuxWinView::ID_VIEW_SHOWVERTEX));
  view->OnViewCommand(CVuxWinView::ID_VIEW_SHOWVERTEX);
  EXPECT_TRUE(CStroke::IsShowVertex());
  EXPECT_TRUE(view->IsViewCommandChecked(CVuxWinView::ID_VIEW_SHOWVERTEX));
  view->OnViewCommand(CVuxWinView::ID_VIEW_SHOWVERTEX);
  EXPECT_FALSE(CStroke::IsShowVertex());
  EXPECT_TRUE(view->OnViewCommand(CVuxWinView::ID_VIEW_PROPERTY));
  EXPECT_FALSE(view->OnViewCommand(12345));
}

TEST_F(ViewTest, ZoomWindowThroughTheHolderWithClicks) {
  const QImage before = view->ScreenImage().copy();
  ASSERT_TRUE(view->OnViewCommand(CVuxWinView::ID_VIEW_ZOOMWINDOW));
  EXPECT_EQ(GetViewCursorKind(), CURSOR_ZOOM);
  EXPECT_TRUE(view->IsViewCommandChecked(CVuxWinView::ID_VIEW_ZOOMWINDOW));
  const CDPoint p1 = VI()->ViewToPap(CPoint(100, 100)), p2 = VI()->ViewToPap(CPoint(300, 250));
  CCommandsSet* h = view->GetCommands();
  h->OnLButtonDown(CPoint(100, 100));
  h->OnMouseMove(CPoint(200, 180));
  h->OnMouseMove(CPoint(300, 250));
  h->OnLButtonDown(CPoint(300, 250));
  EXPECT_EQ(h->IsZoomActive(), 0);
  EXPECT_EQ(GetViewCursorKind(), CURSOR_SELECT);
  EXPECT_TRUE(view->IsZoomed());
  EXPECT_NEAR(VI()->GetZoomFactor(), std::min(800 / std::abs(p2.x - p1.x), 600 / std::abs(p2.y - p1.y)), 1e-9);
  // The window's middle is now the client's middle.
  EXPECT_TRUE(NearlyEqual(VI()->GetCenter(), (p1 + p2) / 2.0, 1e-9));
  (void)before;
}

TEST_F(ViewTest, AZoomWindowThinnerThanAFewPixelsIsIgnored) {
  view->OnDraw();
  const QImage before = view->ScreenImage().copy();
  const double z0 = VI()->GetZoomFactor();
  const CDPoint c0 = VI()->GetCenter();
  for (CPoint second : {CPoint(100, 300), CPoint(102, 100), CPoint(300, 101)}) {
    view->OnViewCommand(CVuxWinView::ID_VIEW_ZOOMWINDOW);
    CCommandsSet* h = view->GetCommands();
    h->OnLButtonDown(CPoint(100, 100));
    h->OnMouseMove(second);
    h->OnLButtonDown(second);
    EXPECT_EQ(h->IsZoomActive(), 0);
    EXPECT_EQ(GetViewCursorKind(), CURSOR_SELECT);
    EXPECT_DOUBLE_EQ(VI()->GetZoomFactor(), z0);
    EXPECT_TRUE(NearlyEqual(VI()->GetCenter(), c0, 0));
    EXPECT_FALSE(view->IsZoomed());
  }
  (void)before;
}

TEST_F(ViewTest, ArrowKeysAndScrollBarsMoveTheView) {
  const CDPoint c0 = VI()->GetCenter();
  const CDPoint r = VI()->GetScrollRanges();
  QKeyEvent up(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
  QApplication::sendEvent(view, &up);
  // Up: the content moves down, the centre's y grows by a quarter of the height.
  EXPECT_NEAR(VI()->GetCenter().y, c0.y + r.y * 0.25, 1e-9);
  EXPECT_EQ(child->VertScrollBar()->value(), view->GetScrollPos().y);
  EXPECT_LT(child->VertScrollBar()->value(), 0);
  view->OnArrowKey(Qt::Key_Down);
  view->OnArrowKey(Qt::Key_Left);
  EXPECT_NEAR(VI()->GetCenter().x, c0.x - r.x * 0.25, 1e-9);
  EXPECT_EQ(child->HorzScrollBar()->value(), view->GetScrollPos().x);
  EXPECT_LT(view->GetScrollPos().x, 0);
  EXPECT_FALSE(view->OnArrowKey(Qt::Key_A));

  // The thumb dragged to the right end and released: the sheet's right
  // neighbourhood shows (the bar's end is one sheet beyond the sheet).
  QScrollBar* bar = child->HorzScrollBar();
  bar->setSliderDown(true);
  bar->setSliderPosition(1000);
  bar->setSliderDown(false);
  const CPaperSpec* s = Doc()->GetActivePaper();
  EXPECT_NEAR(VI()->GetCenter().x, s->GetX() + 2 * s->GetWidth(), 1e-9);
  EXPECT_EQ(bar->value(), 1000);
  // A line step on the bar moves by a quarter of the visible width.
  const double x = VI()->GetCenter().x;
  child->HorzScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
  EXPECT_NEAR(VI()->GetCenter().x, x - VI()->GetScrollRanges().x * 0.25, 1e-9);
  EXPECT_EQ(child->HorzScrollBar()->value(), view->GetScrollPos().x);
}

TEST_F(ViewTest, MiddleButtonPanKeepsTheGrabbedPointUnderTheCursor) {
  const CDPoint grabbed = VI()->ViewToPap(CPoint(200, 150));
  view->OnMButtonDown(CPoint(200, 150));
  EXPECT_EQ(view->ShownCursorKind(), CURSOR_HAND_MOVE);
  view->OnMouseMove(CPoint(260, 120));
  view->OnMouseMove(CPoint(330, 90));
  EXPECT_TRUE(NearlyEqual(VI()->ViewToPap(CPoint(330, 90)), grabbed, 1e-9));
  view->OnMButtonUp();
  view->OnMouseMove(CPoint(10, 10));
  EXPECT_TRUE(NearlyEqual(VI()->ViewToPap(CPoint(330, 90)), grabbed, 1e-9));
}

// While the middle button pans, each picture is the finished one moved,
// with the strips it uncovers and whatever meets the pictures' edges drawn
// anew: the whole picture is the one a full repaint gives there (strokes
// crossing the strips' edges, texts, arcs, dashed types, the dotted grid),
// and so is the picture once the button is let go.
TEST_F(ViewTest, APanMovesThePictureAndDrawsTheUncoveredStrips) {
  AppFrameSettings().ShowMemori = 0;
  std::mt19937 rng(5);
  const CPaperSpec* sheet = Doc()->GetActivePaper();
  std::uniform_real_distribution<double> ux(sheet->GetX() - 50, sheet->GetX() + sheet->GetWidth() + 50),
      uy(sheet->GetY() - 50, sheet->GetY() + sheet->GetHeight() + 50), ud(-60.0, 60.0), ur(1.0, 30.0);
  CObjManage* store = Doc()->GetObjManage();
  for (int i = 0; i < 3000; ++i) {
    const double x = ux(rng), y = uy(rng);
    CStroke* s = nullptr;
    if (i % 5 == 3) s = new CArc(CDPoint(x, y), ur(rng), CArc::ARC, 0.3, 4.0);
    else if (i % 5 == 4) s = new CText(CString("No.12+5.0 測点"), CDPoint(x, y), 4.0, 4.0, 0.2, 0.0, 0);
    else s = new CLine(CDPoint(x, y), CDPoint(x + ud(rng), y + ud(rng)));
    s->SetProperty(PROP_LTYPE, i % 9);
    store->AddTail(s);
  }
  view->OnMouseWheel(360, CPoint(400, 300));
  view->OnDraw();
  ASSERT_FALSE(view->LastPaintInterrupted());
  QImage before = view->ScreenImage().copy();
  struct Move { CPoint from, to; };
  const Move moves[] = {{{400, 300}, {437, 277}}, {{437, 277}, {376, 291}}, {{376, 291}, {376, 340}}};
  for (const Move& m : moves) {
    view->OnMButtonDown(m.from);
    view->OnMouseMove(m.to);
    view->OnDraw();
    ASSERT_FALSE(view->LastPaintInterrupted());
    const QImage panned = view->ScreenImage().copy();
    view->OnMButtonUp();
    view->OnDraw();
    const QImage full = view->ScreenImage().copy();
    view->Invalidate();
    view->OnDraw();
    EXPECT_TRUE(full == view->ScreenImage()) << "not painted in full after the pan to " << m.to.x << ", " << m.to.y;
    const int dx = m.to.x - m.from.x, dy = m.to.y - m.from.y;
    const QRect old = before.rect();
    int moved = 0, strip = 0, stripPixels = 0, stripInk = 0;
    for (int y = 0; y < full.height(); ++y)
      for (int x = 0; x < full.width(); ++x) {
        if (old.contains(x - dx, y - dy)) {
          moved += panned.pixel(x, y) != full.pixel(x, y);
        } else {
          ++stripPixels;
          strip += panned.pixel(x, y) != full.pixel(x, y);
          stripInk += full.pixel(x, y) != full.pixel(0, full.height() - 1);
        }
      }
    EXPECT_EQ(moved, 0) << "pan to " << m.to.x << ", " << m.to.y;
    EXPECT_EQ(strip, 0) << "pan to " << m.to.x << ", " << m.to.y;
    EXPECT_GT(stripPixels, 0);
    EXPECT_GT(stripInk, stripPixels / 20);  // the strips show strokes
    before = full;
  }
}

TEST_F(ViewTest, DroppedFiles) {
  testsupport::TempDir dir("zorek5-view-drop");
  QImage picture(40, 20, QImage::Format_RGB32);
  picture.fill(Qt::red);
  ASSERT_TRUE(picture.save(QString::fromStdString(dir / "photo.png")));
  std::vector<CString> passedOn;
  view->onDropOther = [&](const CString& p) { passedOn.push_back(p); };
  CObjManage* store = Doc()->GetObjManage();

  // A picture lands centred on the paper point under the cursor, 0.2 mm per pixel.
  const CPoint at(400, 300);
  const CDPoint p = VI()->ViewToPap(at);
  view->DropFiles({CString(dir / "photo.png"), CString(dir / "other.zrv")}, at);
  ASSERT_EQ(store->GetCount(), 1);
  auto* image = dynamic_cast<CImageObject*>(store->GetStrokeList()->GetAt(0));
  ASSERT_NE(image, nullptr);
  EXPECT_TRUE(NearlyEqual(*image->GetDefPoint(0), CDPoint(p.x - 4, p.y - 2), 1e-9));
  EXPECT_TRUE(NearlyEqual(*image->GetDefPoint(1), CDPoint(p.x + 4, p.y + 2), 1e-9));
  EXPECT_TRUE(passedOn.empty());
  // One undo step takes it away.
  Doc()->OnUndo();
  EXPECT_EQ(store->GetCount(), 0);

  // Other files go to the main frame unchanged.
  view->DropFiles({CString(dir / "drawing.zrv"), CString(dir / "photo.png")}, at);
  EXPECT_EQ(passedOn, (std::vector<CString>{CString(dir / "drawing.zrv")}));
  EXPECT_EQ(store->GetCount(), 0);
  // Extensions in any case are pictures.
  std::filesystem::copy_file(dir / "photo.png", dir / "photo.Png");
  view->DropFiles({CString(dir / "photo.Png")}, at);
  EXPECT_EQ(store->GetCount(), 1);
  // A picture that cannot be read is told, and nothing is added.
  ASSERT_TRUE(testsupport::WriteBytes(dir / "broken.JPEG", "not a picture"));
  {
    TestPrompter prompts;
    prompts.AnswerMessageBox(IDOK, "画像ファイルを読み込めません。");
    view->DropFiles({CString(dir / "broken.JPEG")}, at);
    ASSERT_EQ(prompts.Shown().size(), 1u);
    EXPECT_NE(prompts.Shown()[0].text.Find("broken.JPEG"), -1);
  }
  EXPECT_EQ(store->GetCount(), 1);
  EXPECT_EQ(passedOn.size(), 1u);
}

TEST_F(ViewTest, GridPassesFollowTheirDisplayModes) {
  AppFrameSettings().viewMainGrid = kGridAlways;
  AppFrameSettings().viewSubGrid = kGridInGridMode;
  const COLORREF grid = AppFrameSettings().GridColor;
  const CPaperSpec* s = Doc()->GetActivePaper();
  // Pixels along a main-grid line (x0 + 100) and a sub-grid line (x0 + 30).
  auto litAlong = [&](double x) {
    int lit = 0;
    for (double y = s->GetY() + 20; y < s->GetY() + 80; y += 0.5)
      if (Pixel(VI()->PapToView(x, y)) == grid) ++lit;
    return lit;
  };
  frame->SetSnapMode(COORD_FREE);
  view->OnDraw();
  EXPECT_GT(litAlong(s->GetX() + 100), 20);
  EXPECT_EQ(litAlong(s->GetX() + 30), 0);
  frame->SetSnapMode(COORD_GRID);
  view->OnDraw();
  EXPECT_GT(litAlong(s->GetX() + 100), 20);
  EXPECT_GT(litAlong(s->GetX() + 30), 5);  // dotted
  frame->SetSnapMode(COORD_GRID);  // chosen again: free
}

TEST_F(ViewTest, ActiveSheetTabIsFilledAndTheRulerDrawn) {
  AppFrameSettings().ShowMemori = 1;
  view->OnDraw();
  const COLORREF grid = AppFrameSettings().GridColor;
  const CPaperSpec* s = Doc()->GetActivePaper();
  const CPoint topLeft = VI()->PapToView(s->GetX(), s->GetY() + s->GetHeight());
  const int w = VI()->PapToView(s->GetX() + s->GetWidth(), 0).x - topLeft.x;
  const viewrules::SheetTab tab = viewrules::ComputeSheetTab(topLeft.x, topLeft.x + w, topLeft.y);
  ASSERT_GE(tab.height, 8);
  // The chamfered tab is filled near its right end, above the sheet's edge.
  EXPECT_EQ(Pixel(CPoint(topLeft.x + tab.width - 4, topLeft.y - tab.height / 2)), grid);
  // The ruler's lines: vertical at H / 8, horizontal at H - H / 8 - 1.
  EXPECT_EQ(Pixel(CPoint(600 / 8, 10)), grid);
  EXPECT_EQ(Pixel(CPoint(790, 600 - 600 / 8 - 1)), grid);
  // A view one pixel high still paints (the ruler's span is 0: no ticks).
  view->SetClientSize(300, 1);
  view->OnDraw();
  view->SetClientSize(1, 1);
  view->OnDraw();
}

TEST_F(ViewTest, OriginMarkShowsAtTheCoordinateOrigin) {
  *Doc()->GetCoordOriginPoint() = CDPoint(200, 200);
  view->ShowOriginMark(1);
  view->OnDraw();
  const CPoint o = VI()->PapToView(200, 200);
  int yellow = 0;
  for (int dx = -6; dx <= 6; ++dx)
    for (int dy = -6; dy <= 6; ++dy)
      if (Pixel(CPoint(o.x + dx, o.y + dy)) == RGB(255, 255, 0)) ++yellow;
  EXPECT_GT(yellow, 4);
  view->ShowOriginMark(0);
  view->OnDraw();
  yellow = 0;
  for (int dx = -6; dx <= 6; ++dx)
    for (int dy = -6; dy <= 6; ++dy)
      if (Pixel(CPoint(o.x + dx, o.y + dy)) == RGB(255, 255, 0)) ++yellow;
  EXPECT_EQ(yellow, 0);
}

TEST_F(ViewTest, AnInterruptedPaintLeavesTheQuickPreview) {
  auto* line = new CLine(CDPoint(100, 300), CDPoint(700, 300));
  line->SetProperty(0, 0);
  Doc()->GetObjManage()->AddTail(line);
  // Enough strokes for the paint to look for a stop request.
  for (int i = 0; i < 2 * CMyObList::ViewRectCount; ++i)
    Doc()->GetObjManage()->AddTail(new CLine(CDPoint(380 + i % 10, 305), CDPoint(381 + i % 10, 306)));
  view->OnDraw();
  ASSERT_FALSE(view->LastPaintInterrupted());
  const CPoint before = VI()->PapToView(400, 300);
  const COLORREF ink = Pixel(before);
  ASSERT_NE(ink, AppFrameSettings().BackColor);
  // Two notches in about the client's middle; the paint is stopped at once.
  view->OnMouseWheel(240, CPoint(396, 100));
  view->stopRequested = [] { return true; };
  view->OnDraw();
  view->stopRequested = nullptr;
  EXPECT_TRUE(view->LastPaintInterrupted());
  // The old picture, moved and scaled, shows the line at its new place.
  const CPoint after = VI()->PapToView(400, 300);
  ASSERT_NE(after.y, before.y);
  bool found = false;
  for (int dy = -2; dy <= 2; ++dy) found = found || Pixel(CPoint(after.x, after.y + dy)) != AppFrameSettings().BackColor;
  EXPECT_TRUE(found);
  // The next paint finishes.
  view->OnDraw();
  EXPECT_FALSE(view->LastPaintInterrupted());
  EXPECT_EQ(Pixel(after), ink);
}

}  // namespace
