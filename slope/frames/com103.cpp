#include "slope/frames/com103.h"

#include "framework/resstring.h"
#include "slope/state/runstate.h"

// Frame-length balloons (command 103, "のり枠長の表示", menu item 32895): its guide texts are
// in the string table from the start; CCom103 registers itself with them
// here when it is built.
namespace {
const StringTableRegistrar kGuideTexts({{33128, "枠長の表示ｽﾀｲﾙを設定してください。"},
                                        {33129, "のり枠の中心線を選択してください。"},
                                        {33130, "枠長の表示位置を指定してください。"}});
}  // namespace

CCom103Settings& CCom103::Settings() { return SlopeRun().frames.balloon; }
