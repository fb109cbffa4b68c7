#pragma once
// Older drawings of the product family (".dat" with ".str"): a file of
// 22-byte records in 1/40 mm of paper and a text file in code page 932 that
// holds the characters of every text, with their line styles in the dash
// table "MENTE.LIN" of the install's data folder.  Each drawing is read into
// a new drawing: lines, polylines, arcs, circles and texts, with the paper
// size and the drawing scale of its paper record.
//
// Record (little-endian): attributes (uint16: low byte the entry of the
// line table, high byte the layer; in a paper record the paper width in mm,
// int16), a, b, c, d (int32), kind (int16), group (int16; in a paper record
// the scale denominator).  Kinds: 1 line (a, b)-(c, d); 11 polyline start,
// 12 continuation, 13 end (each a segment (a, b)-(c, d)); 21 circle or arc
// (centre a, b, radius c) completed by 22 (angles a, b in 1/100 degree);
// 31 text at (a, b) of the text file's bytes [c, c + d) completed by 32
// (width a, height b, spacing c in 1/10 mm, angle d in degrees); 51 paper
// (height a).  Other kinds are skipped.
//
// The reader is bounded: records out of their order (a continuation with no
// polyline open, angles with no circle, a size with no text), texts outside
// the text file and a partial last record are skipped; nothing is appended
// twice.  A drawing that cannot be read leaves the document as it was.
#include <array>
#include <cstdint>
#include <functional>
#include <string_view>

#include "exchange/exchangeregistry.h"
#include "interfaces/win/cstring.h"

class CMyObList;
class CVuxWinDoc;

constexpr int kVuxadRecordSize = 22;

// One entry of the dash table.
struct VuxadLineEntry {
  int16_t kind = 7;
  uint16_t mask = 0xFFFF;
};
using VuxadLineTable = std::array<VuxadLineEntry, 100>;

// The built-in table (every entry {7, 0xFFFF} but entries 2, 3, 4, 11, 98, 99).
VuxadLineTable BuiltInVuxadLineTable();
// The table from the bytes of a "MENTE.LIN" (a 2-byte head, the mask of
// entry 0, then 99 entries of kind and mask); false when the bytes are fewer
// than the 398 of a whole table (`table` untouched).
bool ParseVuxadLineTable(std::string_view bytes, VuxadLineTable& table);
// Fills the table from "MENTE.LIN" in the data folder; without the file (or
// with a damaged one) says so and takes the built-in table.
void LoadVuxadLineTable(VuxadLineTable& table);
// The line-type number (1 … 6) of a table entry.
int LineMaskToLineType(const VuxadLineEntry& entry);

// The data folder where "MENTE.LIN" is looked for: the install's "data"
// beside the program unless set (tests).
void SetVuxadDataFolder(const CString& folder);
CString VuxadDataFolder();

// What the records give: the strokes (owned by `strokes`) and the last
// paper record.
struct VuxadPaper {
  bool found = false;
  int width = 0;
  int height = 0;
  int sizeIndex = 13;
  int scale = 1;
};

// Reads the records of `dat` with the texts of `text` (the ".str" bytes)
// into `strokes`.  `progress` (optional) hears the bytes done; false from it
// stops the reading (the function then returns false).
bool ParseVuxadRecords(std::string_view dat, std::string_view text, const VuxadLineTable& table,
                       CMyObList& strokes, VuxadPaper& paper,
                       const std::function<bool(size_t done, size_t total)>& progress = {});

// Reads the drawing at `path` into `doc` (a new, empty drawing): messages in
// Japanese for a wrong extension, a file that cannot be read and a missing
// text file, each leaving the document unchanged.
ImportResult ReadVuxadDrawing(const CString& path, CVuxWinDoc& doc);
// The import of the menu item: the reader, then the document's scale list.
ImportResult ImportVuxadFile(CVuxWinDoc& doc, const CString& path);
