// The window of CProcessWaitDialog: a busy indicator with a cancel button,
// closed by itself when the program ends.
#include <QProgressDialog>
#include <QTimer>

#include "interfaces/win/processwait.h"

namespace {

QString Q(const CString& s) { return QString::fromUtf8(s.c_str(), s.GetLength()); }

int RunWait(CProcessWaitDialog& d) {
  if (!d.Process().IsRunning()) return IDOK;
  QProgressDialog dialog(Q(d.Message()), QString::fromUtf8("ｷｬﾝｾﾙ"), 0, 0);
  dialog.setWindowTitle(Q(d.DialogCaption()));
  dialog.setWindowModality(Qt::ApplicationModal);
  dialog.setMinimumDuration(0);
  QTimer poll;
  bool ended = false;
  QObject::connect(&poll, &QTimer::timeout, &dialog, [&] {
    if (!d.Process().IsRunning()) {
      ended = true;
      dialog.reset();
      dialog.accept();
    }
  });
  poll.start(50);
  dialog.exec();
  poll.stop();
  if (ended || !d.Process().IsRunning()) return IDOK;
  return IDCANCEL;
}

[[maybe_unused]] const bool installed = (CProcessWaitDialog::SetRunner(RunWait), true);

}  // namespace
