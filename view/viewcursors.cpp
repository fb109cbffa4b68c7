#include "view/viewcursors.h"

#include <QBitmap>
#include <QPainter>
#include <QPainterPath>

#include "framework/viewenums.h"

namespace viewcursors {

namespace {

// Draws a shape twice: a wide outline in the background colour and the
// figure over it, so the cursor shows on any picture.
template <typename F>
QCursor Draw(F figure, QPoint hot, bool reversed) {
  QBitmap shape(32, 32), mask(32, 32);
  shape.fill(Qt::color0);
  mask.fill(Qt::color0);
  {
    QPainter m(&mask);
    m.setPen(QPen(Qt::color1, 3));
    figure(m);
  }
  {
    // In a cursor bitmap colour1 is black; the figure is black on a white
    // rim, or white on a black rim when reversed.
    QPainter p(&shape);
    if (reversed) {
      p.setPen(QPen(Qt::color1, 3));
      figure(p);
      p.setPen(QPen(Qt::color0, 1));
      figure(p);
    } else {
      p.setPen(QPen(Qt::color1, 1));
      figure(p);
    }
  }
  return QCursor(shape, mask, hot.x(), hot.y());
}

void CrossOpen(QPainter& p) {
  p.drawLine(15, 0, 15, 11);
  p.drawLine(15, 19, 15, 31);
  p.drawLine(0, 15, 11, 15);
  p.drawLine(19, 15, 31, 15);
}

void Magnifier(QPainter& p) {
  p.drawEllipse(1, 1, 12, 12);
  p.drawLine(12, 12, 20, 20);
  p.drawLine(4, 7, 10, 7);
  p.drawLine(7, 4, 7, 10);
}

void SelectBox(QPainter& p) {
  // Corner brackets around a small x.
  for (int sx : {0, 1})
    for (int sy : {0, 1}) {
      int x = sx ? 23 : 7, y = sy ? 23 : 7, dx = sx ? -4 : 4, dy = sy ? -4 : 4;
      p.drawLine(x, y, x + dx, y);
      p.drawLine(x, y, x, y + dy);
    }
  p.drawLine(13, 13, 17, 17);
  p.drawLine(17, 13, 13, 17);
}

void CrossOn(QPainter& p) {
  CrossOpen(p);
  // "ON" in the lower right quarter.
  p.drawEllipse(18, 20, 5, 8);
  p.drawLine(25, 28, 25, 20);
  p.drawLine(25, 20, 30, 28);
  p.drawLine(30, 28, 30, 20);
}

void Hand(QPainter& p) {
  p.drawRoundedRect(8, 8, 12, 14, 3, 3);
  for (int x : {9, 12, 15, 18}) p.drawLine(x, 8, x, 2);
}

void HandTurn(QPainter& p) {
  Hand(p);
  p.drawArc(20, 16, 10, 10, 0, 270 * 16);
  p.drawLine(30, 21, 28, 18);
}

void HandMove(QPainter& p) {
  Hand(p);
  p.drawLine(26, 18, 26, 30);
  p.drawLine(20, 24, 31, 24);
  p.drawLine(24, 20, 26, 18);
  p.drawLine(28, 20, 26, 18);
}

}  // namespace

QPoint HotSpot(int kind) {
  switch (kind) {
    case CURSOR_DRAW: case CURSOR_SELECT: case CURSOR_SNAPHIT: return QPoint(15, 15);
    case CURSOR_ZOOM: return QPoint(7, 7);
    case CURSOR_HAND_TURN: case CURSOR_HAND_MOVE: return QPoint(13, 4);
    case CURSOR_ARROW: return QCursor(Qt::ArrowCursor).hotSpot();
    default: return QPoint();
  }
}

std::optional<QCursor> Make(int kind, int blackRev) {
  const bool rev = blackRev != 0;
  switch (kind) {
    case CURSOR_DRAW: return Draw(CrossOpen, HotSpot(kind), rev);
    case CURSOR_ZOOM: return Draw(Magnifier, HotSpot(kind), rev);
    case CURSOR_ARROW: return QCursor(Qt::ArrowCursor);
    case CURSOR_SELECT: return Draw(SelectBox, HotSpot(kind), rev);
    case CURSOR_SNAPHIT: return Draw(CrossOn, HotSpot(kind), rev);
    // The fixed cursors have one set only.
    case CURSOR_HAND_TURN: return Draw(HandTurn, HotSpot(kind), false);
    case CURSOR_HAND_MOVE: return Draw(HandMove, HotSpot(kind), false);
    case CURSOR_WAIT: return QCursor(Qt::WaitCursor);
    default: return std::nullopt;
  }
}

}  // namespace viewcursors
