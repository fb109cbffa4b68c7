/*
 * Shows a CGridCtrl in a Qt table view and turns what the user does there into calls on that grid.
 * The grid holds the cells: the model and the delegate read them on request, and an edit goes back
 * through UserEditCell. ShowGrid copies sizes, hidden rows, current cell, block and scroll
 * position from the grid to the view. Both directions share m_syncing: while it is set, ShowGrid
 * returns at once and scrolling or a new current cell is not reported, so a change does not echo
 * back.
 */
#include "interfaces/win_qt/gridwidget.h"

#include <QAbstractButton>
#include <QAbstractTableModel>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionHeader>
#include <QStylePainter>
#include <QStyledItemDelegate>

#include "interfaces/win/dc.h"
#include "interfaces/win/dc_qt.h"
#include "interfaces/win/textclipboard.h"

namespace {
// The length is passed along, so a zero byte inside the text does not cut it short.
QString Q(const CString& s) { return QString::fromUtf8(s.c_str(), s.GetLength()); }
CString C(const QString& s) { return CString(s.toUtf8().toStdString()); }
QColor Color(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

// The dialogs' clipboard text is the system's once a grid widget exists.
[[maybe_unused]] const bool g_clipboard = (SetTextClipboard([] { return C(QApplication::clipboard()->text()); },
                                                            [](const CString& text) {
                                                              QApplication::clipboard()->setText(Q(text));
                                                            }),
                                           true);

// Windows key codes of the keys the dialogs listen to.
int WindowsKey(const QKeyEvent* e) {
  const int k = e->key();
  switch (k) {
    case Qt::Key_Delete: return 46;
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab: return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Insert: return 45;
    default: break;
  }
  // Qt's codes for 0-9 and A-Z are the ASCII codes that Windows uses too, so they pass unchanged:
  // Key_A is 65. Any other key gives 0, and keyPressEvent then sends no key-down.
  if ((k >= Qt::Key_0 && k <= Qt::Key_9) || (k >= Qt::Key_A && k <= Qt::Key_Z)) return k;
  return 0;
}

// Packs the modifiers into bits, Shift 1, Ctrl 2 and Alt 4, so Ctrl+Shift gives 3.
int Shift(Qt::KeyboardModifiers m) {
  return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) | (m & Qt::AltModifier ? 4 : 0);
}
}  // namespace

