#include "framework/resstring.h"

// The frame quantity table (command 106, "のり枠数量表", menu item 32898): its guide texts are
// in the string table from the start; CCom106 registers itself with them
// here when it is built.
namespace {
const StringTableRegistrar kGuideTexts({{33134, "のり枠の数量を設定してください。"},
                                        {33135, "数量表の表示位置を指定してください。"}});
}  // namespace
