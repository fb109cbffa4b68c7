#include "framework/resstring.h"

// End points to one place (command 104, "１個所へ端点移動", menu item 32893): its guide texts are
// in the string table from the start; CCom104 registers itself with them
// here when it is built.
namespace {
const StringTableRegistrar kGuideTexts({{33131, "移動させる端点を矩形で囲み、「確定 Enter」してください。"}});
}  // namespace
