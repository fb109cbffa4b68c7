#include "framework/resstring.h"

// Frame quantities (command 105, "のり枠の数量設定", menu item 32897): its guide texts are
// in the string table from the start; CCom105 registers itself with them
// here when it is built.
namespace {
const StringTableRegistrar kGuideTexts({{61460, "寸法引き出し線、またはアンカー点を選択してください。"},
                                        {61461, "一覧表の追加位置を指定してください。"}});
}  // namespace
