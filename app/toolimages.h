#pragma once
// The pictures of the tool-bar buttons, 24 × 23 pixels: one SVG file per item
// id, app/toolimages/<id>.svg, compiled into the program as the resources
// ":/toolimages/<id>.svg".  A new button is a new file there.
#include <QPixmap>
#include <vector>

#include "interfaces/win/wintypes.h"

constexpr int kButtonImageWidth = 24;
constexpr int kButtonImageHeight = 23;

// The picture of the button of an item id, drawn at 24 × 23 on a transparent
// ground; a null pixmap when the id has no picture file.
QPixmap ButtonImage(UINT id);
// True when the id has a picture file.
bool HasButtonImage(UINT id);
// The item ids of every picture file, ascending.  A file whose name is not an
// id gives 0.
std::vector<UINT> ButtonImageIds();
