#include "framework/commandregistry.h"

// Frame quantities (command 105): known to the program with its caption, menu item
// and guide texts; the class registers its factory here when it is built.
namespace {
const CommandRegistrar kRegistration({
    .number = 105,
    .className = "CCom105",
    .caption = "のり枠の数量設定",
    .itemId = 32897,
    .strings = {{61460, "寸法引き出し線、またはアンカー点を選択してください。"},
                {61461, "一覧表の追加位置を指定してください。"}},
});
}  // namespace
