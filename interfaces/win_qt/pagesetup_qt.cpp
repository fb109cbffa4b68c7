// The page set-up dialog of the window system behind CPageSetupDialog.
#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPageSize>
#include <QPrinter>

#include "interfaces/win/pagesetup.h"

namespace {

// The dialog works on a printer object of its own, and d is written only after OK, so Cancel
// leaves it untouched.
int RunPageSetup(CPageSetupDialog& d) {
  QPrinter printer;
  // Without a size of its own, d starts from the printer's page size.
  if (d.widthMm > 0 && d.heightMm > 0)
    printer.setPageSize(QPageSize(QSizeF(d.widthMm, d.heightMm), QPageSize::Millimeter));
  printer.setPageOrientation(d.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
  QPageSetupDialog dialog(&printer);
  if (dialog.exec() != QDialog::Accepted) return IDCANCEL;
  // The size is that of the upright sheet: A4 turned sideways still gives 210 x 297, with
  // landscape set.
  const QSizeF size = printer.pageLayout().pageSize().size(QPageSize::Millimeter);
  d.widthMm = size.width();
  d.heightMm = size.height();
  d.landscape = printer.pageLayout().orientation() == QPageLayout::Landscape;
  return IDOK;
}

[[maybe_unused]] const bool installed = (CPageSetupDialog::SetRunner(RunPageSetup), true);

}  // namespace
