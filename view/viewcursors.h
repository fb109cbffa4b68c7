#pragma once
// The view's cursors by the program-wide cursor kind: 32 x 32 monochrome
// shapes drawn here (there are no cursor resources on this platform).  Kinds
// 0, 1, 3 and 4 have a second set for reversed colours (BlackRev), drawn in
// white on black instead of black on white.
#include <QCursor>
#include <QPoint>
#include <optional>

namespace viewcursors {

// The cursor of a kind for the BlackRev setting; none for kind 5 and
// unknown kinds (the view then leaves its cursor as it is).
std::optional<QCursor> Make(int kind, int blackRev);
// The hot spot of a kind's cursor (the standard arrow's own for kind 2).
QPoint HotSpot(int kind);

}  // namespace viewcursors
