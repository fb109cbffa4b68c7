#include "view/viewclipboard.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QMimeData>
#include <QPainter>
#include <QSvgGenerator>
#include <algorithm>
#include <cmath>

#include "document/strokepicture.h"
#include "document/vuxwindoc.h"
#include "framework/viewlink.h"
#include "interfaces/vuxsub2/base/layer.h"
#include "interfaces/vuxsub2/base/linetype.h"
#include "interfaces/vuxsub2/base/viewinfo.h"
#include "interfaces/vuxsub2/store/objmanage.h"
#include "interfaces/vuxsub2/strokes/block.h"
#include "interfaces/vuxsub2/strokes/pullout.h"
#include "interfaces/vuxsub2/strokes/size.h"
#include "interfaces/vuxsub2/strokes/strokelist.h"
#include "interfaces/win/archive.h"
#include "interfaces/win/dc_qt.h"
#include "interfaces/win/messages.h"
#include "interfaces/win/prompter.h"
#include "view/vuxwinview.h"

namespace viewclipboard {

namespace {

// Draws the strokes on a painter whose device shows `k` device units per
// 0.1 mm, the top-left corner at the extent's (lo.x, hi.y).
void Paint(QPainter& painter, CStrokeList& strokes, CLTypeArray* lineTypes, const CDPoint& lo, const CDPoint& hi,
           double k, int dpi) {
  painter.save();
  painter.scale(k, -k);
  painter.translate(-lo.x * 10.0, -hi.y * 10.0);
  std::unique_ptr<CDC> dc = MakePainterDC(&painter, true, dpi);
  strokepicture::DrawStrokes(dc.get(), strokes, lineTypes);
  dc.reset();
  painter.restore();
}

}  // namespace

QByteArray SvgPicture(const QSize& size, const std::function<bool(QPainter&)>& paint) {
  if (size.width() <= 0 || size.height() <= 0 || size.width() > 10000000 || size.height() > 10000000) return {};
  QByteArray bytes;
  QBuffer buffer(&bytes);
  QSvgGenerator svg;
  svg.setOutputDevice(&buffer);
  svg.setSize(size);
  svg.setViewBox(QRect(QPoint(0, 0), size));
  svg.setResolution(254);
  svg.setTitle("ZOREK5");
  svg.setDescription("ZOREK5");
  QPainter painter(&svg);
  const bool drawn = paint(painter);
  painter.end();
  return drawn ? bytes : QByteArray();
}

QByteArray RenderSvg(CStrokeList& strokes, CLTypeArray* lineTypes) {
  CDPoint lo, hi;
  if (!strokepicture::PictureExtent(strokes, lo, hi)) return {};
  // One SVG unit is 0.1 mm.
  const QSize size(int(std::ceil((hi.x - lo.x) * 10.0)), int(std::ceil((hi.y - lo.y) * 10.0)));
  return SvgPicture(size, [&](QPainter& painter) {
    Paint(painter, strokes, lineTypes, lo, hi, 1.0, 254);
    return true;
  });
}

QImage RenderPng(CStrokeList& strokes, CLTypeArray* lineTypes, double pixelsPerMm) {
  CDPoint lo, hi;
  if (!strokepicture::PictureExtent(strokes, lo, hi) || !(pixelsPerMm > 0)) return {};
  const double longer = std::max(hi.x - lo.x, hi.y - lo.y);
  pixelsPerMm = std::min(pixelsPerMm, 4000.0 / longer);
  const QSize size(std::max(1, int(std::ceil((hi.x - lo.x) * pixelsPerMm))),
                   std::max(1, int(std::ceil((hi.y - lo.y) * pixelsPerMm))));
  QImage image(size, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  Paint(painter, strokes, lineTypes, lo, hi, pixelsPerMm / 10.0, int(std::lround(pixelsPerMm * 25.4)));
  painter.end();
  return image;
}

namespace {

// The clipboard's data of a copy.  The private format is written at once;
// the pictures are drawn only when a program asks for them (a paste
// elsewhere), from copies of the strokes and line types kept here, so a copy
// of many strokes costs no more than its archive.
class StrokeMimeData : public QMimeData {
 public:
  StrokeMimeData(const CBlock& block, const CLTypeArray* lineTypes)
      : m_block(static_cast<CBlock*>(block.Clone())) {
    if (lineTypes) m_types.CopyFrom(*lineTypes);
    // A copied line type starts with its screen pen: the pictures are drawn
    // with the print pens (widths in 0.1 mm) the table was built with.
    for (int i = 0; i < m_types.GetSize(); ++i)
      if (CLineType2* lt = m_types.GetLtype(i)) lt->CreatePenDirect(1);
    const std::string bytes = WriteBlock(block);
    setData(kMimeType, QByteArray(bytes.data(), qsizetype(bytes.size())));
  }
  QStringList formats() const override {
    QStringList list{kMimeType};
    for (const char* emf : kEmfMimeTypes) list.append(emf);
    list << "image/svg+xml" << "image/png" << "application/x-qt-image";
    return list;
  }
  bool hasFormat(const QString& mime) const override { return formats().contains(mime); }

 protected:
  QVariant retrieveData(const QString& mime, QMetaType type) const override {
    if (mime == kMimeType) return QMimeData::retrieveData(mime, type);
    CStrokeList* list = m_block->GetSourceList();
    if (!list) return {};
    if (IsEmfMimeType(mime)) {
      if (!m_emfMade) {
        const std::string emf = strokepicture::Metafile(*list, &m_types);
        m_emf = QByteArray(emf.data(), qsizetype(emf.size()));
        m_emfMade = true;
      }
      // No picture (nothing drawable, or too large): no data offered.
      if (m_emf.isEmpty()) return {};
      return m_emf;
    }
    if (mime == "image/svg+xml") {
      if (m_svg.isEmpty()) m_svg = RenderSvg(*list, &m_types);
      return m_svg;
    }
    if (mime == "image/png" || mime == "application/x-qt-image") {
      if (m_png.isNull()) m_png = RenderPng(*list, &m_types);
      if (mime == "application/x-qt-image") return m_png;
      QByteArray bytes;
      QBuffer buffer(&bytes);
      buffer.open(QIODevice::WriteOnly);
      m_png.save(&buffer, "PNG");
      return bytes;
    }
    return {};
  }

 private:
  std::unique_ptr<CBlock> m_block;
  mutable CLTypeArray m_types;
  mutable QByteArray m_emf;
  mutable bool m_emfMade = false;
  mutable QByteArray m_svg;
  mutable QImage m_png;
};

}  // namespace

bool IsEmfMimeType(const QString& mime) {
  for (const char* emf : kEmfMimeTypes)
    if (mime == QLatin1String(emf)) return true;
  return false;
}

QMimeData* MakeMimeData(const CBlock& block, CLTypeArray* lineTypes) { return new StrokeMimeData(block, lineTypes); }

}  // namespace viewclipboard

// ---- the view's clipboard commands ----

bool CVuxWinView::CanCopy() const { return m_pDoc->GetObjManage()->GetSnapLev() != 0; }

bool CVuxWinView::OnEditCopy() {
  if (!CanCopy()) return false;
  CObjManage* manage = m_pDoc->GetObjManage();
  // No repaint and no closing of the window while the copy is made.
  manage->SetCanClose(0);
  manage->SetStop(0);
  std::unique_ptr<CMyObList> copies(manage->MakeGroupFromSnap(CDPoint(0, 0), 1));
  bool ok = false;
  if (copies) {
    CBlock block(viewclipboard::kBlockName, copies.get());
    block.SetLineTypeArray(m_pDoc->GetLTypeArray());
    block.SetLayers(m_pDoc->GetLayerActivation());
    m_pDoc->UpdatePrintLineTypes();
    try {
      QMimeData* data = viewclipboard::MakeMimeData(block, m_pDoc->GetPrintLTypeArray());
      if (QClipboard* cb = QGuiApplication::clipboard()) {
        cb->setMimeData(data);
        ok = true;
      } else {
        delete data;
      }
    } catch (const std::exception& e) {
      // A text the clipboard layout cannot hold: nothing goes out.
      AfxMessageBox(CString(e.what()), MB_OK | MB_ICONEXCLAMATION);
    }
  }
  manage->SetCanClose(1);
  return ok;
}

bool CVuxWinView::OnEditCut() {
  CObjManage* manage = m_pDoc->GetObjManage();
  // A running command lets go of what it picked before anything is erased
  // (it ends; what it had selected for itself is no longer selected).
  manage->ReleaseBorrowers();
  if (!OnEditCopy()) return false;
  if (manage->GetSnapLev() != 0) {
    // The erase is one undo step of its own.
    manage->CountOneUp();
    SendCommand(ID_ERASE_SELECTION);
    manage->CountOneUp();
    manage->SetSnapLev(0);
  }
  Invalidate();
  return true;
}

bool CVuxWinView::CanPaste() {
  const QClipboard* cb = QGuiApplication::clipboard();
  const QMimeData* data = cb ? cb->mimeData() : nullptr;
  return data && !data->formats().isEmpty();
}

bool CVuxWinView::OnPasteStrokes() {
  const QClipboard* cb = QGuiApplication::clipboard();
  const QMimeData* data = cb ? cb->mimeData() : nullptr;
  // Without the private format an embedded object would be pasted; this
  // drawing takes none yet.
  if (!data || !data->hasFormat(viewclipboard::kMimeType)) return false;
  const QByteArray bytes = data->data(viewclipboard::kMimeType);
  CString error;
  std::unique_ptr<CBlock> block = viewclipboard::ReadBlock(std::string_view(bytes.constData(), size_t(bytes.size())), error);
  if (!block) {
    AfxMessageBox(error, MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  CObjManage* manage = m_pDoc->GetObjManage();
  manage->ResetSnapAll(1);
  SetBlockPart(block.get());
  // The strokes leave the block.
  CMyObList list;
  for (CStroke* s : block->GetSourceList()->Items()) list.AddTail(s);
  block->GetSourceList()->RemoveAll();
  if (AfxMessageBox("コピーする図形のレイヤ番号を維持しますか?\n(いいえを押すと現在設定のレイヤに貼り付けます)",
                    MB_YESNO | MB_ICONQUESTION) != IDYES)
    list.ChangeProperty(1, GetDrawingValue(DV_LAYER));
  list.SetSnapAll(1);
  // A new group; ids about to run out are renumbered first.
  int top = manage->GetMaxGroupID();
  if (top >= CObjManage::MAX_GROUP_ID) top = manage->TidyGroupID();
  list.SetGroupID(top + 1);
  // The paste is one undo step.
  manage->CountOneUp();
  manage->AddTailList(&list, 0);
  manage->CountOneUp();
  if (CDC* dc = GetClientDC()) {
    list.Draw(dc, &m_viewInfo, CDPoint(0, 0), 2, 0);
    ReleaseClientDC(dc);
  }
  list.RemoveAll();
  manage->SetSnapLev(1);
  Invalidate();
  return true;
}

void CVuxWinView::SetBlockPart(CBlock* block) {
  if (!block) return;
  const CLTypeArray* carried = block->GetLineTypeArray();
  if (!carried) return;
  // The block's table is merged into the drawing's; each entry then carries
  // the drawing's id of its line type.
  CLTypeArray table;
  table.CopyFrom(*carried);
  m_pDoc->MergeLineTypes(&table);
  const CLayerActivation* layers = block->GetLayers();
  // The strokes of parts inside the part index the same table: every level
  // is remapped.
  std::function<void(CStrokeList*)> remap = [&](CStrokeList* list) {
    if (!list) return;
    for (CStroke* s : list->Items()) {
      if (!s) continue;
      const int layer = s->GetProperty(1);
      const CLayer* old = layers ? layers->GetLayer(layer) : nullptr;
      const int t = s->GetProperty(0);
      const CLineType2* entry = t >= 0 && t < table.GetSize() ? table.GetLtype(t) : nullptr;
      s->SetProperty(0, entry ? entry->GetID() : -1);
      // A layer found in the carried table keeps its number.
      if (old) s->SetProperty(1, layer);
      if (auto* dim = dynamic_cast<CSizeObj*>(s)) dim->Set2ndLineType(&table);
      else if (auto* leader = dynamic_cast<CPulloutLine*>(s)) leader->Set2ndLineType(&table);
      else if (auto* inner = dynamic_cast<CBlock*>(s)) remap(inner->GetSourceList());
    }
  };
  remap(block->GetSourceList());
}
