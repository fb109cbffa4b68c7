#include "slope/anchors/com120.h"

#include "slope/state/runstate.h"

SlopeAnchorsRun& CCom120::Run() { return SlopeRun().anchors; }
