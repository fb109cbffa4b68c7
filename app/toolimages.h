#pragma once
// The pictures of the tool-bar buttons, 24 × 23 pixels, drawn by the program
// from simple shapes (lines, circles, boxes, a letter or two).
#include <QPixmap>

#include "interfaces/win/wintypes.h"

constexpr int kButtonImageWidth = 24;
constexpr int kButtonImageHeight = 23;

// The picture of the button of an item id; every id of the tool-bar table
// has one (an unknown id gets a plain frame).
QPixmap ButtonImage(UINT id);
