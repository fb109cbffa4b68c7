#include "slope/frames/com107.h"

CString CCom107::cPathName = "独立板\\Rzt\\";
