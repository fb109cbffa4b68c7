#pragma once
// The grid widget: a Qt table view over a CGridCtrl (interfaces/win/gridctrl.h).
// Column titles come from row 0 (and the second title row), row titles from
// column 0 (else the row numbers), the corner from cell (0, 0).  Cells show
// their kind (check boxes, choice lists, numbers), colours, alignment and
// lines; owner-drawn cells are painted by the dialog (event 13).  Clicks,
// right clicks, keys and scrolling go back to the grid as its events; Ctrl+C,
// Ctrl+X and Ctrl+V copy, cut and paste tab-separated text.
#include <QTableView>

#include "interfaces/win/gridctrl.h"

class GridModel;
class QAbstractButton;

class GridWidget : public QTableView {
 public:
  GridWidget(CGridCtrl& grid, QWidget* parent);
  ~GridWidget() override;
  CGridCtrl& Grid() const { return m_grid; }

 protected:
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
  bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ShowGrid();
  // The first visible column and row, 1-based.
  int FirstVisibleCol() const;
  int FirstVisibleRow() const;
  CGridCtrl& m_grid;
  GridModel* m_model;
  QAbstractButton* m_corner = nullptr;
  bool m_syncing = false;
};
