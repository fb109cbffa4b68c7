#pragma once
// Shared fixture of the editing-command tests: the command fixture of
// tests/support, strokes put into the store as a drawing holds them,
// selection by clicks as the user makes it, and looks at the result.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "interfaces/vuxsub2/store/objmanage.h"
#include "interfaces/vuxsub2/strokes/line.h"
#include "tests/support/command_test.h"

namespace edittest {

inline std::vector<CDPoint> PointsOf(const CStroke* s) {
  std::vector<CDPoint> out;
  if (!s) return out;
  for (int i = 0; i < s->GetDefPointCount(); ++i) out.push_back(*s->GetDefPoint(i));
  return out;
}

inline bool Same(const CDPoint& a, const CDPoint& b, double tol = 1e-6) {
  return std::abs(a.x - b.x) <= tol && std::abs(a.y - b.y) <= tol;
}

inline std::string Describe(const std::vector<CDPoint>& pts) {
  std::string s;
  for (const CDPoint& p : pts) s += "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ") ";
  return s;
}

class EditCommand : public testsupport::CommandTest {
 protected:
  void TearDown() override { bench.Pump(); }

  // A stroke the drawing already holds (one undo step of its own, forgotten),
  // in a group; not painted until Settle.
  template <class S>
  S* Add(S* s, int group = 0) {
    s->SetGroupID(group);
    view.Store().AddTail(s);
    view.Store().CountOneUp();
    return s;
  }
  CLine* AddLine(std::vector<CDPoint> pts, int group = 0) { return Add(new CLine(pts), group); }
  void Settle() {
    view.Store().ClearUndoList();
    view.Paint();
  }
  // Chooses a command that may end at once.
  void Run(int number) { bench.Choose(number); }
  // Clicks on strokes (single-stroke selection) and, with a command in its
  // selection phase, confirms the selection.
  void SelectAt(const std::vector<CDPoint>& picks, bool confirm) {
    for (const CDPoint& p : picks) view.Click(p.x, p.y);
    if (confirm) view.Enter();
    bench.Pump();
  }
  int Steps() { return view.Store().GetSubOpCount(); }
  std::vector<CStroke*> Selected() { return view.Store().GetSnapedList(); }
  CStroke* At(int i) { return view.StrokeAt(i); }
};

}  // namespace edittest
