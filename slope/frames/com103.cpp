#include "slope/frames/com103.h"

#include "framework/commandregistry.h"
#include "slope/state/runstate.h"

// Frame-length balloons (command 103): known to the program with its caption, menu item
// and guide texts; the class registers its factory here when it is built.
namespace {
const CommandRegistrar kRegistration({
    .number = 103,
    .className = "CCom103",
    .caption = "のり枠長の表示",
    .itemId = 32895,
    .strings = {{33128, "枠長の表示ｽﾀｲﾙを設定してください。"},
                {33129, "のり枠の中心線を選択してください。"},
                {33130, "枠長の表示位置を指定してください。"}},
});
}  // namespace

CCom103Settings& CCom103::Settings() { return SlopeRun().frames.balloon; }
