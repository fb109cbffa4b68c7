// The framework's part of the string table.
#include "framework/frameworkstrings.h"

#include "framework/resstring.h"

namespace {
// Some of these texts carry syntax that an edit must keep. The tab splits a menu label from its
// shortcut, the %s in IDS_MENU_REPEAT_NAMED takes one string, and the filters alternate label and
// pattern between bars. IDS_PART_DELETE_ASK and IDS_PART_DELETE_FAILED begin with a particle
// because the dialog puts the quoted path before them.
const StringTableRegistrar kFrameworkStrings({
    {IDS_MENU_ENTRY_CONFIRM, "確定 \tEnter"},
    {IDS_MENU_BACK_POINT, "1点 戻る\tCtrl+W"},
    {IDS_MENU_OPERATION_END, "操作終了\tESC"},
    {IDS_MENU_REPEAT, "ﾘﾋﾟｰﾄ\tCtrl+R"},
    {IDS_MENU_REPEAT_NAMED, "ﾘﾋﾟｰﾄ...%s\tCtrl+R"},
    {IDS_MENU_RESET_SNAPONE, "１  選択解除\tCtrl+Q"},
    {IDS_MENU_RESET_SNAPALL, "全 選択解除\tCtrl+A"},
    {IDS_MENU_STROKE_PROPERTY, "ﾌﾟﾛﾊﾟﾃｨ\tCtrl+D"},
    {IDS_TYPEDPOINT_UNREADABLE, " 座標値が認識できません。"},
    {IDS_TYPEDPOINT_CAPTION, "座標入力"},
    {IDS_PART_SELECT_PLEASE, "選択してください"},
    {IDS_PART_UNREADABLE, "読み込めません"},
    {IDS_PART_DELETE_CAPTION, "削除"},
    {IDS_PART_LOAD_CAPTION, "呼び出し"},
    {IDS_PART_DELETE_ASK, "を削除します。よろしいですか？"},
    {IDS_PART_DELETE_FAILED, "を削除できませんでした。"},
    {IDS_PART_READ_FAILED, "部品ファイルを読み込めません。"},
    {IDS_PART_FILTER, "部品ﾌｧｲﾙ (*.zrp)|*.zrp|全てのﾌｧｲﾙ(*.*)|*.*||"},
    {IDS_HATCH_FILTER, "ﾊｯﾁﾊﾟﾀｰﾝﾌｧｲﾙ (*.hat)|*.hat|全てのﾌｧｲﾙ(*.*)|*.*||"},
    {IDS_PART_FOLDER, "ﾌｫﾙﾀﾞ : "},
    {IDS_PART_PICTURE_TOO_LARGE, "部品の絵が表示できない大きさです。"},
});
}  // namespace
