#pragma once
// A small player of enhanced metafiles (EMF) for the pictures that embedded
// objects cache: lines, polygons, Bézier curves, rectangles, ellipses and
// text with their pens, brushes and colours, in the window/viewport mapping
// the records set.  Other records are skipped.  Every read stays inside its
// record and every record inside the bytes given.
#include <string>

#include "interfaces/win/wintypes.h"

class CDC;

// Plays the metafile so that its frame fills `target` (view units).  False,
// with nothing drawn, when the bytes are not an enhanced metafile.
bool PlayEnhMetafile(CDC* dc, const CRect& target, const std::string& emf);
