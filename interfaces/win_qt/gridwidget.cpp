#include "interfaces/win_qt/gridwidget.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

#include "interfaces/win/dc.h"
#include "interfaces/win/dc_qt.h"

namespace {
QString Q(const CString& s) { return QString::fromUtf8(s.c_str(), s.GetLength()); }
CString C(const QString& s) { return CString(s.toUtf8().toStdString()); }
}  // namespace

// Cells of the grid as Qt sees them: view row r, column c = grid row r + 1,
// column c + 1.
class GridModel : public QAbstractTableModel {
 public:
  explicit GridModel(CGridCtrl& grid, QObject* parent) : QAbstractTableModel(parent), m_grid(grid) {}
  int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : m_grid.GetMaxRows(); }
  int columnCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : m_grid.GetMaxCols();
  }
  QVariant data(const QModelIndex& index, int role) const override {
    const int col = index.column() + 1, row = index.row() + 1;
    const CGridCtrl::CellKind kind = m_grid.GetColKind(col);
    if (kind == CGridCtrl::CELL_CHECK) {
      if (role == Qt::CheckStateRole) return m_grid.GetText(col, row) == "1" ? Qt::Checked : Qt::Unchecked;
      return {};
    }
    if (kind == CGridCtrl::CELL_OWNERDRAW) return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole) return Q(m_grid.GetText(col, row));
    if (role == Qt::TextAlignmentRole && kind == CGridCtrl::CELL_READONLY)
      return int(Qt::AlignRight | Qt::AlignVCenter);
    return {};
  }
  bool setData(const QModelIndex& index, const QVariant& value, int role) override {
    if (role != Qt::EditRole) return false;
    return m_grid.UserEditCell(index.column() + 1, index.row() + 1, C(value.toString()));
  }
  Qt::ItemFlags flags(const QModelIndex& index) const override {
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (m_grid.GetColKind(index.column() + 1) == CGridCtrl::CELL_TEXT) f |= Qt::ItemIsEditable;
    return f;
  }
  QVariant headerData(int section, Qt::Orientation o, int role) const override {
    if (role != Qt::DisplayRole) return {};
    if (o == Qt::Horizontal) return Q(m_grid.GetText(section + 1, 0));
    return section + 1;
  }
  void Refresh(int rows, int cols) {
    if (rows != m_rows || cols != m_cols) {
      beginResetModel();
      m_rows = rows;
      m_cols = cols;
      endResetModel();
      return;
    }
    if (rows > 0 && cols > 0) emit dataChanged(index(0, 0), index(rows - 1, cols - 1));
    emit headerDataChanged(Qt::Horizontal, 0, std::max(0, cols - 1));
  }

 private:
  CGridCtrl& m_grid;
  int m_rows = -1, m_cols = -1;
};

namespace {

// Owner-drawn cells: the dialog draws them through a CDC.
class OwnerDrawCells : public QStyledItemDelegate {
 public:
  OwnerDrawCells(CGridCtrl& grid, QObject* parent) : QStyledItemDelegate(parent), m_grid(grid) {}
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const int col = index.column() + 1;
    if (m_grid.GetColKind(col) != CGridCtrl::CELL_OWNERDRAW || !m_grid.Events())
      return QStyledItemDelegate::paint(painter, option, index);
    painter->save();
    painter->setClipRect(option.rect);
    {
      std::unique_ptr<CDC> dc = MakePainterDC(painter);
      const QRect r = option.rect;
      m_grid.Events()->OnGridDrawCell(col, index.row() + 1, *dc,
                                      CRect(r.left(), r.top(), r.left() + r.width(), r.top() + r.height()));
    }
    painter->restore();
  }

 private:
  CGridCtrl& m_grid;
};

}  // namespace