// Cells of the grid as Qt sees them: view row r, column c = grid row r + 1,
// column c + 1.
class GridModel : public QAbstractTableModel {
 public:
  explicit GridModel(CGridCtrl& grid, QObject* parent) : QAbstractTableModel(parent), m_grid(grid) {}
  // Qt asks the size below a cell as well; a table has no children, so a valid parent gets 0.
  int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : m_grid.GetMaxRows(); }
  int columnCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : m_grid.GetMaxCols();
  }
  QVariant data(const QModelIndex& index, int role) const override {
    const int col = index.column() + 1, row = index.row() + 1;
    const CGridCtrl::CellKind kind = m_grid.GetCellKind(col, row);
    switch (role) {
      // Colours are answered before the cell kind is looked at, so check boxes and owner-drawn
      // cells have them too. An empty QVariant leaves the colour to the view's palette.
      case Qt::BackgroundRole: {
        const COLORREF c = m_grid.GetBackColor(col, row);
        return c == CGridCtrl::kDefaultColor ? QVariant() : QVariant(QBrush(Color(c)));
      }
      case Qt::ForegroundRole: {
        const COLORREF c = m_grid.GetForeColor(col, row);
        return c == CGridCtrl::kDefaultColor ? QVariant() : QVariant(QBrush(Color(c)));
      }
      default: break;
    }
    if (kind == CGridCtrl::CELL_CHECK) {
      // Only the text "1" is a tick; any other text, the empty one included, is an open box. The
      // other roles get nothing, so the "1" is not written beside the box.
      if (role == Qt::CheckStateRole) return m_grid.GetText(col, row) == "1" ? Qt::Checked : Qt::Unchecked;
      return {};
    }
    if (kind == CGridCtrl::CELL_OWNERDRAW) return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole) return Q(m_grid.GetText(col, row));
    if (role == Qt::TextAlignmentRole) {
      // An alignment of 0, 1 or 2 wins over the cell kind. With any other value, read-only and
      // number cells go to the right and the rest keep Qt's default.
      switch (m_grid.GetCellAlign(col, row)) {
        case 0: return int(Qt::AlignLeft | Qt::AlignVCenter);
        case 1: return int(Qt::AlignRight | Qt::AlignVCenter);
        case 2: return int(Qt::AlignHCenter | Qt::AlignVCenter);
        default: break;
      }
      if (kind == CGridCtrl::CELL_READONLY || kind == CGridCtrl::CELL_NUMBER)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    }
    return {};
  }
  // Only edited text is taken here; a click on a check box reaches the grid through UserClick
  // instead. The grid may refuse the text, and its answer is handed to Qt. The dataChanged signal
  // comes from Refresh, not from here.
  bool setData(const QModelIndex& index, const QVariant& value, int role) override {
    if (role != Qt::EditRole) return false;
    return m_grid.UserEditCell(index.column() + 1, index.row() + 1, C(value.toString()));
  }
  Qt::ItemFlags flags(const QModelIndex& index) const override {
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const int col = index.column() + 1, row = index.row() + 1;
    const CGridCtrl::CellKind kind = m_grid.GetCellKind(col, row);
    // These three kinds have an editor in the delegate, and a lock on the cell keeps it shut. The
    // other kinds can still be selected and clicked.
    if ((kind == CGridCtrl::CELL_TEXT || kind == CGridCtrl::CELL_NUMBER || kind == CGridCtrl::CELL_COMBO) &&
        !m_grid.GetLock(col, row))
      f |= Qt::ItemIsEditable;
    return f;
  }
  QVariant headerData(int section, Qt::Orientation o, int role) const override {
    if (role != Qt::DisplayRole) return {};
    if (o == Qt::Horizontal) {
      QString title = Q(m_grid.GetText(section + 1, 0));
      // A second title row goes under the first as a new line in the same header section; an empty
      // one adds no line.
      const CString second = m_grid.GetText(section + 1, CGridCtrl::kTitleRow2);
      if (!second.IsEmpty()) title += "\n" + Q(second);
      return title;
    }
    const CString title = m_grid.GetText(0, section + 1);
    // A row without a title shows its number, so section 4 reads 5.
    return title.IsEmpty() ? QVariant(section + 1) : QVariant(Q(title));
  }
  // A new size needs a model reset, because Qt's indexes refer to the old shape. The reset drops
  // the current cell and the selection, which ShowGrid sets again afterwards. With the same size
  // only a change of data is reported, which keeps the selection and an open editor.
  void Refresh(int rows, int cols) {
    if (rows != m_rows || cols != m_cols) {
      beginResetModel();
      m_rows = rows;
      m_cols = cols;
      endResetModel();
      return;
    }
    // An empty grid has no first or last cell to report, and for the headers the last section is
    // held at 0 or above.
    if (rows > 0 && cols > 0) emit dataChanged(index(0, 0), index(rows - 1, cols - 1));
    emit headerDataChanged(Qt::Horizontal, 0, std::max(0, cols - 1));
    emit headerDataChanged(Qt::Vertical, 0, std::max(0, rows - 1));
  }

 private:
  CGridCtrl& m_grid;
  // No real size is -1, so the first Refresh takes the reset branch.
  int m_rows = -1, m_cols = -1;
};

