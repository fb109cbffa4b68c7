// The widgets of the leader text dialogs beyond their templates: the spin
// buttons beside their size fields.  (The rebar-symbol picture draws itself
// through its control code.)
#include "commands/annotate/pulloutdlg.h"
#include "interfaces/win_qt/dialog_widget.h"

namespace {

template <class Dlg>
bool RegisterSpins(const char* name) {
  RegisterDialogWidget(name, [](CDialog& model, QWidget* parent) {
    auto* w = new DialogWidget(model, parent);
    auto& dlg = static_cast<Dlg&>(model);
    for (UINT id : {Dlg::IDC_SPIN_HEIGHT, Dlg::IDC_SPIN_WIDTH, Dlg::IDC_SPIN_SPACING})
      MakeSpinArrows(dlg, w->ControlWidget(id), id, [&dlg, id](int delta) { dlg.OnSpinDelta(id, delta); });
    return w;
  });
  return true;
}

[[maybe_unused]] const bool registered = RegisterSpins<CSetPulloutTextDlg>("CSetPulloutTextDlg") &&
                                         RegisterSpins<CSetPulloutBalloonTextDlg>("CSetPulloutBalloonTextDlg") &&
                                         RegisterSpins<CSetPulloutIronText>("CSetPulloutIronText");

}  // namespace
