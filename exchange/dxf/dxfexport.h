#pragma once
// The DXF export of a drawing (menu item 32814): the save dialog offers the
// six versions from 2013 down to R13 and all files; a name ending in ".dwg"
// is refused (DWG is not written); the options dialog asks for the drawing
// scale; the drawing goes out through a temporary file beside the target.
#include "exchange/dxf/dxfwriter.h"
#include "exchange/exchangeregistry.h"

class CVuxWinDoc;

namespace dxf {

// The save dialog's filter and what each of its entries writes.
extern const char* const kExportFilter;
// The version of filter number 1 … 6; "all files" (7) and anything else
// write the first, 2013 (AC1027).
Version VersionOfFilter(int filterIndex);

// The name confirmed in the save dialog: a ".dwg" name (any letter case) is
// refused with a message; a file name without the extension ".dxf" (any
// case) gets it.  True when the name is taken.
bool CheckExportName(CString& path, int filterIndex);

// The drawing as the DXF writer takes it: its strokes, layers (those that
// hold strokes) and line types, placed by its coordinate origin, `scale` and
// its own DXF unit; colours by `blackRev` (0: the colour for a light
// background, else the one for a dark background).
Drawing BuildDrawing(CVuxWinDoc& doc, double scale, Version version, int blackRev);

// Writes the drawing to target.path in the version of target.filterIndex at
// target.scale; a failure says why ("保存に失敗しました: …") and keeps an existing
// file as it was.
bool ExportDxf(CVuxWinDoc& doc, const ExchangeTarget& target);

}  // namespace dxf
