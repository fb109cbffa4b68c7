// The property sheets with every page shown, pictured as the user sees them:
// gallery/CStrokePropertySheet_<n>.png for the object property sheet on a
// selection of every stroke kind, one picture per page, and the same for
// the dimension and leader settings sheet; gallery/CCom120_Dlg_<n>.png for
// the pages of the anchor dialog on a grid of 3 tiers by 5 columns.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QComboBox>
#include <QAbstractItemView>
#include <QStyle>
#include <QStyleOptionComboBox>

#include "dialogs/sizepropertysheet.h"
#include "dialogs/strokepropertysheet.h"
#include "interfaces/vuxsub2/base/layer.h"
#include "interfaces/vuxsub2/base/linetype.h"
#include "interfaces/vuxsub2/base/scalelist.h"
#include "interfaces/vuxsub2/store/myoblist.h"
#include "interfaces/vuxsub2/strokes/arc.h"
#include "interfaces/vuxsub2/strokes/block.h"
#include "interfaces/vuxsub2/strokes/ellipse.h"
#include "interfaces/vuxsub2/strokes/hatch.h"
#include "interfaces/vuxsub2/strokes/image.h"
#include "interfaces/vuxsub2/strokes/line.h"
#include "interfaces/vuxsub2/strokes/pointmark.h"
#include "interfaces/vuxsub2/strokes/pullout.h"
#include "interfaces/vuxsub2/strokes/size.h"
#include "interfaces/vuxsub2/strokes/spline.h"
#include "interfaces/vuxsub2/strokes/text.h"
#include "interfaces/vuxsub2/widgets/arrowcombo.h"
#include "dialogs/strokepropertypages.h"
#include "interfaces/win_qt/dialog_widget.h"
#include "tests/gallery/layout_check.h"
#include "slope/anchors/calcprogressdlg.h"
#include "slope/anchors/com120.h"
#include "slope/anchors/com120dlg.h"
#include "slope/state/runstate.h"
#include "tests/slope/anchors/anchor_fixtures.h"

