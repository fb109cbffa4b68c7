#include "slope/frames/com107.h"

#include "framework/commandregistry.h"
#include "slope/state/runstate.h"

// Independent plates (command 107): known to the program with its caption, menu item
// and guide texts; the class registers its factory here when it is built.
namespace {
const CommandRegistrar kRegistration({
    .number = 107,
    .className = "CCom107",
    .caption = "独立板の配置",
    .itemId = 32900,
    .strings = {{33136, "独立板の範囲を示す直線を選択してください。"},
                {33137, "独立板の作図原点を指定してください。"},
                {33138, "独立板の角度の基準線を選択してください。"},
                {33139, "独立板の種類を選択してください。"},
                {33140, "独立板の位置と角度を調整してください。よければ「確定」"},
                {33141, "独立板の個々の角度を左ﾎﾞﾀﾝで指定、または「確定 Enter」してください。"},
                {33142, "独立板のピッチを設定してください。"}},
});
}  // namespace

CString& CCom107::cPathName() { return SlopeRun().frames.cPathName; }
