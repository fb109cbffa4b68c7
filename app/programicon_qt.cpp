/*
 * Draws the icon anew for each size through the CDC-based DrawProgramIcon, so no listed size is
 * scaled from another.
 */
#include "app/programicon_qt.h"

#include <QPainter>

#include "dialogs/programicon.h"
#include "interfaces/win/dc_qt.h"

QImage ProgramIconImage(int size) {
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  {
    // The inner scope destroys the DC before its painter is ended.
    std::unique_ptr<CDC> dc = MakePainterDC(&painter);
    DrawProgramIcon(*dc, CRect(0, 0, size, size));
  }
  painter.end();
  return image;
}

QIcon ProgramIcon() {
  QIcon icon;
  for (int size : {16, 24, 32, 48, 64, 128, 256}) icon.addPixmap(QPixmap::fromImage(ProgramIconImage(size)));
  return icon;
}
