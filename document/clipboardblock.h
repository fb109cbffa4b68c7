#pragma once
// The program's private clipboard format "ZOREK5OriginalFormat": an
// archived CBlock named "Clipboard" holding copies of the strokes with the
// drawing's line types and layers.  Read back like a file: counts bounded by
// the bytes there are, only known classes, exactly one block.  The view's
// clipboard (view/viewclipboard.h) carries these bytes; they are Qt-free so
// that the reader is fuzzed as the view uses it.
#include <memory>
#include <string>
#include <string_view>

#include "interfaces/win/cstring.h"

class CBlock;

namespace viewclipboard {

inline constexpr const char* kFormatName = "ZOREK5OriginalFormat";
// The block's name and the archive layout (4.00) it is written in.
inline constexpr const char* kBlockName = "Clipboard";
inline constexpr int kArchiveVersion = 400;
// Refusal of clipboard data that is not a readable block.
inline constexpr const char* kDamaged = "クリップボードの図形データを読み込めません。データが壊れているか、このプログラムの形式ではありません。";

// The archive bytes of a block.
std::string WriteBlock(const CBlock& block);
// The block read from archive bytes; null (and `error` set) when the bytes
// do not hold exactly one readable block.
std::unique_ptr<CBlock> ReadBlock(std::string_view bytes, CString& error);

}  // namespace viewclipboard
