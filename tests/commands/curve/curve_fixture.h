#pragma once
// The bench of the circle, curve and offset command tests: a fake view and
// frame, helpers to put strokes into the drawing, to type into a command's
// value window and to check that the screen holds nothing temporary.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "commands/vuxsub4.h"
#include "framework/combase.h"
#include "interfaces/vuxsub2/strokes/line.h"
#include "interfaces/vuxsub2/widgets/sizeinput.h"
#include "interfaces/win/messages.h"
#include "tests/support/fake_view.h"

namespace curvetest {

class CommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AttachVuxsub4();
    view.Paint();
  }
  void Choose(int number) {
    bench.Choose(number);
    ASSERT_NE(Command(), nullptr);
  }
  CComBase* Command() { return view.Holder().GetCurrent(); }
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
  CLine* AddLine(const std::vector<CDPoint>& pts) {
    auto* line = new CLine(pts);
    view.Store().AddTail(line);
    view.Store().CountOneUp();
    view.Paint();
    return line;
  }
  template <class T>
  T* Added(int i) {
    if (i >= view.StrokeCount()) return nullptr;
    return dynamic_cast<T*>(view.StrokeAt(i));
  }
  // The screen equals a fresh repaint: nothing temporary is left on it.
  void ExpectScreenIsARepaint() {
    std::vector<COLORREF> shown = view.Pixels();
    view.Paint();
    EXPECT_TRUE(shown == view.Pixels()) << "a rubber band was left on the screen";
  }
  // Esc ends the command and leaves the drawing as it was.
  void ExpectEscapeLeavesNothing(int strokesBefore) {
    view.Escape();
    bench.Pump();
    EXPECT_EQ(Command(), nullptr);
    EXPECT_EQ(view.StrokeCount(), strokesBefore);
    ExpectScreenIsARepaint();
  }

  testsupport::CommandBench bench;
  testsupport::FakeView& view = bench.view;
};

inline bool Near(double a, double b, double tol = 1e-9) { return std::fabs(a - b) <= tol; }

}  // namespace curvetest
