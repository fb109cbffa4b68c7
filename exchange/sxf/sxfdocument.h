#pragma once
// The drawing's side of SXF: writing a drawing as an SXF file and reading
// one into a drawing, through the gate (sxfgate.h), and the menu items
// "sfc/p21 読込み(S)...", "sfc/p21 書き出し(T)..." and "sfc/p21 一括変換"
// (registered under the key "sxf").
#include <vector>

#include "exchange/sxf/sxfgate.h"
#include "interfaces/win/cstring.h"

class CVuxWinDoc;

namespace sxf {

// Writes the drawing to `path`: tables, hatch curves, parts, the sheet, the
// figures; then the pictures of its image strokes beside the file.  False
// when nothing was written (`error` says why; an existing file is left as it
// was).  `warnings` receives the pictures that could not be copied.
bool WriteSxfFile(CVuxWinDoc& doc, const CString& path, CString& error, std::vector<CString>* warnings = nullptr);
// The steps of WriteSxfFile.
void WriteSxfTables(CVuxWinDoc& doc, ExportGate& gate, ExportTables& tables);
void WriteSxfSheet(CVuxWinDoc& doc, ExportGate& gate);
void ClearSxfTables(ExportTables& tables);
// Copies each picture to the SXF file's folder under the name the gate gave
// it (pictures of one name from different folders get distinct names);
// the failures are appended to `failed`.
void CopySxfImageFiles(const CString& path, const std::map<CString, CString>& names, std::vector<CString>& failed);

// Reads the file into the drawing (a new, empty one).  False when the file
// cannot be read: `error` holds the reason and the line
// "ファイルを読み込めませんでした。(%d)"; the drawing is then unchanged.
bool ReadSxfFile(CVuxWinDoc& doc, const CString& path, CString& error);
// The assemblies of the file into the drawing; 0, or −1 when the file
// cannot be opened or closed (`error` says why).
int ReadSxfAssemblies(CVuxWinDoc& doc, const CString& path, CString& error);

// The width class (1…9) of a line width in millimetres.
int SxfWidthClass(double mm);

}  // namespace sxf
