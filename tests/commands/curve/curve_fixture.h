#pragma once
// The bench of the circle, curve and offset command tests: the command
// fixture of tests/support, with helpers to put lines into the drawing and to
// type into a command's value window.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "interfaces/vuxsub2/strokes/line.h"
#include "interfaces/vuxsub2/widgets/sizeinput.h"
#include "interfaces/win/messages.h"
#include "tests/support/command_test.h"

namespace curvetest {

class CommandTest : public testsupport::CommandTest {
 protected:
  // The running command's own guide text.
  CString Guide() {
    CString g;
    if (Command()) Command()->GetGuideString(g);
    return g;
  }
  CSizeInput1* Window() { return Command() ? Command()->m_pSizeInput : nullptr; }
  // Types into the command's value window and presses OK (unit -1: as it is).
  void Type(const char* text, int unit = -1) {
    ASSERT_NE(Window(), nullptr);
    if (unit >= 0) {
      ASSERT_TRUE(Window()->UserSelect(CSizeInput1::IDC_UNIT, unit));
    }
    ASSERT_TRUE(Window()->UserSetText(CSizeInput1::IDC_VALUE, text));
    ASSERT_TRUE(Window()->UserPress(IDOK));
    bench.Pump();
  }
  // A typed point (the coordinate input): a move there and a click.
  void TypePoint(double x, double y) { view.Holder().InputPoint(CDPoint(x, y)); }
  CLine* AddLine(const std::vector<CDPoint>& pts) { return Add(new CLine(pts)); }
  template <class T>
  T* Added(int i) {
    if (i >= view.StrokeCount()) return nullptr;
    return dynamic_cast<T*>(view.StrokeAt(i));
  }
  // Esc ends the command and leaves the drawing as it was.
  void ExpectEscapeLeavesNothing(int strokesBefore) {
    view.Escape();
    bench.Pump();
    EXPECT_EQ(Command(), nullptr);
    EXPECT_EQ(view.StrokeCount(), strokesBefore);
    ExpectScreenIsARepaint();
  }
};

inline bool Near(double a, double b, double tol = 1e-9) { return std::fabs(a - b) <= tol; }

}  // namespace curvetest
