#pragma once
// The grid widget: a Qt table view over a CGridCtrl (interfaces/win/gridctrl.h).
// Column titles come from row 0, row numbers from the grid; check cells show
// check boxes, owner-drawn cells are painted by the dialog (event 13).
#include <QTableView>

#include "interfaces/win/gridctrl.h"

class GridModel;

class GridWidget : public QTableView {
 public:
  GridWidget(CGridCtrl& grid, QWidget* parent);
  ~GridWidget() override;
  CGridCtrl& Grid() const { return m_grid; }

 protected:
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  void ShowGrid();
  CGridCtrl& m_grid;
  GridModel* m_model;
  bool m_syncing = false;
};
