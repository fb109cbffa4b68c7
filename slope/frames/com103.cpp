#include "slope/frames/com103.h"

#include "slope/state/runstate.h"

CCom103Settings& CCom103::Settings() { return SlopeRun().frames.balloon; }
