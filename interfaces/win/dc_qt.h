#pragma once
// Bridge between CDC and Qt for code that already uses Qt (the view, the
// printing code).  Everything else includes dc.h only.
#include <memory>

#include <QImage>
#include <QPainter>

#include "interfaces/win/dc.h"

// The image a context draws on (its own image or the selected bitmap);
// nullptr when it has none or draws through an outside painter.  Drawing
// still pending on the context is finished first.
QImage* GetImage(CDC& dc);
const QImage* GetImage(const CDC& dc);

// Makes the context draw on `image` from now on, as on an image of its own.
// The image is taken over: a copy of it kept elsewhere would share its
// pixels, and the first drawing would then copy them.  An image made on
// pixels the caller owns (QImage(uchar*, ...)) draws straight on them; they
// must outlive the context's drawing on them.
void DrawOnImage(CDC& dc, QImage&& image);

// The images (or selected bitmaps) two contexts draw on change places; each
// context keeps its own drawing state (objects, modes, origin, clipping).
void SwapImages(CDC& a, CDC& b);

// The pixels of a bitmap (nullptr before it is created).
QImage* GetImage(CBitmap& bitmap);

// A context drawing through a painter the caller holds (a widget's paint
// event, a printer page).  The painter must outlive the context; its state
// is saved on creation and restored when the context is destroyed.
std::unique_ptr<CDC> MakePainterDC(QPainter* painter, bool printing = false, int dpi = 96);

// The Qt font a logical font maps to (face name mapped, pixel height).
QFont ToQFont(const LOGFONT& lf);