GridWidget::GridWidget(CGridCtrl& grid, QWidget* parent)
    : QTableView(parent), m_grid(grid), m_model(new GridModel(grid, this)) {
  setModel(m_model);
  setItemDelegate(new OwnerDrawCells(grid, this));
  setSelectionMode(QAbstractItemView::ContiguousSelection);
  setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                  QAbstractItemView::AnyKeyPressed);
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  m_grid.SetChangedHandler([this] { ShowGrid(); });
  ShowGrid();
}

GridWidget::~GridWidget() { m_grid.SetChangedHandler({}); }

void GridWidget::ShowGrid() {
  if (m_syncing) return;
  m_syncing = true;
  m_model->Refresh(m_grid.GetMaxRows(), m_grid.GetMaxCols());
  // Widths in the grid's character units; heights in points.
  const int charWidth = std::max(1, fontMetrics().averageCharWidth());
  for (int c = 1; c <= m_grid.GetMaxCols(); ++c) setColumnWidth(c - 1, int(m_grid.GetColWidth(c) * charWidth + 6));
  if (m_grid.GetMaxRows() > 0)
    verticalHeader()->setDefaultSectionSize(std::max(fontMetrics().height() + 2,
                                                     int(m_grid.GetRowHeight(1) * logicalDpiY() / 72.0)));
  verticalHeader()->setMinimumWidth(int(m_grid.GetColWidth(0) * charWidth + 6));
  const QModelIndex cur = m_model->index(m_grid.GetCurrentRow() - 1, m_grid.GetCurrentCol() - 1);
  if (cur.isValid() && currentIndex() != cur)
    selectionModel()->setCurrentIndex(cur, QItemSelectionModel::NoUpdate);
  int c1, r1, c2, r2;
  if (m_grid.GetSelectedBlock(c1, r1, c2, r2)) {
    const QModelIndex a = m_model->index(std::max(r1, 1) - 1, std::max(c1, 1) - 1);
    const QModelIndex b = m_model->index(std::max(r2, 1) - 1, std::max(c2, 1) - 1);
    if (a.isValid() && b.isValid()) selectionModel()->select(QItemSelection(a, b), QItemSelectionModel::ClearAndSelect);
  }
  viewport()->update();
  m_syncing = false;
}

void GridWidget::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  QTableView::currentChanged(current, previous);
  if (m_syncing || !current.isValid()) return;
  if (!m_grid.UserMoveTo(current.column() + 1, current.row() + 1)) {
    // Refused (a column that cannot be entered): back to the grid's cell.
    m_syncing = true;
    selectionModel()->setCurrentIndex(m_model->index(m_grid.GetCurrentRow() - 1, m_grid.GetCurrentCol() - 1),
                                      QItemSelectionModel::ClearAndSelect);
    m_syncing = false;
  }
}

void GridWidget::mouseReleaseEvent(QMouseEvent* event) {
  QTableView::mouseReleaseEvent(event);
  const QModelIndex at = indexAt(event->position().toPoint());
  if (at.isValid() && m_grid.GetColKind(at.column() + 1) == CGridCtrl::CELL_CHECK &&
      selectionModel()->selectedIndexes().size() <= 1) {
    m_grid.UserClickCheck(at.column() + 1, at.row() + 1);
    return;
  }
  const QModelIndexList sel = selectionModel()->selectedIndexes();
  if (sel.size() > 1) {
    int r1 = INT_MAX, c1 = INT_MAX, r2 = -1, c2 = -1;
    for (const QModelIndex& i : sel) {
      r1 = std::min(r1, i.row());
      c1 = std::min(c1, i.column());
      r2 = std::max(r2, i.row());
      c2 = std::max(c2, i.column());
    }
    m_syncing = true;
    m_grid.UserSelectBlock(c1 + 1, r1 + 1, c2 + 1, r2 + 1);
    m_syncing = false;
  }
}

void GridWidget::mouseDoubleClickEvent(QMouseEvent* event) {
  const QModelIndex at = indexAt(event->position().toPoint());
  if (at.isValid()) m_grid.UserDoubleClick(at.column() + 1, at.row() + 1);
  QTableView::mouseDoubleClickEvent(event);
}
