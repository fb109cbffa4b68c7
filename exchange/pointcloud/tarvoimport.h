#pragma once
// The point-cloud section import: a Tarvo section set (tarvodata.h) read into
// a new, empty drawing.  The JSON file is read whole first; nothing is drawn
// or written before it has passed.  Then every section's picture is written
// beside its point file (sectionpicture.h), and the sections are laid out on
// the drawing's sheet (sectionlayout.h).
//
// The strokes go into the store as they are, as one load: the import is no
// step that undo could take back, but the drawing is marked modified (its
// strokes are new to it and must not be lost by closing it unasked).
#include <vector>

#include "interfaces/win/cstring.h"

class CVuxWinDoc;

// The message of a refused file (with the reason) and of pictures that could
// not be written (with the files and their reasons, one per line).
inline constexpr const char* kTarvoRefused = "断面データを読み込めませんでした。\n%s";
inline constexpr const char* kTarvoPictureFailed = "断面の画像ファイルを書き込めませんでした。\n%s";

// What an import met.
struct TarvoImportReport {
  CString refusal;                // why the file was refused (empty: read)
  std::vector<CString> pictures;  // pictures not written: "path: reason"
};

// Reads the section set of the JSON file at `path` into `doc` (a new drawing;
// its first view's transform gets the scale, or a transform of its own when
// it has no view).  `whiteBackground` non-zero gives the pictures a white
// background, else black.  1 when the drawing was built, 0 when the file was
// refused (the drawing is then unchanged).  Says nothing: the report tells.
int ReadTarvoSectionData(CVuxWinDoc& doc, const CString& path, int whiteBackground,
                         TarvoImportReport* report = nullptr);

// The same, telling the user through the prompter: a refused file with its
// reason, pictures that could not be written once with their files.  The
// import item and the start-up switch "TARVO" read through this.
int ImportTarvoSectionData(CVuxWinDoc& doc, const CString& path);
