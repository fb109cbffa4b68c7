#include "framework/resstring.h"

// Frames in an outline (command 102, "のり枠作成（範囲）", menu item 32891): its guide texts are
// in the string table from the start; CCom102 registers itself with them
// here when it is built.
namespace {
const StringTableRegistrar kGuideTexts({{33123, "ﾌﾚｰﾑの範囲を示す直線を選択してください。"},
                                        {33124, "ﾌﾚｰﾑの作図原点を指定してください。"},
                                        {33125, "ﾌﾚｰﾑの角度の基準線を選択してください。"},
                                        {33126, "ﾌﾚｰﾑの寸法を設定してください。"},
                                        {33127, "ﾌﾚｰﾑの位置と角度を調整してください。よければ「確定」"}});
}  // namespace
