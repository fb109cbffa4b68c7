#pragma once
// What must hold of every drawing a reader accepted: saved in the program's
// own format, it opens again without repairs and with every stroke.  Aborts
// (fuzz::Check) otherwise.
class CVuxWinDoc;

namespace fuzz {

void CheckSavedDrawingOpens(CVuxWinDoc& doc);

}  // namespace fuzz
