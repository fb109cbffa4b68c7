// A layer whose editing is switched off ("編集" off in the layer dialog):
// clicks of the single and group selectors never take its strokes, so
// erasing, cutting and moving points leave them as they are.
#include <gtest/gtest.h>

#include "interfaces/vuxsub2/base/layer.h"
#include "tests/commands/edit/edit_fixture.h"

using edittest::EditCommand;
using edittest::PointsOf;
using edittest::Same;

namespace {

class LockedLayer : public EditCommand {
 protected:
  void Drawing() {
    locked = AddLine({CDPoint(100, 100), CDPoint(300, 100)}, 7);
    locked->SetProperty(PROP_LAYER, 2);
    free = AddLine({CDPoint(100, 200), CDPoint(300, 200)}, 7);  // same group, editable layer
    view.GetLayerActivation()->GetLayer(2)->SetEditable(0);
    Settle();
  }
  void ExpectLockedLineAsItWas() {
    bool found = false;
    for (int i = 0; i < view.StrokeCount(); ++i)
      if (At(i) == locked) found = true;
    ASSERT_TRUE(found) << "the locked line is still there";
    const auto pts = PointsOf(locked);
    ASSERT_EQ(pts.size(), 2u);
    EXPECT_TRUE(Same(pts[0], CDPoint(100, 100)));
    EXPECT_TRUE(Same(pts[1], CDPoint(300, 100)));
  }
  CLine* locked = nullptr;
  CLine* free = nullptr;
};

TEST_F(LockedLayer, ClickSelectorsPassOverItsStrokes) {
  for (SelectMode mode : {SELECT_ONE, SELECT_GROUP}) {
    SCOPED_TRACE(mode == SELECT_ONE ? "single" : "group");
    view.Store().RemoveAllStrokes();
    Drawing();
    bench.frame.selectMode = mode;
    SelectAt({CDPoint(150, 101)}, false);
    EXPECT_EQ(locked->GetSnap(), 0);
    if (mode == SELECT_GROUP) {
      // Through the editable member the group is taken, without the locked one.
      SelectAt({CDPoint(150, 201)}, false);
      EXPECT_NE(free->GetSnap(), 0);
      EXPECT_EQ(locked->GetSnap(), 0);
    }
    Run(20);  // erase
    bench.Pump();
    if (Command()) Run(20);  // nothing was selected: it waits for a selection; ended
    bench.Pump();
    ExpectLockedLineAsItWas();
    EXPECT_EQ(view.StrokeCount(), mode == SELECT_GROUP ? 1 : 2);
    bench.frame.selectMode = SELECT_ONE;
  }
}

TEST_F(LockedLayer, CutAtPointsAndPointMoveDoNotTakeIt) {
  Drawing();
  Choose(31);
  view.Click(150, 101);
  view.Click(200, 100);
  view.Enter();
  bench.Pump();
  ExpectLockedLineAsItWas();
  EXPECT_EQ(view.StrokeCount(), 2);
  Run(31);  // ends it
  bench.Pump();

  Choose(30);
  view.Click(100, 101);
  view.Click(120, 150);
  view.Enter();
  bench.Pump();
  ExpectLockedLineAsItWas();
}

}  // namespace
