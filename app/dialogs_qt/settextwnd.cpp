// The widgets of the text dialog beyond its template: the four spin
// controls.  (The position picker draws itself through its control code.)
#include <QFrame>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/dialogs/settextdlg.h"
#include "interfaces/win_qt/dialog_widget.h"

namespace {

void MakeSpin(CSettextDlg& dlg, QWidget* holder, UINT spinId) {
  auto* frame = qobject_cast<QFrame*>(holder);
  if (!frame) return;
  frame->setFrameShape(QFrame::NoFrame);
  auto* layout = new QVBoxLayout(frame);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  for (int delta : {1, -1}) {
    auto* b = new QToolButton(frame);
    b->setArrowType(delta > 0 ? Qt::UpArrow : Qt::DownArrow);
    b->setAutoRepeat(true);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    QObject::connect(b, &QToolButton::clicked, frame, [&dlg, spinId, delta] {
      if (dlg.IsControlEnabled(spinId)) dlg.OnSpinDelta(spinId, delta);
    });
    layout->addWidget(b);
  }
}

[[maybe_unused]] const bool registered = (RegisterDialogWidget("CSettextDlg",
                                                               [](CDialog& model, QWidget* parent) {
                                                                 auto* w = new DialogWidget(model, parent);
                                                                 auto& dlg = static_cast<CSettextDlg&>(model);
                                                                 for (UINT id : {CSettextDlg::IDC_SPIN_HEIGHT,
                                                                                 CSettextDlg::IDC_SPIN_WIDTH,
                                                                                 CSettextDlg::IDC_SPIN_SPACING,
                                                                                 CSettextDlg::IDC_SPIN_ANGLE})
                                                                   MakeSpin(dlg, w->ControlWidget(id), id);
                                                                 return w;
                                                               }),
                                           true);

}  // namespace

// Loads this library's widget builders (the program calls it once at start).
int AttachDialogWidgets() { return registered ? 1 : 0; }
