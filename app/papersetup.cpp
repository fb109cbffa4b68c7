/*
 * Makes one round trip between the document, the settings profile, the printer defaults and the
 * paper dialog. Profile values and the active sheet are loaded into the dialog, the sheet names
 * and printer page are noted beforehand, and after DoModal the differences decide what is written
 * back. Changes to the sheet list and printer page count whatever the result; sheet values,
 * titles, magnification and profile values are taken over only on IDOK.
 */
#include "app/papersetup.h"

#include <vector>

#include "dialogs/setpaper.h"
#include "settings/printer_defaults.h"
#include "settings/profile_values.h"
#include "document/vuxwindoc.h"

namespace {

// What the list looks like to the user: names in order.
std::vector<CString> SheetNames(const CUserFieldArray& list) {
  std::vector<CString> names;
  for (int i = 0; i < list.GetSize(); ++i) names.push_back(list.GetAt(i)->GetName());
  return names;
}

}  // namespace

PaperSetupResult RunPaperSetup(CVuxWinDoc& doc) {
  PaperSetupResult out;
  CUserFieldArray& list = *doc.GetPaperArray();
  // A document without an active sheet first gets the list's active one. If there is still none,
  // no dialog opens and the result stays 0, which is neither IDOK nor IDCANCEL.
  if (!doc.GetActivePaper()) doc.SetActiveSheet(list.GetActiveId());
  CPaperSpec* active = doc.GetActivePaper();
  if (!active) return out;

  CProfileValues& pv = AppProfileValues();
  // The dialog's statics are reloaded from the profile on every run, so values left in them by a
  // cancelled dialog do not carry over.
  CSetPaper::s_bMonochrome = pv.bMonochrome;
  CSetPaper::s_nBold = pv.nBoldLine;
  CSetPaper::s_nPrintScale = pv.nPrintScale;
  CSetPaper::s_nDefSize = pv.nPaperSize;
  CSetPaper::s_dDefWidth = pv.dPaperWidth;
  CSetPaper::s_dDefHeight = pv.dPaperHeight;
  CSetPaper::s_dDefMargin = pv.dPaperMargin;

  CSetPaper::PrinterPage page;
  CPrinterDefaults& printer = AppPrinterDefaults();
  PageLayoutFromDefaults(printer, page.landscape, page.widthMm, page.heightMm);
  const CSetPaper::PrinterPage pageBefore = page;

  CString titles[5];
  for (int i = 0; i < 5; ++i) titles[i] = doc.Title(i);
  const std::vector<CString> namesBefore = SheetNames(list);
  const int countBefore = list.GetSize();

  CSetPaper dlg;
  dlg.SetPaperList(&list);
  dlg.SetPaperSpec(*active);
  dlg.SetTitleStrings(titles);
  dlg.SetPrintScaleIndex(doc.GetPrintMagnification());
  dlg.SetMonochrome(pv.bMonochrome);
  dlg.SetBoldLevel(pv.nBoldLine);
  dlg.SetPrinterPage(&page);
  out.result = dlg.DoModal();

  bool modified = SheetNames(list) != namesBefore || list.GetSize() != countBefore;
  // A deleted sheet may have been the active one: nothing keeps pointing at it.
  doc.SetActiveSheet(list.GetActiveId());
  if (out.result == IDOK && doc.GetActivePaper()) {
    // Read into a scratch spec first: once the sheet itself is overwritten below, there is no old
    // value left to compare with.
    CPaperSpec values;
    dlg.GetPaperSpec(values);
    CPaperSpec& sheet = *doc.GetActivePaper();
    if (values.GetMargin() != sheet.GetMargin() || values.GetWidth() != sheet.GetWidth() ||
        values.GetHeight() != sheet.GetHeight() || values.GetSizeIndex() != sheet.GetSizeIndex() ||
        values.GetX() != sheet.GetX() || values.GetY() != sheet.GetY())
      modified = true;
    dlg.GetPaperSpec(sheet);
    dlg.GetTitleStrings(titles);
    for (int i = 0; i < 5; ++i) {
      if (doc.Title(i) != titles[i]) modified = true;
      doc.Title(i) = titles[i];
    }
    if (doc.GetPrintMagnification() != dlg.GetPrintScaleIndex()) modified = true;
    doc.SetPrintMagnification(dlg.GetPrintScaleIndex());
    pv.bMonochrome = CSetPaper::s_bMonochrome;
    pv.nBoldLine = CSetPaper::s_nBold;
    pv.nPrintScale = CSetPaper::s_nPrintScale;
    pv.nPaperSize = CSetPaper::s_nDefSize;
    pv.dPaperWidth = CSetPaper::s_dDefWidth;
    pv.dPaperHeight = CSetPaper::s_dDefHeight;
    pv.dPaperMargin = CSetPaper::s_dDefMargin;
    // Points at the document's own sheet, not at a copy.
    if (dlg.m_bClickPlace) out.placeSheet = doc.GetActivePaper();
  }
  // Outside the IDOK branch, so a page the dialog changed is stored even after a cancel; an
  // unchanged page leaves the printer defaults untouched.
  if (page.landscape != pageBefore.landscape || page.widthMm != pageBefore.widthMm ||
      page.heightMm != pageBefore.heightMm)
    DefaultsFromPageLayout(printer, page.landscape, page.widthMm, page.heightMm);
  if (modified) doc.SetModifiedFlag(true);
  // Monochrome printing, the bold-line level and the magnification shape
  // the print line types.
  doc.UpdatePrintLineTypes();
  doc.UpdateAllViews();
  return out;
}
