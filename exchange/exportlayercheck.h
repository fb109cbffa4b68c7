#pragma once
// The check every export of a drawing runs before it asks for the file:
// each layer that holds a stroke has an export name (leading and trailing
// half-width blanks do not count), and no two such layers share one.  The
// first offending stroke in store order names the layer in the message.
class CVuxWinDoc;

// True when the drawing may be exported; false after the message (or,
// without a stroke store or layer table, silently).
bool CheckExportLayerNames(CVuxWinDoc& doc);
