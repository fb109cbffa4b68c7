// The store's picking honours the per-kind "can be picked" flags, finds group
// members, and answers the nearest visible strokes from its index.
#include <gtest/gtest.h>

#include "interfaces/vuxsub2/store/objmanage.h"
#include "interfaces/vuxsub2/strokes/arc.h"
#include "interfaces/vuxsub2/strokes/line.h"
#include "interfaces/vuxsub2/strokes/text.h"

namespace {

// Restores the program-wide flags the tests switch.
class PickFlags : public ::testing::Test {
 protected:
  void TearDown() override {
    CLine::bAbleSnap = TRUE;
    CArc::bAbleSnap = TRUE;
    CStroke::bAbleSnap = TRUE;
  }
  CObjManage store;
};

TEST_F(PickFlags, KindsSwitchedOffAreNeitherPickedNorSnappedNorSelected) {
  store.AddTail(new CLine(CDPoint(0, 0), CDPoint(10, 0)));
  store.AddTail(new CArc(CDPoint(0, 20), 5.0));
  CDPoint near;
  double d = 0;
  CLine::bAbleSnap = FALSE;
  CStroke* s = store.GetSnapedStroke(CDPoint(5, 1), near, d);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->GetStrokeType(), STROKE_ARC);
  CDPoint q(0.2, 0.1);
  ASSERT_EQ(store.GetOldPoint(q), 1);
  EXPECT_NE(q, CDPoint(0, 0));  // the line's end is no longer a candidate
  EXPECT_EQ(store.SetSnapRect(nullptr, 1, CVect(-50, -50, 50, 50), 1, 0), 1);

  CLine::bAbleSnap = TRUE;
  s = store.GetSnapedStroke(CDPoint(5, 1), near, d);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->GetStrokeType(), STROKE_LINE);
}

TEST_F(PickFlags, GroupMembersInStoreOrder) {
  for (int i = 0; i < 5; ++i) {
    auto* l = new CLine(CDPoint(i, 0), CDPoint(i, 10));
    l->SetGroupID(i % 2 ? 7 : 0);
    store.AddTail(l);
  }
  auto members = store.GetGroupMembers(7);
  ASSERT_EQ(members.size(), 2u);
  EXPECT_EQ(members[0]->GetDefPoint(0)->x, 1);
  EXPECT_EQ(members[1]->GetDefPoint(0)->x, 3);
  EXPECT_TRUE(store.GetGroupMembers(0).empty());
}

TEST_F(PickFlags, NearestVisibleStrokesNearestFirstAndOnlyVisible) {
  store.AddTail(new CLine(CDPoint(0, 3), CDPoint(10, 3)));    // 3 away
  store.AddTail(new CLine(CDPoint(0, 1), CDPoint(10, 1)));    // 1 away
  store.AddTail(new CLine(CDPoint(0, -2), CDPoint(10, -2)));  // 2 away
  store.AddTail(new CLine(CDPoint(0, -1), CDPoint(10, -1)));  // 1 away, later in the store
  const int filter[9] = {1, 1, 1, 1, 1, 0, 0, 0, 1};
  auto near = store.GetNearVisibleStrokes(CDPoint(5, 0), 2, filter);
  ASSERT_EQ(near.size(), 2u);
  EXPECT_EQ(near[0].stroke->GetDefPoint(0)->y, 1);   // equal distances: store order
  EXPECT_EQ(near[1].stroke->GetDefPoint(0)->y, -1);
  EXPECT_DOUBLE_EQ(near[0].dist, 1.0);

  // Only what the visible rectangle meets counts.
  store.SetWndRgnList(CVect(-100, -1.5, 100, 100), nullptr, nullptr);
  near = store.GetNearVisibleStrokes(CDPoint(5, 0), 3, filter);
  ASSERT_EQ(near.size(), 3u);
  EXPECT_EQ(near[2].stroke->GetDefPoint(0)->y, 3);

  // Texts take no part when the filter says so.
  store.AddTail(new CText(CString("T"), CDPoint(5, 0), 2.0, 2.0, 0.0, 0.0));
  near = store.GetNearVisibleStrokes(CDPoint(5, 0), 1, filter);
  ASSERT_EQ(near.size(), 1u);
  EXPECT_EQ(near[0].stroke->GetStrokeType(), STROKE_LINE);
}

}  // namespace
