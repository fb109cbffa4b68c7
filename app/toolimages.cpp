/*
 * Looks up, draws and lists button pictures kept as SVG resources named by item id: id 120 is
 * ":/toolimages/120.svg".
 */
#include "app/toolimages.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QSvgRenderer>
#include <algorithm>

namespace {

QString PicturePath(UINT id) { return QString(":/toolimages/%1.svg").arg(id); }

}  // namespace

bool HasButtonImage(UINT id) { return QFile::exists(PicturePath(id)); }

QPixmap ButtonImage(UINT id) {
  if (!HasButtonImage(id)) return QPixmap();
  QSvgRenderer renderer(PicturePath(id));
  if (!renderer.isValid()) return QPixmap();
  QPixmap pixmap(kButtonImageWidth, kButtonImageHeight);
  // A new QPixmap has undefined pixels, which would show wherever the SVG draws nothing.
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  renderer.render(&painter, QRectF(0, 0, kButtonImageWidth, kButtonImageHeight));
  return pixmap;
}

std::vector<UINT> ButtonImageIds() {
  std::vector<UINT> ids;
  for (const QString& name : QDir(":/toolimages").entryList(QDir::Files)) {
    bool ok = false;
    const UINT id = name.endsWith(".svg") ? name.chopped(4).toUInt(&ok) : 0;
    ids.push_back(ok ? id : 0);
  }
  // The folder lists by name, "100.svg" before "99.svg"; sorting the numbers puts 99 first.
  std::sort(ids.begin(), ids.end());
  return ids;
}
