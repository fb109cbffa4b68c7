#include "slope/frames/com107.h"

#include "framework/resstring.h"
#include "slope/state/runstate.h"

// Independent plates (command 107, "独立板の配置", menu item 32900): its guide texts are
// in the string table from the start; CCom107 registers itself with them
// here when it is built.
namespace {
const StringTableRegistrar kGuideTexts({{33136, "独立板の範囲を示す直線を選択してください。"},
                                        {33137, "独立板の作図原点を指定してください。"},
                                        {33138, "独立板の角度の基準線を選択してください。"},
                                        {33139, "独立板の種類を選択してください。"},
                                        {33140, "独立板の位置と角度を調整してください。よければ「確定」"},
                                        {33141, "独立板の個々の角度を左ﾎﾞﾀﾝで指定、または「確定 Enter」してください。"},
                                        {33142, "独立板のピッチを設定してください。"}});
}  // namespace

CString& CCom107::cPathName() { return SlopeRun().frames.cPathName; }