namespace {

// Owner-drawn cells (the dialog draws them through a CDC), lines under
// cells and the editors of choice cells.
class CellDelegate : public QStyledItemDelegate {
 public:
  CellDelegate(CGridCtrl& grid, QObject* parent) : QStyledItemDelegate(parent), m_grid(grid) {}
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const int col = index.column() + 1, row = index.row() + 1;
    if (m_grid.GetCellKind(col, row) != CGridCtrl::CELL_OWNERDRAW || !m_grid.Events()) {
      QStyledItemDelegate::paint(painter, option, index);
    } else {
      // The view goes on to paint other cells with this painter, so its state is put back
      // afterwards. The clip keeps the dialog's drawing inside this cell.
      painter->save();
      painter->setClipRect(option.rect);
      {
        // The inner block destroys the CDC before restore() is called on the painter it draws
        // with.
        std::unique_ptr<CDC> dc = MakePainterDC(painter);
        const QRect r = option.rect;
        // CRect ends one past the last pixel, while QRect::right() is the last pixel itself, so
        // the edges are computed: left 10 and width 20 give 30, not 29.
        m_grid.Events()->OnGridDrawCell(col, row, *dc,
                                        CRect(r.left(), r.top(), r.left() + r.width(), r.top() + r.height()));
      }
      painter->restore();
    }
    // The line comes last, so that neither kind of painting covers it.
    if (m_grid.HasUnderLine(col, row)) {
      painter->save();
      painter->setPen(QPen(Qt::black, 1));
      painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
      painter->restore();
    }
  }
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const int col = index.column() + 1, row = index.row() + 1;
    if (m_grid.GetCellKind(col, row) == CGridCtrl::CELL_NUMBER) {
      // Numbers are typed at once: no input method on a number cell.
      QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
      if (editor) {
        editor->setAttribute(Qt::WA_InputMethodEnabled, false);
        editor->setInputMethodHints(Qt::ImhFormattedNumbersOnly | Qt::ImhPreferLatin);
      }
      return editor;
    }
    if (m_grid.GetCellKind(col, row) != CGridCtrl::CELL_COMBO)
      return QStyledItemDelegate::createEditor(parent, option, index);
    auto* combo = new QComboBox(parent);
    // The items keep the grid's order, because setEditorData picks one by its position in it.
    for (const CString& item : m_grid.GetCellItems(col, row)) combo->addItem(Q(item));
    return combo;
  }
  void setEditorData(QWidget* editor, const QModelIndex& index) const override {
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
      combo->setCurrentIndex(m_grid.GetCellItemIndex(index.column() + 1, index.row() + 1));
      return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
  }
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
      // The choice is stored as its text, by the same way as typed text: setData, then
      // UserEditCell. With nothing chosen the index is -1 and the cell keeps what it had.
      if (combo->currentIndex() >= 0) model->setData(index, combo->currentText(), Qt::EditRole);
      return;
    }
    QStyledItemDelegate::setModelData(editor, model, index);
  }

 private:
  CGridCtrl& m_grid;
};

}  // namespace

// The widget, its model and its delegate hold references to the grid, so the grid must outlive the
// widget. Model and delegate are Qt children and are deleted with it.
GridWidget::GridWidget(CGridCtrl& grid, QWidget* parent)
    : QTableView(parent), m_grid(grid), m_model(new GridModel(grid, this)) {
  setModel(m_model);
  setItemDelegate(new CellDelegate(grid, this));
  setSelectionMode(QAbstractItemView::ContiguousSelection);
  setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                  QAbstractItemView::AnyKeyPressed);
  // Scrolling per item makes a scroll bar value a number of columns or rows, which ShowGrid counts
  // on when it sets the bars.
  setHorizontalScrollMode(QAbstractItemView::ScrollPerItem);
  setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // Titles and the corner are clicked as cells of row 0 and column 0.
  connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
    // Changes the grid reports during the click find m_syncing set and are dropped; the one
    // ShowGrid afterwards shows them all together.
    m_syncing = true;
    m_grid.UserClick(section + 1, 0);
    m_syncing = false;
    ShowGrid();
  });
  connect(verticalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
    m_syncing = true;
    m_grid.UserClick(0, section + 1);
    m_syncing = false;
    ShowGrid();
  });
  // QTableView makes the corner button itself and offers no call to get it, so it is looked up
  // among the children; it may be null wherever it is used.
  m_corner = findChild<QAbstractButton*>();
  if (m_corner) m_corner->installEventFilter(this);
  m_grid.SetChangedHandler([this] { ShowGrid(); });
  ShowGrid();
}

// The handler holds a pointer to this widget, so it must be gone before the widget is.
GridWidget::~GridWidget() { m_grid.SetChangedHandler({}); }

bool GridWidget::eventFilter(QObject* watched, QEvent* event) {
  if (watched != m_corner || !m_corner) return QTableView::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::Paint: {
      // The corner is a title cell with the text of cell (0, 0).
      QStyleOptionHeader opt;
      opt.initFrom(m_corner);
      opt.state |= QStyle::State_Raised;
      opt.rect = m_corner->rect();
      opt.position = QStyleOptionHeader::OnlyOneSection;
      opt.text = Q(m_grid.GetText(0, 0));
      opt.textAlignment = Qt::AlignCenter;
      QStylePainter painter(m_corner);
      painter.drawControl(QStyle::CE_Header, opt);
      // True stops the button's own painting, which would otherwise cover the title.
      return true;
    }
    // Press and double click are swallowed, because the button would select the whole table; the
    // grid hears of the click on release.
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: return true;
    case QEvent::MouseButtonRelease:
      if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        m_syncing = true;
        m_grid.UserClick(0, 0);
        m_syncing = false;
        ShowGrid();
      }
      return true;
    default: return false;
  }
}

