#include "app/toolimages.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <cmath>

namespace {

// Drawing on the 24 × 23 picture: ink for figures, a second colour for
// what the command adds or moves, a light one for fills.
class Sketch {
 public:
  explicit Sketch(QPixmap& pixmap) : p(&pixmap) {
    p.setRenderHint(QPainter::Antialiasing, true);
    Ink();
  }
  void Ink(qreal width = 1.4) { Pen(QColor(20, 20, 20), width); }
  void Accent(qreal width = 1.6) { Pen(QColor(200, 30, 30), width); }
  void Blue(qreal width = 1.4) { Pen(QColor(20, 70, 190), width); }
  void Dashed() {
    QPen pen = p.pen();
    pen.setStyle(Qt::DashLine);
    p.setPen(pen);
  }
  void Pen(const QColor& c, qreal width) {
    QPen pen(c, width);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
  }
  void Fill(const QColor& c) { p.setBrush(c); }
  void NoFill() { p.setBrush(Qt::NoBrush); }
  void Line(qreal x1, qreal y1, qreal x2, qreal y2) { p.drawLine(QPointF(x1, y1), QPointF(x2, y2)); }
  void Poly(std::initializer_list<QPointF> pts, bool closed = false) {
    QPolygonF poly(pts);
    if (closed) p.drawPolygon(poly);
    else p.drawPolyline(poly);
  }
  void Box(qreal x, qreal y, qreal w, qreal h) { p.drawRect(QRectF(x, y, w, h)); }
  void Circle(qreal cx, qreal cy, qreal r) { p.drawEllipse(QPointF(cx, cy), r, r); }
  void Ellipse(qreal cx, qreal cy, qreal rx, qreal ry) { p.drawEllipse(QPointF(cx, cy), rx, ry); }
  // Arc about a centre, angles in degrees counter-clockwise from 3 o'clock.
  void Arc(qreal cx, qreal cy, qreal r, qreal start, qreal span) {
    p.drawArc(QRectF(cx - r, cy - r, 2 * r, 2 * r), int(start * 16), int(span * 16));
  }
  void EllipseArc(qreal cx, qreal cy, qreal rx, qreal ry, qreal start, qreal span) {
    p.drawArc(QRectF(cx - rx, cy - ry, 2 * rx, 2 * ry), int(start * 16), int(span * 16));
  }
  void Dot(qreal x, qreal y, qreal r = 1.5) {
    const QBrush old = p.brush();
    p.setBrush(p.pen().color());
    p.drawEllipse(QPointF(x, y), r, r);
    p.setBrush(old);
  }
  // An arrow head at (x2, y2) of the line from (x1, y1).
  void Arrow(qreal x1, qreal y1, qreal x2, qreal y2, qreal size = 4) {
    Line(x1, y1, x2, y2);
    Head(x1, y1, x2, y2, size);
  }
  void Head(qreal x1, qreal y1, qreal x2, qreal y2, qreal size = 4) {
    const qreal a = std::atan2(y2 - y1, x2 - x1);
    const qreal s = 0.45;
    Poly({QPointF(x2 - size * std::cos(a - s), y2 - size * std::sin(a - s)), QPointF(x2, y2),
          QPointF(x2 - size * std::cos(a + s), y2 - size * std::sin(a + s))});
  }
  void Text(const QRectF& r, const QString& text, int pixelSize, bool bold = true) {
    QFont f = p.font();
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    p.setFont(f);
    p.drawText(r, Qt::AlignCenter, text);
  }
  void Page(qreal x, qreal y, qreal w, qreal h) {
    Fill(Qt::white);
    Poly({QPointF(x, y), QPointF(x + w - 4, y), QPointF(x + w, y + 4), QPointF(x + w, y + h), QPointF(x, y + h)}, true);
    NoFill();
    Poly({QPointF(x + w - 4, y), QPointF(x + w - 4, y + 4), QPointF(x + w, y + 4)});
  }
  // A small mesh of frames (the slope-frame pictures).
  void Frames(qreal x, qreal y, int cols, int rows, qreal pitch) {
    for (int i = 0; i <= cols; ++i) Line(x + i * pitch, y, x + i * pitch, y + rows * pitch);
    for (int j = 0; j <= rows; ++j) Line(x, y + j * pitch, x + cols * pitch, y + j * pitch);
  }
  void Diamonds(qreal x, qreal y, qreal w, qreal h, qreal pitch) {
    for (qreal t = -h; t < w; t += pitch) {
      Line(x + t, y + h, x + t + h, y);
      Line(x + t, y, x + t + h, y + h);
    }
  }
  QPainter p;
};

void Draw(Sketch& s, UINT id) {
  switch (id) {
    // ---- スタンダード
    case 57600:  // new
      s.Page(5, 2, 13, 18);
      break;
    case 57601:  // open
      s.Fill(QColor(240, 210, 110));
      s.Poly({QPointF(2, 6), QPointF(8, 6), QPointF(10, 8), QPointF(20, 8), QPointF(20, 19), QPointF(2, 19)}, true);
      s.NoFill();
      s.Blue();
      s.Arrow(14, 14, 19, 3, 3);
      break;
    case 57603:  // save
      s.Fill(QColor(90, 120, 200));
      s.Box(3, 3, 17, 17);
      s.Fill(Qt::white);
      s.Box(6, 3, 11, 7);
      s.Box(7, 13, 9, 7);
      break;
    case 57607:  // print
      s.Page(7, 2, 10, 8);
      s.Fill(QColor(200, 200, 200));
      s.Box(2, 10, 20, 7);
      s.Fill(Qt::white);
      s.Box(6, 15, 12, 6);
      break;
    case 57609:  // preview
      s.Page(3, 2, 13, 18);
      s.Blue(1.8);
      s.Circle(14, 12, 4);
      s.Line(17, 15, 21, 20);
      break;
    case 57635:  // cut
      s.Circle(7, 17, 3);
      s.Circle(16, 17, 3);
      s.Line(9, 14, 16, 2);
      s.Line(14, 14, 7, 2);
      break;
    case 57634:  // copy
      s.Page(3, 2, 11, 14);
      s.Page(9, 7, 11, 14);
      break;
    case 57637:  // paste
      s.Fill(QColor(200, 160, 90));
      s.Box(3, 4, 13, 17);
      s.Fill(QColor(120, 120, 120));
      s.Box(6, 2, 7, 4);
      s.NoFill();
      s.Page(10, 9, 11, 12);
      break;
    case 32796:  // undo
      s.Blue(2);
      s.Arc(12, 13, 6, 0, 180);
      s.Head(9, 9, 6, 13, 4);
      break;
    case 32797:  // redo
      s.Blue(2);
      s.Arc(12, 13, 6, 0, 180);
      s.Head(15, 9, 18, 13, 4);
      break;
    case 57669:  // context help
      s.Poly({QPointF(3, 3), QPointF(3, 15), QPointF(6, 12), QPointF(9, 18)});
      s.Blue();
      s.Text(QRectF(10, 1, 13, 20), "?", 16);
      break;

    // ---- 直線
    case 32772:
      s.Line(3, 19, 20, 4);
      s.Dot(3, 19);
      s.Dot(20, 4);
      break;
    case 32773:
      s.Poly({QPointF(2, 19), QPointF(8, 6), QPointF(14, 16), QPointF(21, 4)});
      break;
    case 32774:
      s.Box(3, 5, 17, 13);
      break;
    case 32775:
      s.Poly({QPointF(3, 19), QPointF(10, 3), QPointF(21, 9), QPointF(16, 20)}, true);
      break;
    case 32807:  // tangent to a circle
      s.Circle(13, 13, 6);
      s.Accent();
      s.Line(2, 4, 21, 8);
      break;
    case 32798:  // parallel, one side
      s.Line(3, 15, 20, 4);
      s.Accent();
      s.Line(5, 20, 22, 9);
      break;
    case 32903:  // parallel, both sides
      s.Line(3, 13, 20, 6);
      s.Accent();
      s.Line(2, 8, 19, 1);
      s.Line(4, 19, 21, 12);
      break;
    case 32876:  // orthogonal
      s.Line(2, 18, 22, 18);
      s.Accent();
      s.Line(11, 3, 11, 18);
      s.Ink(1);
      s.Poly({QPointF(11, 14), QPointF(15, 14), QPointF(15, 18)});
      break;

    // ---- 表示/図形選択
    case 32780:  // zoom reset
    case 32974:  // zoom reset, all sheets
      s.Box(2, 4, id == 32974 ? 9 : 18, 15);
      if (id == 32974) s.Box(12, 4, 9, 15);
      s.Blue(1.8);
      s.Circle(12, 11, 4);
      s.Line(15, 14, 19, 19);
      break;
    case 32779:  // redraw
      s.Blue(2);
      s.Arc(12, 12, 7, 30, 300);
      s.Head(16, 4, 18, 8, 4);
      break;
    case 32781:  // single stroke
      s.Fill(Qt::white);
      s.Poly({QPointF(4, 2), QPointF(4, 18), QPointF(8, 14), QPointF(11, 21), QPointF(13, 20), QPointF(10, 13),
              QPointF(15, 13)},
             true);
      break;
    case 32782:  // group
      s.Box(11, 3, 9, 7);
      s.Circle(16, 16, 4);
      s.Accent(1);
      s.Dashed();
      s.Box(9, 1, 13, 21);
      s.Ink();
      s.Fill(Qt::white);
      s.Poly({QPointF(2, 4), QPointF(2, 16), QPointF(5, 13), QPointF(7, 18), QPointF(9, 17), QPointF(7, 12), QPointF(11, 12)},
             true);
      break;
    case 32783:  // fence line
      s.Line(4, 3, 4, 20);
      s.Line(11, 3, 11, 20);
      s.Line(18, 3, 18, 20);
      s.Accent();
      s.Line(1, 15, 22, 7);
      break;
    case 32784:  // window
      s.Line(7, 8, 16, 15);
      s.Accent(1.2);
      s.Dashed();
      s.Box(3, 4, 17, 15);
      break;
    case 32785:  // polygon fence
      s.Line(8, 9, 15, 14);
      s.Accent(1.2);
      s.Dashed();
      s.Poly({QPointF(3, 6), QPointF(14, 2), QPointF(21, 12), QPointF(12, 21), QPointF(4, 16)}, true);
      break;
    case 32868:  // selection filter
      s.Fill(QColor(220, 220, 120));
      s.Poly({QPointF(3, 4), QPointF(20, 4), QPointF(13, 12), QPointF(13, 20), QPointF(10, 18), QPointF(10, 12)}, true);
      break;
    case 32936:  // end points shown
      s.Poly({QPointF(3, 18), QPointF(11, 5), QPointF(20, 15)});
      s.Accent(1);
      s.Box(1, 16, 4, 4);
      s.Box(9, 3, 4, 4);
      s.Box(18, 13, 4, 4);
      break;

    // ---- 編集
    case 32793:  // move
      s.Blue(1.6);
      s.Arrow(12, 12, 12, 2, 3);
      s.Arrow(12, 12, 12, 21, 3);
      s.Arrow(12, 12, 2, 12, 3);
      s.Arrow(12, 12, 22, 12, 3);
      break;
    case 32792:  // move copy
      s.Box(2, 11, 9, 9);
      s.Accent();
      s.Box(13, 2, 9, 9);
      s.Blue();
      s.Arrow(8, 9, 13, 6, 3);
      break;
    case 32871:  // size
      s.Box(2, 12, 7, 7);
      s.Accent();
      s.Box(8, 3, 14, 16);
      s.Blue();
      s.Arrow(6, 14, 12, 8, 3);
      break;
    case 32794:  // rotate
    case 32820:  // rotate copy
      if (id == 32820) s.Box(3, 13, 7, 7);
      s.Line(12, 19, 20, 5);
      s.Blue(1.6);
      s.Arc(12, 19, 9, 30, 80);
      s.Head(17, 13, 12, 10, 3);
      break;
    case 32810:  // mirror copy
      s.Poly({QPointF(2, 19), QPointF(9, 19), QPointF(9, 5)}, true);
      s.Accent();
      s.Poly({QPointF(22, 19), QPointF(15, 19), QPointF(15, 5)}, true);
      s.Blue(1);
      s.Dashed();
      s.Line(12, 1, 12, 22);
      break;
    case 32799:  // end point move
      s.Line(3, 19, 12, 8);
      s.Accent();
      s.Line(3, 19, 20, 13);
      s.Blue();
      s.Arrow(12, 8, 19, 12, 3);
      break;
    case 32878:  // length change
      s.Line(2, 16, 13, 16);
      s.Accent();
      s.Line(13, 16, 21, 16);
      s.Blue();
      s.Arrow(6, 9, 21, 9, 3);
      break;
    case 32802:  // trimming
      s.Line(3, 19, 21, 4);
      s.Line(2, 9, 12, 12);
      s.Accent(1.2);
      s.Dashed();
      s.Line(12, 12, 22, 15);
      break;
    case 32801:  // cut at the crossing
      s.Line(3, 19, 21, 4);
      s.Line(2, 6, 10, 10);
      s.Line(14, 12, 22, 16);
      s.Accent();
      s.Dot(12, 11, 1.8);
      break;
    case 32800:  // cut at a point
      s.Line(2, 12, 10, 12);
      s.Line(14, 12, 22, 12);
      s.Accent();
      s.Line(12, 6, 12, 18);
      break;
    case 32944:  // cut at bends
      s.Line(2, 19, 7, 7);
      s.Line(9, 6, 14, 15);
      s.Line(16, 15, 21, 4);
      s.Accent();
      s.Dot(8, 6);
      s.Dot(15, 16);
      break;
    case 32882:  // join
      s.Line(2, 17, 10, 10);
      s.Line(13, 10, 22, 5);
      s.Accent();
      s.Line(10, 10, 13, 10);
      s.Dot(11.5, 10);
      break;
    case 32872:  // to straight lines
      s.Arc(7, 12, 5, 90, 180);
      s.Blue();
      s.Arrow(9, 12, 14, 12, 3);
      s.Accent();
      s.Poly({QPointF(20, 4), QPointF(17, 8), QPointF(17, 16), QPointF(20, 20)});
      break;
    case 32791:  // erase
      s.Line(3, 16, 14, 5);
      s.Accent(2.2);
      s.Line(11, 11, 21, 21);
      s.Line(21, 11, 11, 21);
      break;

    // ---- 座標指定
    case 32789:  // on a line
      s.Line(2, 19, 21, 4);
      s.Accent();
      s.Circle(11.5, 11.5, 3);
      break;
    case 32790:  // intersection
      s.Line(2, 19, 21, 4);
      s.Line(2, 5, 21, 18);
      s.Accent();
      s.Circle(11.7, 11.5, 3);
      break;
    case 32787:  // grid
      for (int x = 4; x <= 20; x += 4)
        for (int y = 3; y <= 19; y += 4) s.Dot(x, y, 0.9);
      s.Accent();
      s.Circle(12, 11, 3);
      break;
    case 32812:  // coordinates typed
      s.Box(2, 4, 20, 15);
      s.Blue();
      s.Text(QRectF(2, 4, 20, 15), "XY", 10);
      break;

    // ---- 寸法
    case 32845:  // horizontal
      s.Line(4, 20, 4, 6);
      s.Line(20, 20, 20, 6);
      s.Accent(1.2);
      s.Arrow(12, 9, 4, 9, 3);
      s.Arrow(12, 9, 20, 9, 3);
      break;
    case 32843:  // vertical
      s.Line(20, 4, 6, 4);
      s.Line(20, 19, 6, 19);
      s.Accent(1.2);
      s.Arrow(9, 11, 9, 4, 3);
      s.Arrow(9, 11, 9, 19, 3);
      break;
    case 32844:  // parallel
      s.Line(3, 20, 8, 15);
      s.Line(16, 8, 21, 3);
      s.Line(3, 20, 16, 8);
      s.Accent(1.2);
      s.Arrow(8, 10, 3, 15, 3);
      s.Arrow(8, 10, 13, 5, 3);
      break;
    case 32861:  // continuous
      for (qreal x : {3.0, 10.0, 21.0}) s.Line(x, 20, x, 7);
      s.Accent(1.2);
      s.Line(3, 10, 21, 10);
      s.Head(6, 10, 3, 10, 3);
      s.Head(7, 10, 10, 10, 3);
      s.Head(13, 10, 10, 10, 3);
      s.Head(18, 10, 21, 10, 3);
      break;
    case 32849:  // arc length
      s.Arc(12, 20, 10, 20, 140);
      s.Accent(1.2);
      s.Arc(12, 20, 14, 25, 130);
      break;
    case 32848:  // radius
      s.Circle(10, 12, 8);
      s.Accent(1.2);
      s.Arrow(10, 12, 16, 6, 3);
      s.Blue();
      s.Text(QRectF(13, 11, 10, 11), "R", 9);
      break;
    case 32850:  // angle
      s.Line(3, 19, 21, 19);
      s.Line(3, 19, 17, 4);
      s.Accent(1.2);
      s.Arc(3, 19, 12, 0, 47);
      break;

    // ---- 線種/レイヤー
    case 32817:  // line type change
      s.Dashed();
      s.Line(2, 8, 22, 8);
      s.Ink(2.4);
      s.Line(2, 17, 22, 17);
      s.Blue(1);
      s.Arrow(12, 9, 12, 15, 3);
      break;
    case 32819:  // layers
      s.Fill(QColor(170, 200, 240));
      s.Poly({QPointF(2, 16), QPointF(12, 20), QPointF(22, 16), QPointF(12, 12)}, true);
      s.Fill(QColor(200, 230, 180));
      s.Poly({QPointF(2, 11), QPointF(12, 15), QPointF(22, 11), QPointF(12, 7)}, true);
      s.Fill(QColor(250, 220, 160));
      s.Poly({QPointF(2, 6), QPointF(12, 10), QPointF(22, 6), QPointF(12, 2)}, true);
      break;

    // ---- 部品/グループ
    case 32836:  // load a part
    case 32837:  // register a part
      s.Fill(QColor(220, 230, 250));
      s.Box(9, 8, 13, 12);
      s.NoFill();
      s.Circle(15.5, 14, 3);
      s.Blue(1.8);
      if (id == 32836) s.Arrow(1, 3, 9, 9, 3);
      else s.Arrow(9, 9, 1, 3, 3);
      break;
    case 32954:  // explode a part
      s.Poly({QPointF(3, 9), QPointF(3, 3), QPointF(9, 3)});
      s.Poly({QPointF(15, 3), QPointF(21, 3), QPointF(21, 9)});
      s.Poly({QPointF(3, 14), QPointF(3, 20), QPointF(9, 20)});
      s.Poly({QPointF(21, 14), QPointF(21, 20), QPointF(15, 20)});
      s.Accent();
      s.Circle(12, 11.5, 3);
      break;
    case 32834:  // group
    case 32835:  // ungroup
      s.Box(4, 5, 7, 6);
      s.Circle(15, 15, 4);
      s.Accent(1);
      s.Dashed();
      s.Box(2, 2, 20, 19);
      if (id == 32835) {
        s.Accent(2);
        s.Line(3, 20, 21, 3);
      }
      break;
    case 32992:  // picture to strokes
      s.Fill(QColor(150, 200, 150));
      s.Box(2, 3, 10, 9);
      s.NoFill();
      s.Blue();
      s.Arrow(7, 13, 11, 18, 3);
      s.Ink();
      s.Poly({QPointF(13, 20), QPointF(16, 11), QPointF(22, 16)});
      break;
    case 32994:  // table to a workbook
      s.Fill(Qt::white);
      s.Box(2, 3, 20, 17);
      s.NoFill();
      s.Line(2, 9, 22, 9);
      s.Line(2, 14, 22, 14);
      s.Line(9, 3, 9, 20);
      s.Line(15, 3, 15, 20);
      s.Pen(QColor(30, 130, 60), 1.8);
      s.Line(16, 10, 21, 19);
      s.Line(21, 10, 16, 19);
      break;

    // ---- ハッチング
    case 32847:  // slanted hatch
      s.Box(2, 3, 20, 17);
      s.Ink(1);
      s.p.setClipRect(QRectF(2, 3, 20, 17));
      for (int t = -16; t < 24; t += 4) s.Line(t, 20, t + 17, 3);
      s.p.setClipping(false);
      break;
    case 32852:  // pattern hatch
      s.Box(2, 3, 20, 17);
      s.Ink(1);
      for (int x = 6; x <= 18; x += 6)
        for (int y = 7; y <= 16; y += 5) s.Circle(x, y, 1.6);
      break;

    // ---- スケール
    case 32776:  // paper
      s.Page(3, 2, 15, 19);
      s.Blue(1);
      s.Line(6, 17, 15, 17);
      s.Line(6, 15, 6, 19);
      s.Line(15, 15, 15, 19);
      break;

    // ---- 文字
    case 32815:
      s.Blue();
      s.Text(QRectF(0, 0, 24, 23), "A", 18);
      break;
    case 32864:  // leader
      s.Arrow(16, 8, 4, 19, 4);
      s.Line(16, 8, 22, 8);
      s.Accent(1);
      s.Line(15, 5, 22, 5);
      break;
    case 32932:  // balloon leader
      s.Arrow(13, 11, 3, 20, 4);
      s.Accent(1.4);
      s.Circle(16, 7, 5);
      break;
    case 32865:  // several arrows, free
      s.Line(20, 3, 14, 10);
      s.Arrow(14, 10, 3, 8, 3);
      s.Arrow(14, 10, 5, 19, 3);
      s.Arrow(14, 10, 15, 21, 3);
      break;
    case 32869:  // several arrows, orthogonal
      s.Line(20, 4, 20, 12);
      s.Line(4, 12, 20, 12);
      s.Arrow(4, 12, 4, 20, 3);
      s.Arrow(12, 12, 12, 20, 3);
      s.Arrow(20, 12, 20, 20, 3);
      break;
    case 32904:  // survey line
      s.Line(2, 12, 22, 12);
      for (int x = 4; x <= 20; x += 4) s.Line(x, 9, x, 15);
      s.Accent(1);
      s.Text(QRectF(0, 0, 12, 9), "No", 7, false);
      break;

    // ---- 曲線
    case 32805:  // circle by radius
      s.Circle(12, 11.5, 8);
      s.Accent(1.2);
      s.Line(12, 11.5, 19, 7.5);
      s.Dot(12, 11.5, 1.2);
      break;
    case 32808:  // circle by diameter
      s.Circle(12, 11.5, 8);
      s.Accent(1.2);
      s.Line(4, 11.5, 20, 11.5);
      break;
    case 32806:  // arc through three points
      s.Arc(12, 16, 9, 10, 160);
      s.Accent();
      s.Dot(3.5, 13);
      s.Dot(12, 7);
      s.Dot(20.5, 13);
      break;
    case 32811:  // arc by radius and angle
      s.Arc(6, 18, 14, 0, 70);
      s.Accent(1);
      s.Line(6, 18, 20, 18);
      s.Line(6, 18, 10.8, 4.8);
      break;
    case 32809:  // tangent circle
      s.Line(2, 20, 22, 20);
      s.Line(2, 20, 13, 2);
      s.Accent(1.4);
      s.Circle(13, 14, 6);
      break;
    case 32840:  // tangent arc
      s.Line(2, 19, 10, 19);
      s.Line(19, 2, 19, 10);
      s.Accent(1.6);
      s.Arc(10, 10, 9, 270, 90);
      break;
    case 32829:  // ellipse
      s.Ellipse(12, 11.5, 10, 6);
      break;
    case 32832:  // elliptic arc
      s.EllipseArc(12, 13, 10, 7, 0, 200);
      break;
    case 32833:  // quarter ellipse
      s.EllipseArc(3, 20, 18, 15, 0, 90);
      s.Accent(1);
      s.Dashed();
      s.Line(3, 20, 21, 20);
      s.Line(3, 20, 3, 5);
      break;
    case 32979: {  // Bézier curve
      QPainterPath path(QPointF(3, 19));
      path.cubicTo(QPointF(6, 2), QPointF(18, 22), QPointF(21, 4));
      s.p.drawPath(path);
      s.Accent(1);
      s.Line(3, 19, 6, 2);
      s.Line(18, 22, 21, 4);
      s.Dot(6, 2, 1.3);
      s.Dot(18, 22, 1.3);
      break;
    }
    case 32825: {  // open curve
      QPainterPath path(QPointF(2, 16));
      path.cubicTo(QPointF(7, 0), QPointF(13, 24), QPointF(22, 6));
      s.p.drawPath(path);
      break;
    }
    case 32826: {  // closed curve
      QPainterPath path(QPointF(4, 12));
      path.cubicTo(QPointF(3, 0), QPointF(18, 1), QPointF(20, 9));
      path.cubicTo(QPointF(22, 18), QPointF(6, 24), QPointF(4, 12));
      s.p.drawPath(path);
      break;
    }

    // ---- 点マーカ
    case 32920:  // point marker
      s.Circle(12, 11.5, 6);
      s.Accent(1.4);
      s.Line(4, 11.5, 20, 11.5);
      s.Line(12, 3.5, 12, 19.5);
      break;
    case 32933:  // hachures
      s.Line(2, 6, 22, 6);
      s.Ink(1);
      for (int x = 3; x <= 21; x += 3) s.Line(x, 6, x, x % 2 ? 19 : 13);
      break;
    case 32977:  // erase outside the area
      s.Blue(1);
      s.Dashed();
      s.Box(6, 5, 12, 12);
      s.Accent(1.8);
      s.Line(1, 1, 5, 5);
      s.Line(5, 1, 1, 5);
      s.Line(19, 18, 23, 22);
      s.Line(23, 18, 19, 22);
      break;

    // ---- のり面
    case 32880:  // slope-face area
      s.Fill(QColor(210, 230, 190));
      s.Poly({QPointF(2, 20), QPointF(22, 20), QPointF(16, 4), QPointF(8, 4)}, true);
      s.NoFill();
      s.Blue(1);
      s.Text(QRectF(0, 6, 24, 14), "A", 9);
      break;
    case 32893:  // end points to one place
      s.Line(3, 4, 14, 15);
      s.Line(3, 20, 14, 15);
      s.Line(21, 5, 14, 15);
      s.Accent();
      s.Dot(14, 15, 2);
      break;
    case 32881:  // frames along centre lines
      s.Frames(2, 3, 3, 3, 6);
      s.Accent(1);
      s.Dashed();
      s.Line(0, 12, 24, 12);
      break;
    case 32891:  // frames over a range
      s.Frames(4, 5, 2, 2, 6);
      s.Accent(1.2);
      s.Box(1, 2, 21, 19);
      break;
    case 32900:  // single plates
      s.Fill(QColor(200, 200, 200));
      s.Box(3, 3, 6, 6);
      s.Box(14, 3, 6, 6);
      s.Box(3, 13, 6, 6);
      s.Box(14, 13, 6, 6);
      break;
    case 32895:  // frame lengths
      s.Frames(2, 9, 3, 2, 6);
      s.Blue(1);
      s.Text(QRectF(0, 0, 24, 9), "L", 9);
      break;
    case 32897:  // frame quantities
      s.Frames(2, 9, 3, 2, 6);
      s.Blue(1);
      s.Text(QRectF(0, 0, 24, 9), "Q", 9);
      break;
    case 32898:  // quantity table
      s.Fill(Qt::white);
      s.Box(2, 3, 20, 17);
      s.NoFill();
      s.Line(2, 8, 22, 8);
      s.Line(2, 14, 22, 14);
      s.Line(11, 3, 11, 20);
      s.Blue(1);
      s.Text(QRectF(2, 3, 9, 5), "Σ", 6, false);
      break;
    case 32937:  // anchors
      s.Frames(2, 3, 2, 2, 9);
      s.Accent(1.4);
      for (int x = 2; x <= 20; x += 9)
        for (int y = 3; y <= 21; y += 9) s.Circle(x, y, 1.8);
      break;
    case 32989: {  // contour map
      for (int k = 0; k < 3; ++k) {
        QPainterPath path(QPointF(2, 6 + 6 * k));
        path.cubicTo(QPointF(8, 1 + 6 * k), QPointF(14, 11 + 6 * k), QPointF(22, 5 + 6 * k));
        s.p.drawPath(path);
      }
      break;
    }

    // ---- 防護網
    case 32949:  // rockfall net
    case 32952:  // parts of the net
    case 32953:  // net quantities
      s.Ink(1);
      s.Diamonds(2, 3, 20, 17, 6);
      s.Ink(1.4);
      s.Box(2, 3, 20, 17);
      if (id == 32952) {
        s.Accent(2.2);
        s.Line(17, 13, 17, 21);
        s.Line(13, 17, 21, 17);
      }
      if (id == 32953) {
        s.Fill(Qt::white);
        s.Box(11, 11, 11, 10);
        s.Blue(1);
        s.Text(QRectF(11, 11, 11, 10), "Σ", 9);
      }
      break;

    default:
      s.Box(3, 3, 17, 16);
      break;
  }
}

}  // namespace

QPixmap ButtonImage(UINT id) {
  QPixmap pixmap(kButtonImageWidth, kButtonImageHeight);
  pixmap.fill(Qt::transparent);
  Sketch s(pixmap);
  Draw(s, id);
  return pixmap;
}
