// Printing of the drawing view: one page per drawing, the active sheet in
// the middle of the printable area at the document's print magnification.
#include <QPageLayout>
#include <QPrintPreviewDialog>
#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <cmath>

#include "settings/printer_defaults.h"
#include "settings/profile_values.h"
#include "document/cntritem.h"
#include "document/vuxwindoc.h"
#include "framework/viewlink.h"
#include "interfaces/win/pagesetup.h"
#include "interfaces/vuxsub2/base/layer.h"
#include "interfaces/vuxsub2/store/objmanage.h"
#include "interfaces/vuxsub2/strokes/stroke.h"
#include "interfaces/win/dc_qt.h"
#include "view/viewcolors.h"
#include "view/vuxwinview.h"

void CVuxWinView::PrintItems(QPainter& painter, const QRectF& printable, double dpi) {
  // Items hidden by the layer table's "表示する" are not printed either.
  if (!m_pLayers || !m_pLayers->GetOleVisible() || m_pDoc->GetItems().empty()) return;
  // 0.1 mm units with y downward, so that pictures stand upright: the
  // printer transform's y is turned over for them.
  painter.save();
  painter.translate(printable.center());
  painter.scale(dpi / 254.0, dpi / 254.0);
  {
    std::unique_ptr<CDC> dc = MakePainterDC(&painter, true, int(std::lround(dpi)));
    m_bDrawingItems = 1;
    const int dcType = m_viewInfo.GetDCType();
    for (const auto& item : m_pDoc->GetItems()) {
      // An item's drawing may change the device type.
      m_viewInfo.SetDCType(dcType);
      double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
      m_viewInfo.PapToViewD(item->GetPaper1(), x1, y1);
      m_viewInfo.PapToViewD(item->GetPaper2(), x2, y2);
      const double limit = 1.0e9;
      if (!(std::abs(x1) < limit && std::abs(y1) < limit && std::abs(x2) < limit && std::abs(y2) < limit)) continue;
      // The screen rectangle of the item (its picking area) stays as it is.
      CRect r(LONG(std::lround(x1)), LONG(std::lround(-y1)), LONG(std::lround(x2)), LONG(std::lround(-y2)));
      r.NormalizeRect();
      if (!r.IsRectEmpty()) item->Draw(dc.get(), r);
    }
    m_viewInfo.SetDCType(dcType);
    m_bDrawingItems = 0;
  }
  painter.restore();
}

namespace {
void ApplyStoredPage(QPrinter& printer);
void StorePage(const QPrinter& printer);
}  // namespace

void CVuxWinView::PrintPage(QPainter& painter, const QRectF& printable, double dpi) {
  if (!(dpi > 0) || printable.isEmpty()) return;
  CObjManage* manage = m_pDoc->GetObjManage();
  const int savedRev = CStroke::bReverseColor;
  const BOOL savedSymbols = CStroke::IsDrawSymbol();
  const double savedBai = CObjManage::printBai;

  m_viewInfo.SetPaper(m_pDoc->GetActivePaper());
  m_viewInfo.SetDCType(CViewInfo::DC_PRINTER);
  m_bPrinting = 1;
  m_pDoc->UpdatePrintLineTypes();
  m_viewInfo.SetPenPlotter(AppProfileValues().bMonochrome ? 0 : 1);
  // The printable area in 0.1 mm: the magnification does not depend on the
  // printer's resolution.
  const int w01 = int(std::lround(printable.width() / dpi * 254.0));
  const int h01 = int(std::lround(printable.height() / dpi * 254.0));
  m_dLastPrintScale = m_pDoc->GetPrintScale(w01, h01);
  m_viewInfo.SetPrintScale(m_dLastPrintScale);
  CObjManage::printBai = m_dLastPrintScale;

  manage->SetStop(0);
  CStroke::bReverseColor = 0;
  CStroke::SetDrawSymbol(FALSE);

  // Embedded items print under the strokes when "透過印刷する" is on, over
  // them otherwise.
  const bool itemsUnder = m_pLayers && m_pLayers->GetOleTransparent();
  if (itemsUnder) PrintItems(painter, printable, dpi);
  {
    // 0.1 mm logical units, y upward, origin at the middle of the printable area.
    painter.save();
    painter.translate(printable.center());
    painter.scale(dpi / 254.0, -dpi / 254.0);
    std::unique_ptr<CDC> dc = MakePainterDC(&painter, true, int(std::lround(dpi)));
    dc->SetBkMode(TRANSPARENT);
    CPen* oldPen = static_cast<CPen*>(dc->SelectStockObject(BLACK_PEN));
    CBrush* oldBrush = static_cast<CBrush*>(dc->SelectStockObject(NULL_BRUSH));
    manage->SetWndRgnList(nullptr, m_pLayers, &m_viewInfo);
    // Drawn as plain strokes: a selection stays selected but is not printed
    // highlighted.
    manage->GetRgnList()->Draw(dc.get(), &m_viewInfo, CDPoint(0, 0), DRAW_NORMAL);
    dc->SelectObject(oldBrush);
    dc->SelectObject(oldPen);
    dc.reset();
    painter.restore();
  }
  if (!itemsUnder) PrintItems(painter, printable, dpi);

  CStroke::bReverseColor = savedRev;
  CStroke::SetDrawSymbol(savedSymbols);
  CObjManage::printBai = savedBai;
  m_viewInfo.SetDCType(CViewInfo::DC_SCREEN);
  m_bPrinting = 0;
  // The visible list is the screen's again at the next paint.
  Invalidate();
}