// columnAt(0) is the view column at the left edge: 3 there means grid column 4. It is -1 when no
// column is there, and then 1 is given.
int GridWidget::FirstVisibleCol() const {
  const int c = columnAt(0);
  return c < 0 ? 1 : c + 1;
}

int GridWidget::FirstVisibleRow() const {
  const int r = rowAt(0);
  return r < 0 ? 1 : r + 1;
}

// The model gets its size first, since the widths, hidden flags and indexes below refer to its
// rows and columns. Hiding comes before scrolling, because the scroll values leave out hidden
// ones. A call made while m_syncing is set is dropped, not kept for later.
void GridWidget::ShowGrid() {
  if (m_syncing) return;
  m_syncing = true;
  m_model->Refresh(m_grid.GetMaxRows(), m_grid.GetMaxCols());
  // Widths in the grid's character units; heights in points.
  const int charWidth = std::max(1, fontMetrics().averageCharWidth());
  for (int c = 1; c <= m_grid.GetMaxCols(); ++c) {
    // A width of 10 with characters 7 pixels wide gives 10 * 7 + 6 = 76 pixels.
    setColumnWidth(c - 1, int(m_grid.GetColWidth(c) * charWidth + 6));
    setColumnHidden(c - 1, m_grid.IsColHidden(c));
  }
  for (int r = 1; r <= m_grid.GetMaxRows(); ++r) setRowHidden(r - 1, m_grid.IsRowHidden(r));
  horizontalHeader()->setVisible(!m_grid.IsRowHidden(0));
  verticalHeader()->setVisible(!m_grid.IsColHidden(0));
  // All rows take the height of row 1: 15 points at 96 dpi are 15 * 96 / 72 = 20 pixels. The
  // font's height plus 2 is the least, so that a line of text fits.
  if (m_grid.GetMaxRows() > 0)
    verticalHeader()->setDefaultSectionSize(std::max(fontMetrics().height() + 2,
                                                     int(m_grid.GetRowHeight(1) * logicalDpiY() / 72.0)));
  verticalHeader()->setMinimumWidth(int(m_grid.GetColWidth(0) * charWidth + 6));
  const QModelIndex cur = m_model->index(m_grid.GetCurrentRow() - 1, m_grid.GetCurrentCol() - 1);
  // NoUpdate moves the current cell and leaves the selection alone; the block is selected
  // separately below.
  if (cur.isValid() && currentIndex() != cur)
    selectionModel()->setCurrentIndex(cur, QItemSelectionModel::NoUpdate);
  int c1, r1, c2, r2;
  if (m_grid.GetSelectedBlock(c1, r1, c2, r2)) {
    // A block may start in the titles; 0 is raised to 1, so it begins at the first real row or
    // column.
    const QModelIndex a = m_model->index(std::max(r1, 1) - 1, std::max(c1, 1) - 1);
    const QModelIndex b = m_model->index(std::max(r2, 1) - 1, std::max(c2, 1) - 1);
    if (a.isValid() && b.isValid()) selectionModel()->select(QItemSelection(a, b), QItemSelectionModel::ClearAndSelect);
  }
  // The grid's first visible column and row (a dialog scrolls one grid with another).
  auto shownBefore = [](int n, auto hidden) {
    // The bars count shown columns or rows only: to bring column 5 to the left with column 2
    // hidden, columns 1, 3 and 4 are passed, so the value is 3.
    int shown = 0;
    for (int i = 1; i < n; ++i) shown += hidden(i) ? 0 : 1;
    return shown;
  };
  if (m_grid.GetLeftCol() != FirstVisibleCol())
    horizontalScrollBar()->setValue(shownBefore(m_grid.GetLeftCol(), [this](int c) { return m_grid.IsColHidden(c); }));
  if (m_grid.GetTopRow() != FirstVisibleRow())
    verticalScrollBar()->setValue(shownBefore(m_grid.GetTopRow(), [this](int r) { return m_grid.IsRowHidden(r); }));
  if (m_corner) m_corner->update();
  viewport()->update();
  m_syncing = false;
}

void GridWidget::scrollContentsBy(int dx, int dy) {
  QTableView::scrollContentsBy(dx, dy);
  if (m_syncing) return;
  m_syncing = true;
  // The base class has moved the view by now, so these are the new first column and row. The flag
  // keeps the grid's reaction from scrolling the view again.
  m_grid.UserScrollTo(FirstVisibleCol(), FirstVisibleRow());
  m_syncing = false;
}

