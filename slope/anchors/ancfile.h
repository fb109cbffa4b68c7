#pragma once
// The anchor file (".zka"): the anchor grid and the anchor type list of one
// slope, apart from any drawing.  An archive stream of
//   magic  archive string "ZOREK5_ANCHOR_FILE_PELUM"
//   version  int32, 1
//   the grid body (CAncArray::SerializeData) and the type list body
//   (CAncTypeArray::SerializeData), both with the version read.
// No window is involved: the results carry the texts to show, and the caller
// shows them in order (each with an OK button).
#include <vector>

#include "interfaces/win/cstring.h"

class CArchive;
class CAncArray;
class CAncTypeArray;

constexpr const char kAncFileMagic[] = "ZOREK5_ANCHOR_FILE_PELUM";
constexpr int kAncFileVersion = 1;

// Message texts.
constexpr const char kAncMsgCannotRead[] = "アンカーデータファイルが読み込めませんでした。";
constexpr const char kAncMsgWrongFormat[] = "ファイル形式が正しくありません。このファイルは読み込めませんでした。";
constexpr const char kAncMsgOldVersion[] = "ファイル形式が古いです、一部読み込めない場合があります。";
constexpr const char kAncMsgCannotWrite[] = "アンカーデータファイルを保存できませんでした。";

struct CAncFileResult {
  enum Status {
    ok,           // done (an old version may still have warned)
    emptyPath,    // no file name
    cannotOpen,   // the file could not be opened for reading (no message)
    wrongMagic,   // not an anchor file
    damaged,      // truncated or damaged body
    cannotWrite   // the file could not be created or written
  };
  Status status = ok;
  std::vector<CString> messages;  // texts to show, in order
  CString detail;                 // system or archive error behind a failure
  int Result() const { return status == ok ? 1 : 0; }
};

// Storing: writes magic, version 1 and both bodies.  Loading: reads into new
// objects and copies them over `grid` and `types` only when the whole file
// was read; on any failure both keep their contents.
CAncFileResult SerializeAnc(CArchive& ar, CAncArray& grid, CAncTypeArray& types);

// Writes both to the path through a temporary file beside it, renamed over
// the target when complete: a failed write leaves an existing file as it was.
CAncFileResult WriteAncFile(const CString& path, CAncArray& grid, CAncTypeArray& types);

// Reads the path into both (see SerializeAnc).
CAncFileResult ReadAncFile(const CString& path, CAncArray& grid, CAncTypeArray& types);
