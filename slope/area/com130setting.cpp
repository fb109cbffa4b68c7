#include "slope/area/com130setting.h"

#include "slope/state/runstate.h"

CCom130ProfileStrings& CCom130Setting::ProfileStrings() { return SlopeRun().nets.profile; }
