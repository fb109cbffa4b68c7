#pragma once
// One fuzz target per reader of outside data.  Each takes the bytes of one
// input, reads them the way the program does, and checks what must hold of
// every input: a refused input fails with the reader's own error, and
// whatever a reader accepts can be written and read again.  A broken rule
// aborts (the fuzzer reports it as a crash).
//
// The same functions serve the libFuzzer programs (fuzz/entry.cpp, built with
// -DZOREK5_FUZZ=ON) and the regression test that replays the committed
// corpus in every build (fuzz/regression_main.cpp).
#include <cstddef>
#include <cstdint>

namespace fuzz {

int Drawing(const uint8_t* data, size_t size);         // "Contents" stream through the document
int CompoundDrawing(const uint8_t* data, size_t size); // a whole drawing file (compound file)
int LineTypeList(const uint8_t* data, size_t size);    // "_LineList2.txt" / "_LineList.txt", first byte picks the form
int StrokeList(const uint8_t* data, size_t size);      // a stroke list
int LineTypes(const uint8_t* data, size_t size);       // the line-type table, first byte picks the version
int Cp932(const uint8_t* data, size_t size);           // CP932 text both ways
int AnchorFile(const uint8_t* data, size_t size);      // the anchor file ".zka"
int SlopeText(const uint8_t* data, size_t size);       // the slope-area text file ".txn"
int SlopePolylines(const uint8_t* data, size_t size);  // the point-cloud polyline file ".tvq"
int ContourGrid(const uint8_t* data, size_t size);     // the contour map's grid "outfile.csv", traced
int Profile(const uint8_t* data, size_t size);         // the settings profile file
int PartFile(const uint8_t* data, size_t size);        // a part or hatch-pattern file (".zrp", ".hat")
int TemplateOrRecovery(const uint8_t* data, size_t size);  // a template or an auto-save file, first byte picks
int EmfPicture(const uint8_t* data, size_t size);      // an embedded item's cached metafile, played
int ClipboardBlock(const uint8_t* data, size_t size);  // the clipboard's private format, pasted
int CoordinateFile(const uint8_t* data, size_t size);  // the survey coordinate file of command 61
int Gml(const uint8_t* data, size_t size);             // a base-map GML file
int TableFile(const uint8_t* data, size_t size);       // the table file of command 145 as ranvex reads it

// Makes the off-screen GUI application that text needs (once).
void EnsureGuiApplication();
// The reader of the exchange format registered under `key` (its target is
// "exchange.<key>", its corpus fuzz/corpus/exchange/<key>).
int ExchangeImport(const char* key, const uint8_t* data, size_t size);
// An older drawing (".dat" records with its ".str" text): the first two bytes
// give the length of the text, the rest are the records.
int VuxadDrawing(const uint8_t* data, size_t size);
// A point-cloud section's point and line file (CSV), both readings.
int TarvoCsv(const uint8_t* data, size_t size);
// An ISO 10303-21 file: its tokenizer and instance table (whole and through
// a small window), then as an SXF ".p21" drawing.
int StepFile(const uint8_t* data, size_t size);

// Aborts with a message when `ok` is false.
void Check(bool ok, const char* what);

}  // namespace fuzz
