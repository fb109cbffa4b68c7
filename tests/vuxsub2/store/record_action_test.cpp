// Changes outside the store recorded in its undo steps.
#include <gtest/gtest.h>

#include "interfaces/vuxsub2/store/objmanage.h"
#include "interfaces/vuxsub2/strokes/line.h"

namespace {

TEST(RecordAction, OneStepWithStrokesIsUndoneAndRedoneTogether) {
  CObjManage store;
  int modified = 0;
  store.SetOnChange([&](const CStoreChange& c) { modified += c.modified; });
  int origin = 1;
  auto* line = new CLine;
  line->AddPt(CDPoint(0, 0));
  line->AddPt(CDPoint(10, 0));
  store.AddTail(line);
  origin = 2;
  // The change to origin is already made by the caller; the first callback takes it back on undo,
  // the second makes it again on redo.
  store.RecordAction([&] { origin = 1; }, [&] { origin = 2; });
  EXPECT_GE(modified, 2);
  // Closes the step: the added line and the action were both pending, so they count as one.
  store.CountOneUp();
  ASSERT_EQ(store.GetSubOpCount(), 1);

  ASSERT_EQ(store.OnUndo(), 1);
  EXPECT_EQ(origin, 1);
  EXPECT_EQ(store.GetCount(), 0);
  ASSERT_EQ(store.OnRedo(), 1);
  EXPECT_EQ(origin, 2);
  EXPECT_EQ(store.GetCount(), 1);

  // An action alone is a step of its own.
  origin = 3;
  store.RecordAction([&] { origin = 2; }, [&] { origin = 3; });
  store.CountOneUp();
  EXPECT_EQ(store.GetSubOpCount(), 2);
  store.OnUndo();
  EXPECT_EQ(origin, 2);
  // The line belongs to the earlier step, so undoing the action's own step leaves it in place.
  EXPECT_EQ(store.GetCount(), 1);
}

}  // namespace
