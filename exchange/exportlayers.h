#pragma once
// The layer names a drawing is exported under (DXF and SXF): each layer that
// holds strokes needs a name of its own that the formats can carry.
#include "interfaces/win/cstring.h"

class CLayer;
class CVuxWinDoc;

// The name a layer is exported under: its export name, or its own name when
// it has none, without leading and trailing blanks.
CString LayerExportName(const CLayer& layer);

// Whether the drawing may be exported: every layer that holds a stroke has a
// name, one that no other such layer has and without a character that DXF
// forbids in table names.  The layer of the first offending stroke, in list
// order, is named in the message.  False without a message when the drawing
// has no stroke store.
bool CheckExportLayerNames(CVuxWinDoc& doc);
