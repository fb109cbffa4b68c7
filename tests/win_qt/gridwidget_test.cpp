// The grid widget over the dialogs' grid: what it shows of the cells and
// titles, and the user's clicks, keys and scrolling handed back as the
// grid's events.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <string>
#include <vector>

#include "interfaces/win/dialog.h"
#include "interfaces/win/gridctrl.h"
#include "interfaces/win/textclipboard.h"
#include "interfaces/win_qt/dialog_widget.h"
#include "interfaces/win_qt/gridwidget.h"

namespace {

struct Events : IGridEvents {
  std::vector<std::string> seen;
  void OnGridClick(int col, int row) override { seen.push_back("click " + std::to_string(col) + "/" + std::to_string(row)); }
  void OnGridKeyDown(int key, int) override { seen.push_back("key " + std::to_string(key)); }
  void OnGridChange(int col, int row) override { seen.push_back("change " + std::to_string(col) + "/" + std::to_string(row)); }
  void OnGridTopLeftChange(int, int, int left, int top) override {
    seen.push_back("scroll " + std::to_string(left) + "/" + std::to_string(top));
  }
};

TEST(GridWidget, ShowsKindsColoursTitlesAndHiddenParts) {
  CGridCtrl grid;
  grid.SetMaxCols(4);
  grid.SetMaxRows(3);
  grid.SetText(0, 0, "段＼列");
  grid.SetText(1, -1000, "A");
  grid.SetText(1, -999, "m");
  grid.SetText(-1000, 2, "二");
  grid.SetCellKind(2, 1, CGridCtrl::CELL_CHECK);
  grid.SetText(2, 1, "1");
  grid.SetBackColor(2, 1, RGB(255, 163, 70));
  grid.SetForeColor(1, 1, RGB(0, 0, 255));
  grid.SetText(1, 1, "x");
  grid.SetLock(1, 1, true);
  grid.SetCellNumber(3, 1, 2, 0, 10);
  grid.SetColHidden(4, true);
  GridWidget w(grid, nullptr);
  w.resize(400, 200);
  w.show();
  QApplication::processEvents();
  QAbstractItemModel* m = w.model();
  EXPECT_EQ(m->data(m->index(0, 1), Qt::CheckStateRole).toInt(), int(Qt::Checked));
  EXPECT_EQ(m->data(m->index(0, 1), Qt::BackgroundRole).value<QBrush>().color(), QColor(255, 163, 70));
  EXPECT_EQ(m->data(m->index(0, 0), Qt::ForegroundRole).value<QBrush>().color(), QColor(0, 0, 255));
  EXPECT_FALSE(m->flags(m->index(0, 0)) & Qt::ItemIsEditable);  // locked
  EXPECT_TRUE(m->flags(m->index(0, 2)) & Qt::ItemIsEditable);
  EXPECT_EQ(m->data(m->index(0, 2), Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight | Qt::AlignVCenter));
  EXPECT_EQ(m->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), QString("A\nm"));
  EXPECT_EQ(m->headerData(1, Qt::Vertical, Qt::DisplayRole).toString(), QString("二"));
  EXPECT_EQ(m->headerData(2, Qt::Vertical, Qt::DisplayRole).toInt(), 3);
  EXPECT_TRUE(w.isColumnHidden(3));
  grid.SetColHidden(4, false);
  EXPECT_FALSE(w.isColumnHidden(3));
  // The corner shows its text.
  auto* corner = w.findChild<QAbstractButton*>();
  ASSERT_NE(corner, nullptr);
  const QImage face = corner->grab().toImage();
  EXPECT_FALSE(face.isNull());
}

