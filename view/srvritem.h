#pragma once
// The drawing as a picture for other programs: what an object server hands
// a container that embeds a whole drawing.  Without OLE on this system it
// renders the active sheet of the drawing (its embedded items first, then
// every stroke) into a painter, an SVG or a PNG; the clipboard and the tests
// use it.
#include <QByteArray>
#include <QImage>

#include "interfaces/win/wintypes.h"

class CVuxWinDoc;
class CVuxWinView;
class QPainter;
class QRectF;

class CVuxWinSrvrItem {
 public:
  explicit CVuxWinSrvrItem(CVuxWinDoc* doc) : m_pDoc(doc) {}

  // The document's first view; null when it has none.
  CVuxWinView* GetView() const;
  // The content aspect (1): 10000 wide and 10000 x height / width of the
  // active sheet high (HIMETRIC, truncated).  Other aspects: FALSE.
  BOOL OnGetExtent(int aspect, CSize& size) const;
  // Draws the active sheet into `target` (the painter's units), on white
  // paper whatever colours the screen shows.  FALSE without a document or a
  // view, and nothing is drawn then.
  BOOL OnDraw(QPainter& painter, const QRectF& target);

  // The same as files: an SVG of 0.1 mm units, a PNG of `pixelsPerMm`
  // (the longer side at most 4000 pixels).  Empty without a view.
  QByteArray RenderSvg();
  QImage RenderPng(double pixelsPerMm = 4.0);

 private:
  CVuxWinDoc* m_pDoc;
};
