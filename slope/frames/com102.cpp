#include "framework/commandregistry.h"

// Frames in an outline (command 102): known to the program with its caption, menu item
// and guide texts; the class registers its factory here when it is built.
namespace {
const CommandRegistrar kRegistration({
    .number = 102,
    .className = "CCom102",
    .caption = "のり枠作成（範囲）",
    .itemId = 32891,
    .strings = {{33123, "ﾌﾚｰﾑの範囲を示す直線を選択してください。"},
                {33124, "ﾌﾚｰﾑの作図原点を指定してください。"},
                {33125, "ﾌﾚｰﾑの角度の基準線を選択してください。"},
                {33126, "ﾌﾚｰﾑの寸法を設定してください。"},
                {33127, "ﾌﾚｰﾑの位置と角度を調整してください。よければ「確定」"}},
});
}  // namespace
