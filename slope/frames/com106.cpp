#include "framework/commandregistry.h"

// The frame quantity table (command 106): known to the program with its caption, menu item
// and guide texts; the class registers its factory here when it is built.
namespace {
const CommandRegistrar kRegistration({
    .number = 106,
    .className = "CCom106",
    .caption = "のり枠数量表",
    .itemId = 32898,
    .strings = {{33134, "のり枠の数量を設定してください。"},
                {33135, "数量表の表示位置を指定してください。"}},
});
}  // namespace
