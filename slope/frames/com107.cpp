#include "slope/frames/com107.h"

#include "slope/state/runstate.h"

CString& CCom107::cPathName() { return SlopeRun().frames.cPathName; }
