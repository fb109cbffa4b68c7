// Opens every dialog the program registered, off-screen, checks its caption,
// its control ids and its layout (no control over another or outside the
// dialog, see layout_check.h), and leaves its picture in
// <build>/gallery/<class>.png.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <tuple>

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QWidget>

#include "dialogs/layerdlg2.h"
#include "dialogs/loadtemplatedlg.h"
#include "interfaces/vuxsub2/base/linetype.h"
#include "interfaces/vuxsub2/widgets/arrowcombo.h"
#include "interfaces/vuxsub2/widgets/colorbtn.h"
#include "interfaces/vuxsub2/widgets/ltypecombo.h"
#include "interfaces/win/dialog.h"
#include "interfaces/win_qt/dialog_widget.h"
#include "interfaces/win_qt/gridwidget.h"
#include "slope/anchors/anchor.h"
#include "slope/anchors/checksheet.h"
#include "slope/anchors/anctype.h"
#include "slope/anchors/com120dlg3.h"
#include "slope/anchors/com120dlg4.h"
#include "slope/anchors/com120input.h"
#include "slope/area/com100dlg.h"
#include "slope/area/triblock.h"
#include "slope/area/com121.h"
#include "slope/area/com121dlg.h"
#include "slope/area/com130dlg.h"
#include "slope/area/com130setting.h"
#include "slope/area/com131dlg.h"
#include "tests/slope/anchors/anchor_fixtures.h"
#include "tests/gallery/layout_check.h"