namespace {

std::filesystem::path GalleryDir() {
  const std::filesystem::path dir = std::filesystem::path(ZOREK5_BIN_DIR).parent_path() / "gallery";
  std::filesystem::create_directories(dir);
  return dir;
}

// Saves the picture of the sheet as shown, after checking the layout of the
// shown page and of the sheet's own buttons.
void Save(QWidget& w, const std::string& name) {
  QApplication::processEvents();
  for (const std::string& fault : layout_check::WindowFaults(w)) ADD_FAILURE() << fault;
  for (const std::string& fault : layout_check::FrameFaults(w)) ADD_FAILURE() << fault;
  const QImage picture = w.grab().toImage();
  ASSERT_FALSE(picture.isNull());
  const std::filesystem::path file = GalleryDir() / (name + ".png");
  EXPECT_TRUE(picture.save(QString::fromStdString(file.string()), "PNG")) << file;
}

// The object property sheet on a selection of every stroke kind, open
// off-screen on the drawing's tables (256 layers, two line types, two scales).
struct ObjectSheet {
  ObjectSheet() {
    list.AddTail(new CLine(std::vector<CDPoint>{{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}));
    list.AddTail(new CArc(CDPoint(50, 50), 10, CArc::ARC, 0, 1.5));
    list.AddTail(new CEllipse(CDPoint(80, 50), 0.3, 0, 0, 0, 20, 10));
    auto* curve = new CSpline;
    for (auto p : {CDPoint(0, 0), CDPoint(5, 9), CDPoint(10, 0)}) curve->AddPt(p);
    list.AddTail(curve);
    list.AddTail(new CText("文字列", CDPoint(10, 10), 5, 5, 0, 0));
    list.AddTail(new CPulloutLine);
    list.AddTail(new CSizeLine(CDPoint(0, 0), CDPoint(30, 0)));
    auto* hatch = new CHatch;
    const CLine outline(std::vector<CDPoint>{{0, 0}, {20, 0}, {20, 20}, {0, 20}, {0, 0}});
    hatch->Create(&outline, "_NORMAL_CROSS", 45, 2, 0);
    list.AddTail(hatch);
    list.AddTail(new CPointMark(CDPoint(5, 5), 2, 10));
    list.AddTail(new CBlock);
    auto* image = new CImageObject;
    image->SetFilePath("/home/user/図面/写真.png");
    list.AddTail(image);
    ltypes.Add(new CLineType2("実線", 0, 1, RGB(0, 0, 0), RGB(0, 0, 0)));
    ltypes.Add(new CLineType2("破線 赤", 1, 2, RGB(255, 0, 0), RGB(255, 0, 0)));
    scales.AddScale(100);
    scales.AddScale(500);
    CStkPropertyPage::m_nLastPage = 0;
    sheet.SetStrokeList(&list);
    sheet.SetDrawingTables(&layers, &ltypes, &scales);
    pages = sheet.AddTypePages();
    sheet.CreateModeless();
    w.reset(MakeDialogWidget(sheet, nullptr));
    w->show();
  }
  ~ObjectSheet() {
    w->hide();
    w.reset();
    sheet.DestroyWindow();
    list.DeleteAll();
  }
  CMyObList list;
  CLayerActivation layers;
  CLTypeArray ltypes;
  CCombo1Array scales;
  CStrokePropertySheet sheet;
  int pages = 0;
  std::unique_ptr<DialogWidget> w;
};

TEST(PropertyGallery, EveryPageOfTheObjectPropertySheet) {
  ObjectSheet s;
  ASSERT_EQ(s.pages, 11);
  for (int i = 0; i < s.sheet.GetPageCount(); ++i) {
    ASSERT_TRUE(s.sheet.SetActivePage(i));
    CPropertyPage* page = s.sheet.GetPage(i);
    SCOPED_TRACE(page->DialogName().c_str());
    Save(*s.w, page->DialogName().str());
  }
}

// The dimension and leader settings sheet, open off-screen on two line types.
struct SettingsSheet {
  SettingsSheet() {
    ltypes.Add(new CLineType2("実線", 0, 1, RGB(0, 0, 0), RGB(0, 0, 0)));
    ltypes.Add(new CLineType2("破線 赤", 1, 2, RGB(255, 0, 0), RGB(255, 0, 0)));
    sheet.SetLineTypes(&ltypes);
    sheet.SetLineTypeIndexes(0, 1);
    sheet.CreateModeless();
    w.reset(MakeDialogWidget(sheet, nullptr));
    w->show();
  }
  ~SettingsSheet() {
    w->hide();
    w.reset();
    sheet.DestroyWindow();
  }
  CLTypeArray ltypes;
  CSizePropertySheet sheet;
  std::unique_ptr<DialogWidget> w;
};

// The pixels of a closed combo outside its field (the frame and the
// drop-down button) that differ between showing item `a` and item `b`.
int FaceChangesOutsideTheField(CDialog& page, QComboBox& combo, UINT id, int a, int b) {
  page.SetCurSel(id, a);
  QApplication::processEvents();
  const QImage first = combo.grab().toImage();
  page.SetCurSel(id, b);
  QApplication::processEvents();
  const QImage second = combo.grab().toImage();
  QStyleOptionComboBox opt;
  opt.initFrom(&combo);
  opt.editable = false;
  opt.frame = true;
  const QRect field = combo.style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, &combo);
  int changed = 0;
  for (int y = 0; y < first.height(); ++y)
    for (int x = 0; x < first.width(); ++x)
      if (!field.contains(x, y)) changed += first.pixel(x, y) != second.pixel(x, y);
  return changed;
}

// Every end-mark combo shows its longest item ("塗り矢印") whole, on the
// pages of the dimensions and the leaders and on the settings sheet's pages:
// nothing of the item spills over the drop-down button or off the face.
void ExpectEndMarksFit(CPropertySheet& sheet, DialogWidget& w) {
  int combos = 0;
  for (int i = 0; i < sheet.GetPageCount(); ++i) {
    ASSERT_TRUE(sheet.SetActivePage(i));
    CPropertyPage* page = sheet.GetPage(i);
    QApplication::processEvents();
    for (UINT id : page->ControlIds()) {
      if (!dynamic_cast<CArrowComboBox*>(page->GetSubclassed(id))) continue;
      auto* combo = qobject_cast<QComboBox*>(w.ControlWidget(id));
      ASSERT_NE(combo, nullptr) << id;
      ++combos;
      EXPECT_EQ(FaceChangesOutsideTheField(*page, *combo, id, -1, 2), 0) << page->DialogName().c_str() << " " << id;
    }
  }
  EXPECT_GT(combos, 0);
}

TEST(PropertyGallery, EndMarksShowTheirWholeText) {
  {
    ObjectSheet s;
    ExpectEndMarksFit(s.sheet, *s.w);
  }
  SettingsSheet s;
  ExpectEndMarksFit(s.sheet, *s.w);
}

// The layer combo of the general page lists the drawing's 256 layers in a
// list of the resource's height that scrolls, not one as tall as the screen.
TEST(PropertyGallery, TheLayerListOpensAtItsResourcesHeight) {
  ObjectSheet s;
  ASSERT_TRUE(s.sheet.SetActivePage(0));
  QApplication::processEvents();
  auto* combo = qobject_cast<QComboBox*>(s.w->ControlWidget(CStrokePropertyPage1::IDC_LAYER));
  ASSERT_NE(combo, nullptr);
  ASSERT_EQ(combo->count(), 256);
  const auto* panel = dynamic_cast<const DialogPanel*>(combo->parentWidget());
  ASSERT_NE(panel, nullptr);
  const DialogControl* c = s.sheet.GetPage(0)->Template().Find(CStrokePropertyPage1::IDC_LAYER);
  ASSERT_NE(c, nullptr);
  const int resource = panel->ToPixels(c->x, c->y, c->cx, c->cy).height();
  combo->showPopup();
  QApplication::processEvents();
  const int open = combo->view()->window()->height();
  combo->hidePopup();
  EXPECT_GT(open, combo->height());
  EXPECT_LE(open, resource);
}

TEST(PropertyGallery, EveryPageOfTheDimensionSettingsSheet) {
  SettingsSheet s;
  for (int i = 0; i < s.sheet.GetPageCount(); ++i) {
    ASSERT_TRUE(s.sheet.SetActivePage(i));
    Save(*s.w, s.sheet.GetPage(i)->DialogName().str());
  }
}

TEST(PropertyGallery, EveryPageOfTheAnchorDialogOnAThreeByFiveGrid) {
  InstallSlopeRunState();
  SlopeAnchorsRun& run = CCom120::Run();
  CAncArray g = anctest::Face(3, 5);
  g.m_strSteelKind = "SEEE F70TA";
  g.m_strMethod = "永久アンカー";
  g.m_dDesignLoad = 400.0;
  g.m_nAngle = 45;
  g.m_nDrillDia = 135;
  run.m_anchor.Copy(&g);
  CalcProgressShared progress = CalcProgressShared::Instant();
  CCom120_Dlg dlg;
  dlg.SetProgressShared(&progress);
  dlg.SetAncData(&run.m_anchor, &run.m_ancType, &run.m_ancSettei, 0);
  std::unique_ptr<DialogWidget> w(MakeDialogWidget(dlg, nullptr));
  w->show();
  for (int i = 0; i < dlg.GetPageCount(); ++i) {
    ASSERT_TRUE(dlg.UserShowPage(i));
    Save(*w, "CCom120_Dlg_" + std::to_string(i));
  }
  w->hide();
  InstallSlopeRunState();
}

}  // namespace
