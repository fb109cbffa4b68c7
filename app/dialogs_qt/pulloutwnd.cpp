// The widgets of the leader text dialogs beyond their templates: the spin
// buttons beside their size fields.  (The rebar-symbol picture draws itself
// through its control code.)
#include <QFrame>
#include <QToolButton>
#include <QVBoxLayout>

#include "commands/annotate/pulloutdlg.h"
#include "interfaces/win_qt/dialog_widget.h"

namespace {

template <class Dlg>
void MakeSpin(Dlg& dlg, QWidget* holder, UINT spinId) {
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

template <class Dlg>
bool RegisterSpins(const char* name) {
  RegisterDialogWidget(name, [](CDialog& model, QWidget* parent) {
    auto* w = new DialogWidget(model, parent);
    auto& dlg = static_cast<Dlg&>(model);
    for (UINT id : {Dlg::IDC_SPIN_HEIGHT, Dlg::IDC_SPIN_WIDTH, Dlg::IDC_SPIN_SPACING})
      MakeSpin(dlg, w->ControlWidget(id), id);
    return w;
  });
  return true;
}

[[maybe_unused]] const bool registered = RegisterSpins<CSetPulloutTextDlg>("CSetPulloutTextDlg") &&
                                         RegisterSpins<CSetPulloutBalloonTextDlg>("CSetPulloutBalloonTextDlg") &&
                                         RegisterSpins<CSetPulloutIronText>("CSetPulloutIronText");

}  // namespace