namespace {

std::filesystem::path GalleryDir() {
  const std::filesystem::path dir = std::filesystem::path(ZOREK5_BIN_DIR).parent_path() / "gallery";
  std::filesystem::create_directories(dir);
  return dir;
}

QString Q(const CString& s) { return QString::fromUtf8(s.c_str(), s.GetLength()); }

TEST(Gallery, EveryDialogOpensWithItsCaptionAndControlIds) {
  const std::vector<DialogRegistration>& all = RegisteredDialogs();
  ASSERT_FALSE(all.empty());
  std::set<CString> seen;
  for (const DialogRegistration& r : all) {
    SCOPED_TRACE(r.className.c_str());
    EXPECT_TRUE(seen.insert(r.className).second) << "registered twice";
    std::unique_ptr<CDialog> model = r.create();
    ASSERT_TRUE(model);
    EXPECT_EQ(model->DialogName(), r.className);
    const DialogTemplate t = model->Template();
    std::unique_ptr<DialogWidget> w(MakeDialogWidget(*model, nullptr));
    w->show();
    QApplication::processEvents();
    // The window shows the model's caption: the template's, or one the
    // dialog made from it when it opened ("アンカー管理図 - [無題]").
    EXPECT_EQ(w->windowTitle(), Q(model->GetWindowText()));
    EXPECT_TRUE(w->windowTitle().startsWith(Q(t.caption))) << w->windowTitle().toStdString();
    EXPECT_EQ(w->objectName(), Q(r.className));
    // Each control of the template is a widget named by its id, and no
    // widget carries an id the template does not have.
    std::set<QString> ids;
    for (const DialogControl& c : t.controls)
      if (c.id != IDC_STATIC) {
        ids.insert(QString::number(c.id));
        EXPECT_NE(w->findChild<QWidget*>(QString::number(c.id)), nullptr) << "control " << c.id;
      }
    auto* tabs = dynamic_cast<CTabPages*>(model.get());
    CDialog* shownPage = tabs ? tabs->GetPageDialog(tabs->GetActiveIndex()) : nullptr;
    for (QWidget* child : w->findChildren<QWidget*>()) {
      bool numeric = false;
      child->objectName().toUInt(&numeric);
      if (!numeric) continue;
      const bool onPage = shownPage && shownPage->Control(child->objectName().toUInt()) != nullptr;
      EXPECT_TRUE(ids.count(child->objectName()) || onPage) << "widget " << child->objectName().toStdString();
    }
    for (const std::string& fault : layout_check::WindowFaults(*w)) ADD_FAILURE() << fault;
    for (const std::string& fault : layout_check::FrameFaults(*w)) ADD_FAILURE() << fault;
    const QImage picture = w->grab().toImage();
    EXPECT_EQ(picture.size(), w->size());
    const std::filesystem::path file = GalleryDir() / (r.className.str() + ".png");
    EXPECT_TRUE(picture.save(QString::fromStdString(file.string()), "PNG")) << file;
    w->hide();
  }
}

// The core library's controls of the dialogs, each in a dialog of its own
// kind, pictured as the user sees them: gallery/<class>.png.
class CoreWidgetsDlg : public CDialog {
 public:
  enum : UINT { IDC_LTYPE = 1010, IDC_LTLIST = 1240, IDC_ARROW = 1127, IDC_SHAPE = 1077, IDC_COLOR = 1196 };
  CoreWidgetsDlg() : CDialog(0) {
    table.Add(new CLineType2("実線", 0, 1, RGB(0, 0, 0), RGB(255, 255, 255)));
    table.Add(new CLineType2("破線 赤", 1, 2, RGB(255, 0, 0), RGB(255, 0, 0)));
    table.Add(new CLineType2("一点鎖線 青", 3, 1, RGB(0, 0, 255), RGB(0, 0, 255)));
  }
  DialogTemplate Template() const override {
    return DialogTemplate("core widgets", 220, 130)
        .ComboList(IDC_LTYPE, 7, 7, 120, 80)
        .List(IDC_LTLIST, 7, 25, 120, 50)
        .ComboList(IDC_ARROW, 7, 80, 100, 80)
        .ComboList(IDC_SHAPE, 7, 98, 100, 80)
        .Button(IDC_COLOR, "", 140, 7, 40, 14);
  }
  BOOL OnInitDialog() override {
    ltype.SubclassDlgItem(IDC_LTYPE, this);
    ltype.SetComboItems(&table);
    ltype.SetLineType(1);
    ltlist.SubclassDlgItem(IDC_LTLIST, this);
    ltlist.SetListItems(&table);
    ltlist.SetLineType(0);
    arrow.SubclassDlgItem(IDC_ARROW, this);
    arrow.SetComboItems();
    arrow.SetCurSel(2);
    shape.SubclassDlgItem(IDC_SHAPE, this);
    shape.SetComboItems();
    shape.SetCurSel(1);
    color.SubclassDlgItem(IDC_COLOR, this);
    color.currentcolor = RGB(0, 160, 80);
    return CDialog::OnInitDialog();
  }
  CLTypeArray table;
  CLTypeCombo ltype;
  CLTypeListBox ltlist;
  CArrowComboBox arrow;
  CSizeTypeComboBox shape;
  CColorBtn color;
};

TEST(Gallery, CoreWidgetsArePictured) {
  CoreWidgetsDlg model;
  model.CreateModeless();
  std::unique_ptr<DialogWidget> w(MakeDialogWidget(model, nullptr));
  w->show();
  QApplication::processEvents();
  const std::pair<UINT, const char*> widgets[] = {{CoreWidgetsDlg::IDC_LTYPE, "CLTypeCombo"},
                                                  {CoreWidgetsDlg::IDC_LTLIST, "CLTypeListBox"},
                                                  {CoreWidgetsDlg::IDC_ARROW, "CArrowComboBox"},
                                                  {CoreWidgetsDlg::IDC_SHAPE, "CSizeTypeComboBox"},
                                                  {CoreWidgetsDlg::IDC_COLOR, "CColorBtn"}};
  for (const auto& [id, name] : widgets) {
    SCOPED_TRACE(name);
    QWidget* control = w->ControlWidget(id);
    ASSERT_NE(control, nullptr);
    const QImage picture = control->grab().toImage();
    ASSERT_FALSE(picture.isNull());
    const std::filesystem::path file = GalleryDir() / (std::string(name) + ".png");
    EXPECT_TRUE(picture.save(QString::fromStdString(file.string()), "PNG")) << file;
  }
  // The colour button's face is its colour, drawn by the button's own code.
  const QImage face = w->ControlWidget(CoreWidgetsDlg::IDC_COLOR)->grab().toImage();
  EXPECT_EQ(face.pixelColor(face.width() / 2, face.height() / 2), QColor(0, 160, 80));
  // The line-type list shows the red dashes of its second line type.
  const QImage list = w->ControlWidget(CoreWidgetsDlg::IDC_LTLIST)->grab().toImage();
  int red = 0;
  for (int y = 0; y < list.height(); ++y)
    for (int x = 0; x < list.width(); ++x) red += list.pixelColor(x, y) == QColor(255, 0, 0);
  EXPECT_GT(red, 10);
  w->hide();
}

// The template chooser over a folder of templates, as a user meets it:
// gallery/CLoadTemplateDlg-folder.png.
TEST(Gallery, TemplateChooserWithTemplates) {
  namespace fs = std::filesystem;
  // A folder of this process's own: two builds' galleries may run at once.
  const fs::path root = fs::temp_directory_path() / ("zorek5-gallery-templates-" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::create_directories(root / "用紙サイズ・図枠" / "旧版");
  fs::create_directories(root / "レイヤと線種定義");
  for (const char* name : {"Ａ１横 図枠.zrt", "Ａ３横 図枠.zrt", "Ａ４縦 図枠.zrt"})
    std::ofstream(root / "用紙サイズ・図枠" / name) << "x";
  std::ofstream(root / "レイヤと線種定義" / "CAD製図基準.zrt") << "x";
  CLoadTemplateDlg model;
  model.SetSizeTemplatePath(CString((root / "用紙サイズ・図枠" / "Ａ３横 図枠.zrt").string()));
  model.SetLayerTemplatePath(CString((root / "レイヤと線種定義" / "CAD製図基準.zrt").string()));
  model.SetFlags(1, 1, 1);
  model.CreateModeless();
  std::unique_ptr<DialogWidget> w(MakeDialogWidget(model, nullptr));
  w->show();
  QApplication::processEvents();
  EXPECT_EQ(model.SizeList().Entries().size(), 5u);
  const QImage picture = w->grab().toImage();
  EXPECT_TRUE(picture.save(QString::fromStdString((GalleryDir() / "CLoadTemplateDlg-folder.png").string()), "PNG"));
  w->hide();
  fs::remove_all(root);
}

// The line-type list as the line-type command opens it, for editing:
// gallery/CLtypeListDlg-edit.png.
TEST(Gallery, LineTypeListForEditing) {
  CLTypeArray table;
  table.SetBuiltIn();
  CLtypeListDlg model;
  model.SetLTypeArray(&table);
  model.EnableEditing(true);
  model.m_nLineType = 2;
  model.CreateModeless();
  std::unique_ptr<DialogWidget> w(MakeDialogWidget(model, nullptr));
  w->show();
  QApplication::processEvents();
  EXPECT_NE(w->ControlWidget(CLtypeListDlg::IDC_ADD), nullptr);
  const QImage picture = w->grab().toImage();
  EXPECT_TRUE(picture.save(QString::fromStdString((GalleryDir() / "CLtypeListDlg-edit.png").string()), "PNG"));
  w->hide();
}

// The anchor layout page on 3 tiers × 5 columns with input, edited and
// interpolated anchors, an empty position and survey lines:
// gallery/CCom120_Dlg_4-3x5.png.
TEST(Gallery, AnchorLayoutPageOnThreeTiersByFiveColumns) {
  CAncArray work;
  work.SetGridSize(3, 5);
  work.FindAnc(3, 1)->m_nKind = ANC_INPUT;
  work.FindAnc(1, 5)->m_nKind = ANC_INPUT;
  work.FindAnc(2, 3)->m_nKind = ANC_EDITED;
  work.FindAnc(1, 2)->m_nKind = ANC_NONE;
  for (int c = 1; c <= 5; ++c) work.SetSurveyLine(c, CString("No." + std::to_string(c)));
  CCom120_Dlg_4 model;
  model.SetAncData(&work);
  model.CreateModeless();
  std::unique_ptr<DialogWidget> w(MakeDialogWidget(model, nullptr));
  w->show();
  QApplication::processEvents();
  for (const std::string& fault : layout_check::WindowFaults(*w)) ADD_FAILURE() << fault;
  auto* grid = dynamic_cast<GridWidget*>(w->ControlWidget(CCom120_Dlg_4::IDC_LAYOUT));
  ASSERT_NE(grid, nullptr);
  ASSERT_NE(dynamic_cast<GridWidget*>(w->ControlWidget(CCom120_Dlg_4::IDC_SURVEY)), nullptr);
  // The input anchor of tier 3, column 1 is the top-left cell, in the input colour.
  const QRect cell = grid->visualRect(grid->model()->index(0, 0));
  const QImage picture = w->grab().toImage();
  const QPoint inCell = grid->viewport()->mapTo(w.get(), QPoint(cell.right() - 2, cell.center().y()));
  EXPECT_EQ(picture.pixelColor(inCell), QColor(255, 163, 70));
  EXPECT_TRUE(picture.save(QString::fromStdString((GalleryDir() / "CCom120_Dlg_4-3x5.png").string()), "PNG"));
  w->hide();
}

// The contour map's settings with six identifiers of a data file and the
// legend in palette 2 (navy at the bottom, purple at the top):
// gallery/CCom121Dlg-data.png.
TEST(Gallery, ContourSettingsWithDataAndLegend) {
  CCom121 command;
  command.m_itemNames = {"ID", "緊張力", "残存率"};
  command.m_nFields = 3;
  const double values[6] = {120.5, 135, 150.25, 110, 142, 160};
  for (int k = 0; k < 6; ++k) {
    const CString id = CString::Formatted("A%d", k + 1);
    command.m_idList.push_back(id);
    command.m_dataSet[id] = {CDPoint(10.0 * k, 5.0), {values[k], 0.9}};
  }
  std::vector<COLORREF> before(CCom121::m_color(), CCom121::m_color() + 8);
  CCom121::SetDefaultColor(1);
  CCom121Dlg model;
  model.SetCommand(&command);
  std::unique_ptr<DialogWidget> w(MakeDialogWidget(model, nullptr));
  w->show();
  QApplication::processEvents();
  for (const std::string& fault : layout_check::WindowFaults(*w)) ADD_FAILURE() << fault;
  ASSERT_NE(dynamic_cast<GridWidget*>(w->ControlWidget(CCom121Dlg::IDC_SHEET)), nullptr);
  QWidget* legend = w->ControlWidget(CCom121Dlg::IDC_LEGEND);
  ASSERT_NE(legend, nullptr);
  const QImage picture = w->grab().toImage();
  const QPoint bottom = legend->mapTo(w.get(), QPoint(legend->width() / 2, legend->height() - 3));
  const QPoint top = legend->mapTo(w.get(), QPoint(legend->width() / 2, 3));
  EXPECT_EQ(picture.pixelColor(bottom), QColor(0, 0, 128));
  EXPECT_EQ(picture.pixelColor(top), QColor(128, 0, 128));
  EXPECT_TRUE(picture.save(QString::fromStdString((GalleryDir() / "CCom121Dlg-data.png").string()), "PNG"));
  w->hide();
  std::copy(before.begin(), before.end(), CCom121::m_color());
}

// The anchor check sheet on a grid of 3 tiers with its project name, grout
// figures and a range of tiers: gallery/CCom120_CheckSheet-filled.png.
TEST(Gallery, AnchorCheckSheetWithItsFigures) {
  CAncArray work;
  work.SetGridSize(3, 4);
  work.m_strProject = "県道改良工事 法面対策工";
  work.m_dCement = 1220.5;
  work.m_dWater = 610.25;
  work.m_nWCRatio = 45;
  CAncSettei settei;
  settei.zissoku = 1;
  CCom120_CheckSheet model;
  model.SetAncData(&work, &settei);
  model.CreateModeless();
  std::unique_ptr<DialogWidget> w(MakeDialogWidget(model, nullptr));
  w->show();
  QApplication::processEvents();
  for (const std::string& fault : layout_check::WindowFaults(*w)) ADD_FAILURE() << fault;
  for (const std::string& fault : layout_check::FrameFaults(*w)) ADD_FAILURE() << fault;
  ASSERT_NE(dynamic_cast<GridWidget*>(w->ControlWidget(CCom120_CheckSheet::IDC_GROUT)), nullptr);
  const QImage picture = w->grab().toImage();
  EXPECT_TRUE(picture.save(QString::fromStdString((GalleryDir() / "CCom120_CheckSheet-filled.png").string()), "PNG"));
  w->hide();
}

// The interpolation details of a face of 3 tiers × 5 columns with an edited
// anchor and an empty position, and the merge dialog over its types:
// gallery/CCom120_HokanDlg-3x5.png, gallery/CCom120_AncDockDlg-3x5.png.
TEST(Gallery, AnchorDetailAndMergeDialogsWithData) {
  CAncArray g = anctest::Face(3, 5);
  g.FindAnc(2, 3)->m_nKind = ANC_EDITED;
  g.FindAnc(1, 2)->m_nKind = ANC_NONE;
  CAncTypeArray types;
  types.MakeFromAnc(&g);
  types.MakeTypeNames(0, " タイプ", 1);
  std::vector<std::unique_ptr<CDialog>> dialogs;
  auto hokan = std::make_unique<CCom120_HokanDlg>();
  hokan->SetAncData(&g, 0, 1);
  auto dock = std::make_unique<CCom120_AncDockDlg>();
  dock->SetRange(1, 3);
  dock->SetAncData(&g, &types);
  const std::pair<CDialog*, const char*> shown[] = {{hokan.get(), "CCom120_HokanDlg-3x5.png"},
                                                    {dock.get(), "CCom120_AncDockDlg-3x5.png"}};
  for (const auto& [model, file] : shown) {
    SCOPED_TRACE(file);
    model->CreateModeless();
    std::unique_ptr<DialogWidget> w(MakeDialogWidget(*model, nullptr));
    w->show();
    QApplication::processEvents();
    for (const std::string& fault : layout_check::WindowFaults(*w)) ADD_FAILURE() << fault;
    EXPECT_TRUE(w->grab().toImage().save(QString::fromStdString((GalleryDir() / file).string()), "PNG"));
    w->hide();
  }
  EXPECT_EQ(hokan->Table().GetMaxRows(), 15);
  EXPECT_EQ(dock->Selected().GetMaxRows(), 3);
}

// A rockfall-net dialog with the tabs "ロープ" and "付属品" and the shipped
// part files, pictured on each tab: gallery/<class>-ropes.png and
// gallery/<class>-accessories.png.
template <class Dialog>
void PictureNetTabs(Dialog& model) {
  CCom130Setting::SetPartsFolder(ZOREK5_SOURCE_DIR "/data/RocknetParts");
  model.CreateModeless();
  std::unique_ptr<DialogWidget> w(MakeDialogWidget(model, nullptr));
  w->show();
  for (int tab : {0, 1}) {
    ASSERT_TRUE(model.UserShowPage(tab));
    QApplication::processEvents();
    for (const std::string& fault : layout_check::WindowFaults(*w)) ADD_FAILURE() << fault;
    for (const std::string& fault : layout_check::FrameFaults(*w)) ADD_FAILURE() << fault;
    const QImage picture = w->grab().toImage();
    const std::string name = model.DialogName().str() + (tab == 0 ? "-ropes.png" : "-accessories.png");
    EXPECT_TRUE(picture.save(QString::fromStdString((GalleryDir() / name).string()), "PNG"));
  }
  w->hide();
  CCom130Setting::SetPartsFolder(CString());
}

// The accessory settings of a pocket net with the drawing's line types.
TEST(Gallery, RockfallNetAccessorySettingsOnBothTabs) {
  CLTypeArray table;
  table.Add(new CLineType2("実線", 0, 1, RGB(0, 0, 0), RGB(255, 255, 255)));
  table.Add(new CLineType2("破線 赤", 1, 2, RGB(255, 0, 0), RGB(255, 0, 0)));
  table.Add(new CLineType2("一点鎖線 青", 3, 1, RGB(0, 0, 255), RGB(0, 0, 255)));
  table.Add(new CLineType2("太線", 0, 3, RGB(0, 128, 0), RGB(0, 128, 0)));
  CCom130Setting settings;
  settings.SetPatternID(1, 1);
  CCom130Dlg1 model(&settings);
  model.SetLTypeArray(&table);
  PictureNetTabs(model);
}

// The part dialog of command 131.
TEST(Gallery, NetPartDialogOnBothTabs) {
  CCom131Dlg1 model;
  PictureNetTabs(model);
}

}  // namespace

namespace {

// The slope-face input dialog on a block whose third figure cannot be laid
// out: the preview shows the first two and "描画を中断 No.3" in red, the
// information line "エラー": gallery/CCom100_Dlg-stopped.png.
TEST(Gallery, SlopeFaceInputWithALayoutThatStops) {
  CBlockArray site;
  auto* block = new CTriangleBlock("北面");
  for (const auto& [a, b, c] : {std::tuple{5.0, 4.0, 3.0}, std::tuple{3.0, 4.0, 2.5}, std::tuple{2.5, 1.0, 9.0},
                                std::tuple{9.0, 8.0, 7.0}}) {
    auto* t = new CTriangle(a, b, c);
    t->UDN = 2;
    block->AddTriangle(t);
  }
  site.AddBlock(block);
  CCom100_Dlg model;
  model.SetBlockArray(&site);
  model.Create();
  std::unique_ptr<DialogWidget> w(MakeDialogWidget(model, nullptr));
  w->show();
  QApplication::processEvents();
  for (const std::string& fault : layout_check::WindowFaults(*w)) ADD_FAILURE() << fault;
  EXPECT_EQ(model.GetStopIndex(), 2);
  EXPECT_EQ(model.GetDlgItemText(CCom100_Dlg::IDC_INFO), CString("エラー"));
  QWidget* preview = w->ControlWidget(CCom100_Dlg::IDC_PREVIEW);
  ASSERT_NE(preview, nullptr);
  const QImage picture = w->grab().toImage();
  // Red text in the preview's top-left corner.
  const QPoint corner = preview->mapTo(w.get(), QPoint(0, 0));
  int red = 0;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 120; ++x) {
      const QColor c = picture.pixelColor(corner + QPoint(x, y));
      if (c.red() > 200 && c.green() < 80 && c.blue() < 80) ++red;
    }
  EXPECT_GT(red, 10);
  EXPECT_TRUE(picture.save(QString::fromStdString((GalleryDir() / "CCom100_Dlg-stopped.png").string()), "PNG"));
  w->hide();
}

}  // namespace
