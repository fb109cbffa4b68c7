// The window of the progress dialog of long constructions: the window made
// from its template, keeping the rest of the program from input while it
// shows, so that the events handled at each step of the work reach only its
// キャンセル (and its repaints).
#include "interfaces/win_qt/dialog_widget.h"

namespace {

DialogWidget* BuildProgress(CDialog& model, QWidget* parent) {
  auto* w = new DialogWidget(model, parent);
  w->setWindowModality(Qt::ApplicationModal);
  return w;
}

[[maybe_unused]] const bool registered = (RegisterDialogWidget("CProgressDlg", BuildProgress), true);

}  // namespace