TEST(GridWidget, ClicksKeysAndScrollingReachTheGrid) {
  CGridCtrl grid;
  Events events;
  grid.SetEvents(&events);
  grid.SetMaxCols(40);
  grid.SetMaxRows(30);
  GridWidget w(grid, nullptr);
  w.resize(300, 200);
  w.show();
  QApplication::processEvents();
  // A column title, a row title (as their headers tell a click), the corner, a cell.
  QMetaObject::invokeMethod(w.horizontalHeader(), "sectionClicked", Q_ARG(int, 1));
  QMetaObject::invokeMethod(w.verticalHeader(), "sectionClicked", Q_ARG(int, 2));
  auto* corner = w.findChild<QAbstractButton*>();
  ASSERT_NE(corner, nullptr);
  QTest::mouseClick(corner, Qt::LeftButton);
  QTest::mouseClick(w.viewport(), Qt::LeftButton, {}, w.visualRect(w.model()->index(1, 2)).center());
  ASSERT_GE(events.seen.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(events.seen.begin(), events.seen.begin() + 4),
            (std::vector<std::string>{"click 2/0", "click 0/3", "click 0/0", "click 3/2"}));
  EXPECT_EQ(grid.GetCurrentCol(), 3);
  // A block chosen before a single cell is clicked is no longer the selection.
  grid.SelectBlock(1, 1, 4, 4);
  QTest::mouseClick(w.viewport(), Qt::LeftButton, {}, w.visualRect(w.model()->index(2, 2)).center());
  int c1, r1, c2, r2;
  EXPECT_FALSE(grid.GetSelectedBlock(c1, r1, c2, r2));
  EXPECT_EQ(grid.GetCurrentRow(), 3);
  events.seen.clear();
  QTest::keyClick(&w, Qt::Key_Delete);
  EXPECT_EQ(events.seen, std::vector<std::string>{"key 46"});
  // Scrolling by the user is told; the dialog's scrolling moves the view.
  events.seen.clear();
  w.horizontalScrollBar()->setValue(5);
  QApplication::processEvents();
  EXPECT_EQ(grid.GetLeftCol(), 6);
  ASSERT_FALSE(events.seen.empty());
  EXPECT_EQ(events.seen.back(), "scroll 6/1");
  grid.SetLeftCol(10);
  QApplication::processEvents();
  EXPECT_EQ(w.horizontalScrollBar()->value(), 9);
  // Paste through the keys: the clipboard's text into the cells from the active one.
  SetClipboardText("7\t8");
  events.seen.clear();
  QTest::keyClick(&w, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(grid.GetText(3, 3), CString("7"));
  EXPECT_EQ(grid.GetText(4, 3), CString("8"));
  EXPECT_EQ(events.seen, (std::vector<std::string>{"change 3/3", "change 4/3"}));
  SetClipboardText(CString());
}

// A dialog whose grid control is a CGridCtrl gets the grid widget in its place.
class CGridHostDlg : public CDialog {
 public:
  enum : UINT { IDD = 951, IDC_GRID = 1001, IDC_FIELD = 1002 };
  CGridHostDlg() : CDialog(IDD) {}
  CGridCtrl grid;
  std::vector<UINT> left;
  DialogTemplate Template() const override {
    return DialogTemplate("表", 160, 100).Grid(IDC_GRID, 7, 7, 146, 60).Edit(IDC_FIELD, 7, 75, 50, 14);
  }
  CGridCtrl* GridControl(UINT id) override { return id == IDC_GRID ? &grid : nullptr; }
  void OnKillFocus(UINT id) override { left.push_back(id); }
};

TEST(GridWidget, TakesThePlaceOfADialogsGridAndFieldsTellWhenLeft) {
  CGridHostDlg model;
  model.grid.SetMaxCols(2);
  model.grid.SetMaxRows(2);
  model.grid.SetText(1, 1, "セル");
  std::unique_ptr<DialogWidget> w(MakeDialogWidget(model, nullptr));
  w->show();
  QApplication::processEvents();
  auto* gw = dynamic_cast<GridWidget*>(w->ControlWidget(CGridHostDlg::IDC_GRID));
  ASSERT_NE(gw, nullptr);
  EXPECT_EQ(&gw->Grid(), &model.grid);
  // The field is left when the grid takes the focus.
  auto* field = qobject_cast<QLineEdit*>(w->ControlWidget(CGridHostDlg::IDC_FIELD));
  ASSERT_NE(field, nullptr);
  w->activateWindow();
  field->setFocus();
  QTest::keyClicks(field, "12");
  gw->setFocus();
  QApplication::processEvents();
  EXPECT_EQ(model.left, std::vector<UINT>{CGridHostDlg::IDC_FIELD});
  EXPECT_EQ(model.GetDlgItemText(CGridHostDlg::IDC_FIELD), CString("12"));
  w->hide();
}

// Number cells are typed without the input method; Enter that ends an edit
// and characters typed reach the dialog as keys; a button cell is clicked,
// not typed into, and leaves its text to the dialog.
TEST(GridWidget, NumberCellsWithoutInputMethodKeysAndButtonCells) {
  CGridCtrl grid;
  struct Keys : IGridEvents {
    std::vector<std::string> seen;
    void OnGridKeyDown(int key, int) override { seen.push_back("key " + std::to_string(key)); }
    bool OnGridKeyPress(int ch) override {
      seen.push_back("press " + std::to_string(ch));
      return ch == 'l';  // the dialog takes 'l'
    }
    void OnGridCheckClicked(int col, int row) override { seen.push_back("button " + std::to_string(col) + "/" + std::to_string(row)); }
    void OnGridChange(int col, int row) override { seen.push_back("change " + std::to_string(col) + "/" + std::to_string(row)); }
  } events;
  grid.SetEvents(&events);
  grid.SetMaxCols(3);
  grid.SetMaxRows(3);
  grid.SetCellNumber(1, -1, 3, 0, 100);
  grid.SetColKind(2, CGridCtrl::CELL_BUTTON);
  grid.SetText(2, 1, "0");
  GridWidget w(grid, nullptr);
  w.resize(300, 200);
  w.show();
  QApplication::processEvents();
  QAbstractItemModel* m = w.model();
  EXPECT_FALSE(m->flags(m->index(0, 1)) & Qt::ItemIsEditable);
  const QModelIndex number = m->index(0, 0);
  w.setCurrentIndex(number);
  static_cast<QAbstractItemView&>(w).edit(number);
  auto* editor = w.findChild<QLineEdit*>();
  ASSERT_NE(editor, nullptr);
  EXPECT_FALSE(editor->testAttribute(Qt::WA_InputMethodEnabled));
  editor->selectAll();
  QTest::keyClicks(editor, "12");
  QTest::keyClick(editor, Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_EQ(grid.GetText(1, 1), CString("12.000"));
  EXPECT_EQ(events.seen, (std::vector<std::string>{"change 1/1", "key 13", "press 13"}));
  events.seen.clear();
  QTest::mouseClick(w.viewport(), Qt::LeftButton, {}, w.visualRect(m->index(0, 1)).center());
  EXPECT_EQ(events.seen, std::vector<std::string>{"button 2/1"});
  EXPECT_EQ(grid.GetText(2, 1), CString("0"));
  // A character the dialog takes starts no edit; another one does.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // the closed editor
  ASSERT_EQ(w.findChild<QLineEdit*>(), nullptr);
  w.setCurrentIndex(number);
  events.seen.clear();
  QTest::keyClick(&w, Qt::Key_L);
  EXPECT_EQ(events.seen, (std::vector<std::string>{"key 76", "press 108"}));
  EXPECT_EQ(w.findChild<QLineEdit*>(), nullptr);
  QTest::keyClick(&w, Qt::Key_5);
  QApplication::processEvents();
  EXPECT_NE(w.findChild<QLineEdit*>(), nullptr);
}

}  // namespace
