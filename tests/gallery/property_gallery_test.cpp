// The property sheets with every page shown, pictured as the user sees them:
// gallery/CStrokePropertySheet_<n>.png for the object property sheet on a
// selection of every stroke kind, one picture per page, and the same for
// the dimension and leader settings sheet.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include <QApplication>
#include <QImage>
#include <QPixmap>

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
#include "interfaces/win_qt/dialog_widget.h"

namespace {

std::filesystem::path GalleryDir() {
  const std::filesystem::path dir = std::filesystem::path(ZOREK5_BIN_DIR).parent_path() / "gallery";
  std::filesystem::create_directories(dir);
  return dir;
}

void Save(QWidget& w, const std::string& name) {
  QApplication::processEvents();
  const QImage picture = w.grab().toImage();
  ASSERT_FALSE(picture.isNull());
  const std::filesystem::path file = GalleryDir() / (name + ".png");
  EXPECT_TRUE(picture.save(QString::fromStdString(file.string()), "PNG")) << file;
}

TEST(PropertyGallery, EveryPageOfTheObjectPropertySheet) {
  CMyObList list;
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

  CLayerActivation layers;
  CLTypeArray ltypes;
  ltypes.Add(new CLineType2("実線", 0, 1, RGB(0, 0, 0), RGB(0, 0, 0)));
  ltypes.Add(new CLineType2("破線 赤", 1, 2, RGB(255, 0, 0), RGB(255, 0, 0)));
  CCombo1Array scales;
  scales.AddScale(100);
  scales.AddScale(500);

  CStkPropertyPage::m_nLastPage = 0;
  CStrokePropertySheet sheet;
  sheet.SetStrokeList(&list);
  sheet.SetDrawingTables(&layers, &ltypes, &scales);
  ASSERT_EQ(sheet.AddTypePages(), 11);
  sheet.CreateModeless();
  std::unique_ptr<DialogWidget> w(MakeDialogWidget(sheet, nullptr));
  w->show();
  for (int i = 0; i < sheet.GetPageCount(); ++i) {
    ASSERT_TRUE(sheet.SetActivePage(i));
    CPropertyPage* page = sheet.GetPage(i);
    SCOPED_TRACE(page->DialogName().c_str());
    Save(*w, page->DialogName().str());
  }
  w->hide();
  w.reset();
  sheet.DestroyWindow();
  list.DeleteAll();
}

TEST(PropertyGallery, EveryPageOfTheDimensionSettingsSheet) {
  CLTypeArray ltypes;
  ltypes.Add(new CLineType2("実線", 0, 1, RGB(0, 0, 0), RGB(0, 0, 0)));
  ltypes.Add(new CLineType2("破線 赤", 1, 2, RGB(255, 0, 0), RGB(255, 0, 0)));
  CSizePropertySheet sheet;
  sheet.SetLineTypes(&ltypes);
  sheet.SetLineTypeIndexes(0, 1);
  sheet.CreateModeless();
  std::unique_ptr<DialogWidget> w(MakeDialogWidget(sheet, nullptr));
  w->show();
  for (int i = 0; i < sheet.GetPageCount(); ++i) {
    ASSERT_TRUE(sheet.SetActivePage(i));
    Save(*w, sheet.GetPage(i)->DialogName().str());
  }
  w->hide();
  w.reset();
  sheet.DestroyWindow();
}

}  // namespace
