#pragma once
// The fixture of the command tests: the fake view and frame of CommandBench,
// the drawing commands attached, and what every command test does with them
// (choose a command as the menu does, put strokes into the drawing, read the
// guide text, check that no temporary figure is left on the screen).
// Header-only: the command tests link the command library, the support
// library does not.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/vuxsub4.h"
#include "framework/combase.h"
#include "interfaces/vuxsub2/store/objmanage.h"
#include "tests/support/fake_view.h"

namespace testsupport {

class CommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AttachVuxsub4();
    view.Paint();
  }
  // Chooses a command as the menu does; it must be running afterwards.
  void Choose(int number) {
    bench.Choose(number);
    ASSERT_NE(Command(), nullptr) << "command " << number;
  }
  CComBase* Command() { return view.Holder().GetCurrent(); }
  // The text of the frame's guide pane.
  CString Guide() { return bench.frame.Guide(); }
  // A stroke the drawing already holds (an undo step of its own), painted.
  template <class S>
  S* Add(S* s) {
    view.Store().AddTail(s, 0);
    view.Store().CountOneUp();
    view.Paint();
    return s;
  }
  // The strokes of the drawing from index `first` on (what a run added).
  std::vector<CStroke*> StrokesFrom(int first) {
    std::vector<CStroke*> out;
    for (int i = first; i < view.StrokeCount(); ++i) out.push_back(view.StrokeAt(i));
    return out;
  }
  // The screen equals a fresh repaint: nothing temporary is left on it.  The
  // first differing pixels are named (paper-view pixels, y up).
  void ExpectScreenIsARepaint() {
    const std::vector<COLORREF> shown = view.Pixels();
    view.Paint();
    const std::vector<COLORREF> now = view.Pixels();
    const CSize size = view.Screen().GetImageSize();
    std::string diff;
    int n = 0;
    for (size_t i = 0; i < now.size() && i < shown.size() && size.cx > 0; ++i)
      if (shown[i] != now[i] && n++ < 8)
        diff += " (" + std::to_string(int(i) % size.cx) + "," + std::to_string(size.cy - int(i) / size.cx) + ")";
    EXPECT_TRUE(shown == now) << "a temporary figure was left on the screen:" << n << diff;
  }

  CommandBench bench;
  FakeView& view = bench.view;
};

}  // namespace testsupport
