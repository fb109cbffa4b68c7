/*
 * Turns the active sheet of a document into a picture. OnDraw does the drawing: it maps the sheet
 * onto a rectangle of the caller's painter and draws through a CDC made on that painter. RenderSvg
 * and RenderPng work out a device size from the sheet's millimetres and pass OnDraw a painter for
 * it. The display switches OnDraw changes are static in CStroke, so they are restored when it
 * returns.
 */
#include "view/srvritem.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <memory>

#include "document/cntritem.h"
#include "document/vuxwindoc.h"
#include "interfaces/vuxsub2/base/viewinfo.h"
#include "interfaces/vuxsub2/store/myoblist.h"
#include "interfaces/vuxsub2/store/objmanage.h"
#include "interfaces/vuxsub2/strokes/stroke.h"
#include "interfaces/win/dc_qt.h"
#include "view/viewclipboard.h"
#include "view/vuxwinview.h"

namespace {

// The screen's colour reversal (black background) is off while a picture is
// made and comes back however the drawing ends.
class ReverseColorsOff {
 public:
  ReverseColorsOff() : m_saved(CStroke::bReverseColor), m_symbols(CStroke::IsDrawSymbol()) {
    CStroke::bReverseColor = 0;
    CStroke::SetDrawSymbol(FALSE);
  }
  // Runs on OnDraw's early returns too, since the guard is built before the checks.
  ~ReverseColorsOff() {
    CStroke::bReverseColor = m_saved;
    CStroke::SetDrawSymbol(m_symbols);
  }
  ReverseColorsOff(const ReverseColorsOff&) = delete;
  ReverseColorsOff& operator=(const ReverseColorsOff&) = delete;

 private:
  int m_saved;
  BOOL m_symbols;
};

}  // namespace

// Also null when the first view is of another class; OnDraw and both renderers then give up.
CVuxWinView* CVuxWinSrvrItem::GetView() const {
  if (!m_pDoc || m_pDoc->Views().empty()) return nullptr;
  return dynamic_cast<CVuxWinView*>(m_pDoc->Views().front());
}

BOOL CVuxWinSrvrItem::OnGetExtent(int aspect, CSize& size) const {
  if (aspect != 1 || !m_pDoc) return FALSE;
  const CPaperSpec* sheet = m_pDoc->GetActivePaper();
  if (!sheet || !(sheet->GetWidth() > 0) || !(sheet->GetHeight() > 0)) return FALSE;
  // A 420 x 297 sheet gives 10000 x 7071.
  size = CSize(10000, int(10000.0 * sheet->GetHeight() / sheet->GetWidth()));
  return TRUE;
}

BOOL CVuxWinSrvrItem::OnDraw(QPainter& painter, const QRectF& target) {
  ReverseColorsOff colours;
  if (!m_pDoc || !GetView()) return FALSE;
  const CPaperSpec* sheet = m_pDoc->GetActivePaper();
  if (!sheet || !(sheet->GetWidth() > 0) || !(sheet->GetHeight() > 0) || target.isEmpty()) return FALSE;
  // 0.1 mm logical units over the sheet, y upward.
  const int a = int(sheet->GetWidth() * 10), b = int(sheet->GetHeight() * 10);
  // A side under 0.1 mm truncates to 0 and would be a divisor below.
  if (a <= 0 || b <= 0) return FALSE;
  painter.save();
  painter.fillRect(target, Qt::white);
  painter.translate(target.topLeft());
  painter.scale(target.width() / a, -target.height() / b);
  // The sheet's top-left corner, y = GetY() * 10 + b, lands on the target's top-left; the negative
  // y scale puts the bottom edge at the target's height.
  painter.translate(-sheet->GetX() * 10.0, -(sheet->GetY() * 10.0 + b));
  CViewInfo vi;
  m_pDoc->BindViewInfo(&vi);
  vi.SetDCType(CViewInfo::DC_METAFILE);
  // Target units per inch of sheet: 1680 units across 420 mm give 102.
  const int dpi = std::max(1, int(std::lround(target.width() / (sheet->GetWidth() / 25.4))));
  std::unique_ptr<CDC> dc = MakePainterDC(&painter, true, dpi);
  dc->SetBkMode(TRANSPARENT);
  CPen* oldPen = static_cast<CPen*>(dc->SelectStockObject(BLACK_PEN));
  CBrush* oldBrush = static_cast<CBrush*>(dc->SelectStockObject(NULL_BRUSH));
  // The embedded items under the strokes, each in its paper rectangle.
  for (const auto& item : m_pDoc->GetItems()) {
    const CDPoint p1 = item->GetPaper1(), p2 = item->GetPaper2();
    CRect r(int(std::lround(p1.x * 10)), int(std::lround(p1.y * 10)), int(std::lround(p2.x * 10)),
            int(std::lround(p2.y * 10)));
    // The two paper corners may come in either order.
    r.NormalizeRect();
    // The painter's y axis points up: the picture is drawn upright in its box.
    painter.save();
    // Mirrors y within the box: with top 100 and bottom 300, y = 100 goes to 300 and back.
    painter.translate(0, r.top + r.bottom);
    painter.scale(1, -1);
    item->Draw(dc.get(), r);
    painter.restore();
  }
  for (CStroke* s : m_pDoc->GetObjManage()->GetStrokeList()->Items()) {
    if (!s) continue;
    CPen* old = s->SelectPen(dc.get(), DRAW_NORMAL, &vi);
    s->Draw(dc.get(), &vi, DRAW_NORMAL);
    if (old) dc->SelectObject(old);
  }
  dc->SelectObject(oldBrush);
  dc->SelectObject(oldPen);
  // The DC draws on the painter, so it goes before the painter's state is restored.
  dc.reset();
  painter.restore();
  return TRUE;
}

QByteArray CVuxWinSrvrItem::RenderSvg() {
  const CPaperSpec* sheet = m_pDoc ? m_pDoc->GetActivePaper() : nullptr;
  if (!sheet || !GetView()) return {};
  // Rounded up so that a fraction of a unit at the edge is kept.
  const QSize size(int(std::ceil(sheet->GetWidth() * 10.0)), int(std::ceil(sheet->GetHeight() * 10.0)));
  return viewclipboard::SvgPicture(
      size, [&](QPainter& painter) { return OnDraw(painter, QRectF(QPointF(0, 0), QSizeF(size))) != FALSE; });
}

QImage CVuxWinSrvrItem::RenderPng(double pixelsPerMm) {
  const CPaperSpec* sheet = m_pDoc ? m_pDoc->GetActivePaper() : nullptr;
  if (!sheet || !GetView() || !(pixelsPerMm > 0)) return {};
  const double longer = std::max(sheet->GetWidth(), sheet->GetHeight());
  if (!(longer > 0)) return {};
  // A 1189 mm side at 4 pixels per mm would need 4756 pixels, so the scale drops to about 3.364.
  pixelsPerMm = std::min(pixelsPerMm, 4000.0 / longer);
  const QSize size(std::max(1, int(std::ceil(sheet->GetWidth() * pixelsPerMm))),
                   std::max(1, int(std::ceil(sheet->GetHeight() * pixelsPerMm))));
  QImage image(size, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  const bool drawn = OnDraw(painter, QRectF(QPointF(0, 0), QSizeF(size)));
  painter.end();
  // A failed drawing gives a null image, not a blank white one.
  return drawn ? image : QImage();
}
