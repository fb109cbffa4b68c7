#pragma once
// The part that commands 47 and 48 share: the outline is entered as a
// closed figure (CCom04), and Enter hatches it with a pattern.  The command
// ends after one hatch; an outline of fewer than three points is discarded
// and the command waits for another.
#include "framework/com04.h"

class CHatchFigure : public CCom04 {
 protected:
  // Enter: the figure is taken off the screen; with three points or more it
  // is closed and hatched with `pattern` (CHatch::Create's arguments) without
  // its edge and handed to the drawing.  `failed` is shown when the hatch
  // cannot be made (a pattern file that cannot be read).
  CStroke* EntryHatch(const CString& pattern, double angleOrScale, double pitch1, double pitch2, const CString& failed);
};
