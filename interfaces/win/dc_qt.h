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

// The pixels of a bitmap (nullptr before it is created).
QImage* GetImage(CBitmap& bitmap);

// A context drawing through a painter the caller holds (a widget's paint
// event, a printer page).  The painter must outlive the context; its state
// is saved on creation and restored when the context is destroyed.
std::unique_ptr<CDC> MakePainterDC(QPainter* painter, bool printing = false, int dpi = 96);

// The Qt font a logical font maps to (face name mapped, pixel height).
QFont ToQFont(const LOGFONT& lf);