bool CVuxWinView::Print(QPrinter& printer, bool withDialog) {
  IMainFrame* frame = FindMainFrame();
  // Preparing: busy, no scroll bars, the stored page choices, one page.
  if (frame) frame->CommandState(1);
  if (onShowScrollBars) onShowScrollBars(false);
  auto finish = [&] {
    if (onShowScrollBars) onShowScrollBars(true);
    if (frame) frame->CommandState(0);
  };
  ApplyStoredPage(printer);
  printer.setFromTo(1, 1);
  if (withDialog) {
    const bool ok = printDialog ? printDialog(printer) : QPrintDialog(&printer, this).exec() == QDialog::Accepted;
    if (!ok) {
      finish();
      return false;
    }
  }
  if (frame) frame->CommandState(1);
  {
    QPainter painter;
    if (!painter.begin(&printer)) {
      finish();
      return false;
    }
    const QRect paint = printer.pageLayout().paintRectPixels(printer.resolution());
    PrintPage(painter, QRectF(0, 0, paint.width(), paint.height()), printer.resolution());
    painter.end();
  }
  // The choices made are kept for the next print.
  StorePage(printer);
  finish();
  return true;
}

namespace {
// The stored orientation and paper size onto a printer.
void ApplyStoredPage(QPrinter& printer) {
  bool landscape = false;
  double wmm = 0, hmm = 0;
  if (PageLayoutFromDefaults(AppPrinterDefaults(), landscape, wmm, hmm))
    printer.setPageSize(QPageSize(QSizeF(wmm, hmm), QPageSize::Millimeter));
  const short o = AppPrinterDefaults().dmOrientation;
  if (o == 1 || o == 2) printer.setPageOrientation(o == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
}

void StorePage(const QPrinter& printer) {
  const QPageLayout layout = printer.pageLayout();
  const QSizeF size = layout.pageSize().size(QPageSize::Millimeter);
  DefaultsFromPageLayout(AppPrinterDefaults(), layout.orientation() == QPageLayout::Landscape,
                         std::min(size.width(), size.height()), std::max(size.width(), size.height()));
}
}  // namespace

bool CVuxWinView::OnPrintCommand(UINT id) {
  QPrinter printer(QPrinter::HighResolution);
  switch (id) {
    case ID_FILE_PRINT: Print(printer, true); return true;
    case ID_FILE_PRINT_DIRECT: Print(printer, false); return true;
    case ID_FILE_PRINT_PREVIEW: {
      IMainFrame* frame = FindMainFrame();
      if (frame) frame->CommandState(1);
      ApplyStoredPage(printer);
      QPrintPreviewDialog preview(&printer, this);
      connect(&preview, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* p) {
        QPainter painter(p);
        const QRect paint = p->pageLayout().paintRectPixels(p->resolution());
        PrintPage(painter, QRectF(0, 0, paint.width(), paint.height()), p->resolution());
      });
      preview.exec();
      StorePage(printer);
      if (frame) frame->CommandState(0);
      return true;
    }
    default: return false;
  }
}

void CVuxWinView::OnFilePrintSetup(QWidget*) {
  // The stored choices into the page set-up; whatever it ends with is kept.
  CPageSetupDialog dlg;
  CPrinterDefaults& stored = AppPrinterDefaults();
  bool landscape = stored.dmOrientation != 1;
  double wmm = 0, hmm = 0;
  if (PageLayoutFromDefaults(stored, landscape, wmm, hmm)) {
    dlg.widthMm = wmm;
    dlg.heightMm = hmm;
  }
  dlg.landscape = stored.dmOrientation != 1;
  dlg.DoModal();
  if (dlg.widthMm > 0 && dlg.heightMm > 0)
    DefaultsFromPageLayout(stored, dlg.landscape, std::min(dlg.widthMm, dlg.heightMm), std::max(dlg.widthMm, dlg.heightMm));
  else
    stored.dmOrientation = dlg.landscape ? 2 : 1;
}
