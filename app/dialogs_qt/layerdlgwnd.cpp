// The window of the layer dialog: the grid widget over its grid, and the
// layout that follows the window's size (the grid takes the room; the
// controls below it keep their place relative to the bottom edge).
#include <QEvent>
#include <QResizeEvent>

#include "dialogs/layerdlg2.h"
#include "interfaces/win_qt/dialog_widget.h"
#include "interfaces/win_qt/gridwidget.h"

namespace {

class LayerLayout : public QObject {
 public:
  LayerLayout(DialogWidget* window, QWidget* panel, GridWidget* grid)
      : QObject(window), m_window(window), m_panel(panel), m_grid(grid), m_initial(window->size()) {
    const UINT ids[] = {1220, 1221, 1222, 1223, 1178, 1181, 1182, 1183, 1185, 1186, 1187, 1199, 1200, 1244, 1243, IDOK};
    for (UINT id : ids)
      if (QWidget* w = window->ControlWidget(id)) m_below.push_back({w, w->pos()});
    m_gridRect = grid->geometry();
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (watched != m_window || e->type() != QEvent::Resize) return false;
    const QSize size = static_cast<QResizeEvent*>(e)->size();
    m_panel->resize(size);
    const int dy = size.height() - m_initial.height();
    for (const auto& [w, pos] : m_below) w->move(pos.x(), pos.y() + dy);
    m_grid->setGeometry(m_gridRect.x(), m_gridRect.y(),
                        std::max(40, m_gridRect.width() + size.width() - m_initial.width()),
                        std::max(40, m_gridRect.height() + dy));
    return false;
  }

 private:
  DialogWidget* m_window;
  QWidget* m_panel;
  GridWidget* m_grid;
  QSize m_initial;
  QRect m_gridRect;
  std::vector<std::pair<QWidget*, QPoint>> m_below;
};

DialogWidget* BuildLayerDialog(CDialog& model, QWidget* parent) {
  auto* w = new DialogWidget(model, parent);
  auto& dlg = static_cast<CLayerDlg2&>(model);
  QWidget* placeholder = w->ControlWidget(CLayerDlg2::IDC_GRID);
  if (!placeholder) return w;
  QWidget* panel = placeholder->parentWidget();
  auto* grid = new GridWidget(dlg.Grid(), panel);
  grid->setGeometry(placeholder->geometry());
  // The template's table stays as an empty placeholder; the grid widget carries the id.
  placeholder->setObjectName(QString());
  placeholder->setGeometry(0, 0, 0, 0);
  grid->setObjectName(QString::number(CLayerDlg2::IDC_GRID));
  grid->show();
  // Resizable, never smaller than its template.
  w->setMinimumSize(w->size());
  w->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  w->installEventFilter(new LayerLayout(w, panel, grid));
  return w;
}

[[maybe_unused]] const bool registered = (RegisterDialogWidget("CLayerDlg2", BuildLayerDialog), true);

}  // namespace
