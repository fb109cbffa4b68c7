#include "framework/commandregistry.h"

// End points to one place (command 104): known to the program with its caption, menu item
// and guide texts; the class registers its factory here when it is built.
namespace {
const CommandRegistrar kRegistration({
    .number = 104,
    .className = "CCom104",
    .caption = "１個所へ端点移動",
    .itemId = 32893,
    .strings = {{33131, "移動させる端点を矩形で囲み、「確定 Enter」してください。"}},
});
}  // namespace