void GridWidget::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  QTableView::currentChanged(current, previous);
  // ShowGrid's own moves arrive here as well, and an empty view has no valid current cell; neither
  // is a move by the user.
  if (m_syncing || !current.isValid()) return;
  // The flag is not set during this call, so changes the grid reports while moving are shown at
  // once.
  if (!m_grid.UserMoveTo(current.column() + 1, current.row() + 1)) {
    // Refused (a column that cannot be entered): back to the grid's cell.
    m_syncing = true;
    selectionModel()->setCurrentIndex(m_model->index(m_grid.GetCurrentRow() - 1, m_grid.GetCurrentCol() - 1),
                                      QItemSelectionModel::ClearAndSelect);
    m_syncing = false;
  }
}

void GridWidget::mousePressEvent(QMouseEvent* event) {
  // The right button does not reach the base class, so it changes neither the current cell nor the
  // selection. The grid gets the cell and the position on the screen.
  if (event->button() == Qt::RightButton) {
    const QModelIndex at = indexAt(event->position().toPoint());
    if (at.isValid()) {
      const QPoint global = event->globalPosition().toPoint();
      m_grid.UserRightClick(at.column() + 1, at.row() + 1, global.x(), global.y());
    }
    event->accept();
    return;
  }
  QTableView::mousePressEvent(event);
}

void GridWidget::mouseReleaseEvent(QMouseEvent* event) {
  // The base class goes first, so that the selection counted below is the finished one.
  QTableView::mouseReleaseEvent(event);
  if (event->button() != Qt::LeftButton) return;
  const QModelIndex at = indexAt(event->position().toPoint());
  const QModelIndexList sel = selectionModel()->selectedIndexes();
  if (at.isValid() && sel.size() <= 1) {
    // One cell chosen: a block chosen before is no longer the selection.
    int c1, r1, c2, r2;
    if (m_grid.GetSelectedBlock(c1, r1, c2, r2)) {
      m_syncing = true;
      m_grid.ClearBlock();
      m_syncing = false;
    }
    m_grid.UserClick(at.column() + 1, at.row() + 1);
    return;
  }
  if (sel.size() > 1) {
    // The selection mode is contiguous, so the extremes describe the whole block: view rows 1 to 3
    // and columns 0 to 2 go to the grid as 1, 2, 3, 4 (column, row, column, row).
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
  // The dialog hears the double click before the base class opens an editor for it.
  if (at.isValid()) m_grid.UserDoubleClick(at.column() + 1, at.row() + 1);
  QTableView::mouseDoubleClickEvent(event);
}

// The order decides who gets a key: the clipboard keys, Enter in an open editor, the dialog's
// key-down, the dialog's character, and last the table view, which moves the cell or starts an
// edit.
void GridWidget::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Copy)) {
    SetClipboardText(m_grid.CopyText());
    return;
  }
  if (event->matches(QKeySequence::Cut)) {
    SetClipboardText(m_grid.CutText());
    return;
  }
  if (event->matches(QKeySequence::Paste)) {
    int c1, r1, c2, r2;
    m_grid.PasteText(GetClipboardText(), c1, r1, c2, r2);
    return;
  }
  // Enter that ends an edit comes here from the editor before the edit is
  // stored: the dialog hears it once the edit is stored (closeEditor).
  if (state() == EditingState && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
    QTableView::keyPressEvent(event);
    return;
  }
  if (const int key = WindowsKey(event)) m_grid.UserKeyDown(key, Shift(event->modifiers()));
  if (event->key() == Qt::Key_Delete) return;  // the dialog decides what Delete empties
  // Only Enter and the characters from space to ~ are offered to the dialog as a character; other
  // text, such as kana, goes straight to the table view.
  if (const QString text = event->text(); text.size() == 1 && (text[0] == u'\r' || (text[0] >= u' ' && text[0] < u'\x7f')))
    if (m_grid.UserKeyPress(text[0].unicode())) return;  // the dialog took the character
  QTableView::keyPressEvent(event);
}

// Edit mode is switched on only if the base class reports an edit, and closeEditor switches it off
// again.
bool GridWidget::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
  const bool editing = QTableView::edit(index, trigger, event);
  if (editing) m_grid.SetEditMode(true);
  return editing;
}

void GridWidget::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
  QTableView::closeEditor(editor, hint);
  m_grid.SetEditMode(false);
  // Enter ended the edit: the dialog hears the key as if no cell was edited.
  if (hint == QAbstractItemDelegate::SubmitModelCache) {
    m_grid.UserKeyDown(13, 0);
    m_grid.UserKeyPress(13);
  }
}
