// The widgets of the text dialog beyond its template: the four spin
// controls.  (The position picker draws itself through its control code.)
#include "dialogs/settextdlg.h"
#include "interfaces/win_qt/dialog_widget.h"

namespace {

[[maybe_unused]] const bool registered = (RegisterDialogWidget("CSettextDlg",
                                                               [](CDialog& model, QWidget* parent) {
                                                                 auto* w = new DialogWidget(model, parent);
                                                                 auto& dlg = static_cast<CSettextDlg&>(model);
                                                                 for (UINT id : {CSettextDlg::IDC_SPIN_HEIGHT,
                                                                                 CSettextDlg::IDC_SPIN_WIDTH,
                                                                                 CSettextDlg::IDC_SPIN_SPACING,
                                                                                 CSettextDlg::IDC_SPIN_ANGLE})
                                                                   MakeSpinArrows(dlg, w->ControlWidget(id), id, [&dlg, id](int delta) { dlg.OnSpinDelta(id, delta); });
                                                                 return w;
                                                               }),
                                           true);

}  // namespace

// Loads this library's widget builders (the program calls it once at start).
int AttachDialogWidgets() { return registered ? 1 : 0; }
