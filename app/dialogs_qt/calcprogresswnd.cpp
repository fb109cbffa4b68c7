// The window of the "集計中" progress dialog comes back where the user last
// left one: it opens at the place its model remembers and reports every move
// to the model, which keeps the place for the next window when it closes.
// While it shows, the rest of the program takes no input, so that the
// events handled between the steps of the work reach only this window.
#include <QMoveEvent>
#include <QShowEvent>

#include "interfaces/win_qt/dialog_widget.h"
#include "slope/anchors/calcprogressdlg.h"

namespace {

class CalcProgressWnd : public DialogWidget {
 public:
  CalcProgressWnd(CCalcProgressDlg& model, QWidget* parent) : DialogWidget(model, parent), m_progress(model) {
    setWindowModality(Qt::ApplicationModal);
  }

  void DialogChanged(DialogChange what, UINT id) override {
    if (what == DialogChange::Destroyed) m_gone = true;  // the model may go before this window
    DialogWidget::DialogChanged(what, id);
  }

 protected:
  void showEvent(QShowEvent* e) override {
    if (!m_gone && !m_placed) {
      const CRect r = m_progress.GetWindowRect();
      if (!r.IsRectEmpty()) move(r.left, r.top);
      m_placed = true;
    }
    DialogWidget::showEvent(e);
    Report();
  }
  void moveEvent(QMoveEvent* e) override {
    DialogWidget::moveEvent(e);
    if (m_placed) Report();
  }

 private:
  void Report() {
    if (m_gone) return;
    const QRect g = frameGeometry();
    m_progress.MoveWindow(CRect(g.left(), g.top(), g.left() + g.width(), g.top() + g.height()));
  }

  CCalcProgressDlg& m_progress;
  bool m_placed = false;
  bool m_gone = false;
};

DialogWidget* BuildCalcProgress(CDialog& model, QWidget* parent) {
  if (auto* progress = dynamic_cast<CCalcProgressDlg*>(&model)) return new CalcProgressWnd(*progress, parent);
  return new DialogWidget(model, parent);
}

[[maybe_unused]] const bool registered = (RegisterDialogWidget("CCalcProgressDlg", BuildCalcProgress), true);

}  // namespace
