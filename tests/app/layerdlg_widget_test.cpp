// The layer dialog's window: the grid widget over the dialog's grid, its
// input reaching the model, the layout following the window's size.  Leaves
// the picture of a filled dialog in <build>/gallery/CLayerDlg2-drawing.png.
#include <gtest/gtest.h>

#include <filesystem>

#include <QApplication>
#include <QHeaderView>
#include <QTableView>

#include "dialogs/layerdlg2.h"
#include "interfaces/vuxsub2/base/layer.h"
#include "interfaces/vuxsub2/base/linetype.h"
#include "interfaces/vuxsub2/store/objmanage.h"
#include "interfaces/vuxsub2/strokes/line.h"
#include "interfaces/win/prompter_gtest.h"
#include "interfaces/win_qt/dialog_widget.h"

namespace {

TEST(LayerDialogWindow, TheGridShowsTheLayersAndHandsClicksToTheDialog) {
  TestPrompter prompts;
  CLayerActivation layers;
  layers.GetLayer(0)->SetName("S-道路");
  layers.GetLayer(1)->SetName("D-構造物");
  layers.GetLayer(1)->SetHeading("構造");
  layers.GetLayer(2)->SetVisible(0);
  CObjManage store;
  // Three lines on layer 1, ending at (10, 0), (10, 1) and (10, 2), give that layer a stroke count
  // the grid can show.
  for (int i = 0; i < 3; ++i) {
    auto* line = new CLine;
    line->AddPt(CDPoint(0, 0));
    line->AddPt(CDPoint(10, i));
    line->SetProperty(PROP_LAYER, 1);
    store.AddTail(line);
  }
  CLTypeArray ltypes;
  ltypes.SetBuiltIn();
  // Declared after the layers, strokes and line types it gets by address and before its widget, so
  // the widget is destroyed first, then the dialog, then the data.
  CLayerDlg2 dlg;
  dlg.SetLayerActivation(&layers);
  dlg.SetStrokeList(&store);
  dlg.SetLTypeArray(&ltypes);
  dlg.CreateModeless();
  std::unique_ptr<DialogWidget> w(MakeDialogWidget(dlg, nullptr));
  w->show();
  // Lets Qt handle the pending show and layout events, so that the grid has its real size when it
  // is measured below.
  QApplication::processEvents();
  auto* grid = w->findChild<QTableView*>("1204");
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->model()->rowCount(), 256);
  EXPECT_EQ(grid->model()->columnCount(), 17);
  EXPECT_EQ(grid->model()->headerData(1, Qt::Horizontal).toString(), QString::fromUtf8("レイヤ名"));
  EXPECT_EQ(grid->model()->index(1, 1).data().toString(), QString::fromUtf8("D-構造物"));
  // Column 6 counts strokes: the three lines put on layer 1 above.
  EXPECT_EQ(grid->model()->index(1, 6).data().toString(), QString("3"));
  EXPECT_EQ(grid->model()->index(2, 3).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
  // Typing a name goes through the dialog's grid.
  ASSERT_TRUE(grid->model()->setData(grid->model()->index(4, 1), QString::fromUtf8("C-施工"), Qt::EditRole));
  // The dialog's grid takes the column first and numbers both from one higher than the model:
  // model row 4, column 1 is column 2, row 5 here.
  EXPECT_EQ(dlg.Grid().GetText(2, 5), CString("C-施工"));
  // A counting column cannot become the current cell.
  grid->setCurrentIndex(grid->model()->index(3, 8));
  // Model column 8 is the dialog grid's column 9, by the same shift of one.
  EXPECT_NE(dlg.Grid().GetCurrentCol(), 9);

  // The grid must take up the whole growth of the window, 100 across and 80 down.
  const QSize before = grid->size();
  w->resize(w->width() + 100, w->height() + 80);
  QApplication::processEvents();
  EXPECT_EQ(grid->width(), before.width() + 100);
  EXPECT_EQ(grid->height(), before.height() + 80);
  w->resize(w->minimumSize());
  QApplication::processEvents();

  const std::filesystem::path dir = std::filesystem::path(ZOREK5_BIN_DIR).parent_path() / "gallery";
  // Saving does not create missing directories, so the gallery has to exist first.
  std::filesystem::create_directories(dir);
  EXPECT_TRUE(w->grab().save(QString::fromStdString((dir / "CLayerDlg2-drawing.png").string()), "PNG"));
  w->hide();
}

}  // namespace
