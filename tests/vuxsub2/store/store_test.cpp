// Stroke store: undo steps, selection by point, window, fence and polygon
// with levels, groups, snapping queries, the visible list, notices to the
// owner and the archive round trip.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "interfaces/vuxsub2/base/layer.h"
#include "interfaces/vuxsub2/base/linetype.h"
#include "interfaces/vuxsub2/store/objmanage.h"
#include "interfaces/vuxsub2/strokes/arc.h"
#include "interfaces/vuxsub2/strokes/line.h"
#include "interfaces/vuxsub2/strokes/strokealloc.h"
#include "interfaces/vuxsub2/strokes/text.h"
#include "interfaces/vuxsub2/base/viewinfo.h"
#include "interfaces/win/archive.h"
#include "interfaces/win/dc.h"

namespace {

CLine* Seg(double x0, double y0, double x1, double y1, int layer = 0) {
  auto* l = new CLine(CDPoint(x0, y0), CDPoint(x1, y1));
  l->SetProperty(PROP_LAYER, layer);
  return l;
}

// x of the first point of every stroke, in store order.
std::vector<double> Xs(CObjManage& m) {
  std::vector<double> v;
  for (CStroke* s : m.GetStrokeList()->Items()) v.push_back(s->GetDefPoint(0)->x);
  return v;
}

class StoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved = CObjManage::nMaxUndoTimes;
    CObjManage::nMaxUndoTimes = 10;
    store.SetOnChange([this](const CStoreChange& c) { changes.push_back(c); });
  }
  void TearDown() override { CObjManage::nMaxUndoTimes = saved; }
  int saved = 10;
  CObjManage store;
  std::vector<CStoreChange> changes;
};

using Undo = StoreTest;

TEST_F(Undo, ThreeLinesInTwoStepsUndoRedoAndANewStepDropsRedo) {
  store.AddTail(Seg(1, 0, 1, 10), 0);
  store.AddTail(Seg(2, 0, 2, 10), 0);
  store.CountOneUp();
  store.AddTail(Seg(3, 0, 3, 10), 0);
  store.CountOneUp();
  EXPECT_EQ(store.GetSubOpCount(), 2);
  EXPECT_TRUE(store.CanUndo());
  EXPECT_FALSE(store.CanRedo());

  EXPECT_EQ(store.OnUndo(), 1);
  EXPECT_EQ(Xs(store), (std::vector<double>{1, 2}));
  EXPECT_TRUE(store.CanRedo());
  EXPECT_EQ(store.OnUndo(), 1);
  EXPECT_EQ(store.GetCount(), 0);
  EXPECT_EQ(store.OnUndo(), 0);
  EXPECT_EQ(store.OnRedo(), 1);
  EXPECT_EQ(Xs(store), (std::vector<double>{1, 2}));
  EXPECT_EQ(store.OnRedo(), 1);
  EXPECT_EQ(Xs(store), (std::vector<double>{1, 2, 3}));
  EXPECT_EQ(store.OnRedo(), 0);

  store.OnUndo();
  store.AddTail(Seg(4, 0, 4, 10), 0);
  EXPECT_FALSE(store.CanRedo());
  store.CountOneUp();
  EXPECT_EQ(store.OnRedo(), 0);
  EXPECT_EQ(Xs(store), (std::vector<double>{1, 2, 4}));
  EXPECT_EQ(store.OnUndo(), 1);
  EXPECT_EQ(Xs(store), (std::vector<double>{1, 2}));
}

TEST_F(Undo, EmptyStepsAreNotRecordedAndPendingChangesUndoTogether) {
  store.CountOneUp();
  store.ResetDelCount(store.GetSubOpCount() + 1);
  store.DelUpperCount();
  EXPECT_EQ(store.GetSubOpCount(), 0);
  EXPECT_FALSE(store.CanUndo());
  // A paste: strokes handed over with no count of its own.
  CMyObList paste;
  paste.AddTail(Seg(1, 0, 1, 1));
  paste.AddTail(Seg(2, 0, 2, 1));
  store.AddTailList(&paste, 0);
  EXPECT_EQ(paste.GetCount(), 2);  // the caller's list still names them
  EXPECT_TRUE(store.CanUndo());
  EXPECT_EQ(store.OnUndo(), 1);
  EXPECT_EQ(store.GetCount(), 0);
  EXPECT_EQ(store.OnRedo(), 1);
  EXPECT_EQ(store.GetCount(), 2);
}

TEST_F(Undo, ErasedStrokesComeBackInPlaceAndSelected) {
  for (int i = 1; i <= 5; ++i) store.AddTail(Seg(i, 0, i, 10), 0);
  store.CountOneUp();
  CStroke* second = store.GetStrokeList()->GetAt(1);
  CStroke* fourth = store.GetStrokeList()->GetAt(3);
  second->SetSnap(1);
  fourth->SetSnap(1);
  store.SetSnapLev(1);
  EXPECT_EQ(store.EraseSnapedStroke(1, 0, 0), 2);
  EXPECT_EQ(store.GetSnapLev(), 0);
  EXPECT_FALSE(store.IsSnaped());
  store.CountOneUp();
  EXPECT_EQ(Xs(store), (std::vector<double>{1, 3, 5}));

  ASSERT_EQ(store.OnUndo(), 1);
  EXPECT_EQ(Xs(store), (std::vector<double>{1, 2, 3, 4, 5}));
  EXPECT_EQ(store.GetStrokeList()->GetAt(1), second);
  EXPECT_TRUE(store.IsSnaped());  // the document then sets level 1
  EXPECT_EQ(store.GetSnapedList(), (std::vector<CStroke*>{second, fourth}));
  ASSERT_EQ(store.OnRedo(), 1);
  EXPECT_EQ(Xs(store), (std::vector<double>{1, 3, 5}));
  EXPECT_FALSE(store.IsSnaped());
}

TEST_F(Undo, ReplacingTheSelectionIsOneStep) {
  store.AddTail(Seg(1, 0, 1, 1), 0);
  store.AddTail(Seg(2, 0, 2, 1), 0);
  store.CountOneUp();
  store.GetStrokeList()->GetAt(0)->SetSnap(1);
  store.SetSnapLev(1);
  std::unique_ptr<CMyObList> copies(store.MakeGroupFromSnap(CDPoint(), 1));
  ASSERT_EQ(copies->GetCount(), 1);
  copies->ChangeProperty(PROP_LAYER, 7);
  store.DelUpperCount();
  store.EraseSnapedStroke(1, 0, 0);
  store.AddTailList(copies.get(), 0);
  store.CountOneUp();
  EXPECT_EQ(Xs(store), (std::vector<double>{2, 1}));
  EXPECT_EQ(store.GetStrokeList()->GetAt(1)->GetProperty(PROP_LAYER), 7);
  store.OnUndo();
  EXPECT_EQ(Xs(store), (std::vector<double>{1, 2}));
  EXPECT_EQ(store.GetStrokeList()->GetAt(0)->GetProperty(PROP_LAYER), 0);
  EXPECT_EQ(store.GetSubOpCount(), 1);
}

TEST_F(Undo, InPlaceChangeIsRecordedOnce) {
  store.AddTail(Seg(0, 0, 10, 0), 0);
  store.CountOneUp();
  auto* l = static_cast<CLine*>(store.GetStrokeList()->GetAt(0));
  store.BeginChange(l);
  l->GetPt(1)->x = 20;
  store.BeginChange(l);  // a second call in the same step records nothing
  l->GetPt(1)->x = 30;
  store.EndChange(l);
  store.CountOneUp();
  CDPoint near;
  double d = 0;
  EXPECT_NE(store.GetSnapedStroke(CDPoint(29, 0), near, d), nullptr);
  EXPECT_NEAR(d, 0.0, 1e-9);
  store.OnUndo();
  auto* back = static_cast<CLine*>(store.GetStrokeList()->GetAt(0));
  EXPECT_EQ(back->GetPt(1)->x, 10);
  // The index follows: nothing lies at x = 29 any more.
  CStroke* s = store.GetSnapedStroke(CDPoint(29, 0), near, d);
  ASSERT_NE(s, nullptr);
  EXPECT_NEAR(d, 19.0, 1e-9);
  store.OnRedo();
  EXPECT_EQ(static_cast<CLine*>(store.GetStrokeList()->GetAt(0))->GetPt(1)->x, 30);
}

TEST_F(Undo, DepthLimitKeepsTheNewestSteps) {
  store.SetMaxUndoTimes(3);
  for (int i = 1; i <= 5; ++i) {
    store.AddTail(Seg(i, 0, i, 1), 0);
    store.CountOneUp();
  }
  // An erase in a step that falls off the record: its stroke is freed then.
  store.GetStrokeList()->GetAt(0)->SetSnap(1);
  store.SetSnapLev(1);
  store.EraseSnapedStroke(0, 0, 0);
  store.CountOneUp();
  EXPECT_EQ(store.GetSubOpCount(), 3);
  int undone = 0;
  while (store.OnUndo()) ++undone;
  EXPECT_EQ(undone, 3);
  EXPECT_EQ(Xs(store), (std::vector<double>{1, 2, 3}));
  store.SetMaxUndoTimes(0);
  store.AddTail(Seg(9, 0, 9, 1), 0);
  store.CountOneUp();
  EXPECT_FALSE(store.CanUndo());
  EXPECT_FALSE(store.CanRedo());
}

TEST_F(Undo, ClearUndoListKeepsTheDrawing) {
  store.AddTail(Seg(1, 0, 1, 1), 0);
  store.CountOneUp();
  store.GetStrokeList()->GetAt(0)->SetSnap(1);
  store.SetSnapLev(1);
  store.EraseSnapedStroke(1, 0, 0);
  store.AddTail(Seg(2, 0, 2, 1), 0);
  store.ClearUndoList();
  EXPECT_FALSE(store.CanUndo());
  EXPECT_EQ(Xs(store), (std::vector<double>{2}));
}

using Selection = StoreTest;

TEST_F(Selection, NearestStrokeWithLayersAndTypeFilter) {
  CLayerActivation layers;
  store.SetLayerActivation(&layers);
  store.AddTail(Seg(0, 0, 10, 0, 0), 0);
  store.AddTail(Seg(0, 5, 10, 5, 1), 0);
  store.AddTail(new CArc(CDPoint(5, 2), 1.0), 0);
  CDPoint near;
  double d = -1;
  EXPECT_EQ(store.GetSnapedStroke(CDPoint(5, 4.5), near, d, 1, 1), store.GetStrokeList()->GetAt(1));
  EXPECT_NEAR(d, 0.5, 1e-9);
  EXPECT_NEAR(near.y, 5.0, 1e-9);
  EXPECT_EQ(store.GetSnapedStroke(CDPoint(5, 3.2), near, d), store.GetStrokeList()->GetAt(2));
  const int linesOnly[9] = {1, 1, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(store.GetSnapedStroke(CDPoint(5, 3.2), near, d, 1, 1, linesOnly), store.GetStrokeList()->GetAt(1));
  // Layer 1 locked: mode 1 skips it, mode 0 (visible layers) does not.
  layers.GetLayer(1)->SetEditable(0);
  EXPECT_EQ(store.GetSnapedStroke(CDPoint(5, 4.9), near, d, 1, 1, linesOnly), store.GetStrokeList()->GetAt(0));
  EXPECT_EQ(store.GetSnapedStroke(CDPoint(5, 4.9), near, d, 0, 1, linesOnly), store.GetStrokeList()->GetAt(1));
  layers.GetLayer(1)->SetVisible(0);
  EXPECT_EQ(store.GetSnapedStroke(CDPoint(5, 4.9), near, d, 0, 1, linesOnly), store.GetStrokeList()->GetAt(0));
  CObjManage empty;
  EXPECT_EQ(empty.GetSnapedStroke(CDPoint(), near, d), nullptr);
}

TEST_F(Selection, WindowModesFenceAndPolygonWithLevels) {
  store.AddTail(Seg(1, 1, 2, 2), 0);      // inside the window
  store.AddTail(Seg(3, 3, 20, 3), 0);     // crosses its edge, one point inside
  store.AddTail(Seg(30, 30, 40, 40), 0);  // outside
  CMyObList* list = store.GetStrokeList();
  const CVect window(CDPoint(10, 10), CDPoint(0, 0));  // corners in any order

  EXPECT_EQ(store.SetSnapRect(nullptr, 1, window, 1, 0), 1);
  store.SetSnapLev(1);
  EXPECT_EQ(list->GetAt(0)->GetSnap(), 1);
  EXPECT_EQ(list->GetAt(1)->GetSnap(), 0);
  EXPECT_EQ(store.SetSnapRect(nullptr, 2, window, 2, 0), 1);
  store.SetSnapLev(2);
  EXPECT_EQ(list->GetAt(1)->GetSnap(), 2);
  EXPECT_EQ(list->GetAt(0)->GetSnap(), 1);  // keeps its first level
  store.ResetSnapOnece(1);
  EXPECT_EQ(store.GetSnapLev(), 1);
  EXPECT_EQ(list->GetAt(1)->GetSnap(), 0);
  EXPECT_EQ(list->GetAt(0)->GetSnap(), 1);
  store.ResetSnapAll(1);
  EXPECT_FALSE(store.IsSnaped());

  // Mode 0 captures the defining points inside.
  EXPECT_EQ(store.SetSnapRect(nullptr, 1, window, 0, 0), 2);
  auto* crossing = static_cast<CLine*>(list->GetAt(1));
  EXPECT_EQ(crossing->GetPt(0)->flag, 1);
  EXPECT_EQ(crossing->GetPt(1)->flag, 0);
  std::unique_ptr<CMyObList> moved(store.MakeGroupFromSnap(CDPoint(), 1));
  moved->Offset(CDPoint(-1, 0), 0);  // captured points only, by +1 in x
  EXPECT_EQ(static_cast<CLine*>(moved->GetAt(1))->GetPt(0)->x, 4);
  EXPECT_EQ(static_cast<CLine*>(moved->GetAt(1))->GetPt(1)->x, 20);
  moved->DeleteAll();
  store.ResetSnapAll(1);
  EXPECT_EQ(crossing->GetPt(0)->flag, 0);

  // Fence: strokes the segment crosses.
  EXPECT_EQ(store.SetSnapArrow(nullptr, 1, CVect(CDPoint(10, 0), CDPoint(10, 50)), 0), 1);
  EXPECT_EQ(list->GetAt(1)->GetSnap(), 1);
  store.ResetSnapAll(1);
  EXPECT_EQ(store.SetSnapArrow(nullptr, 1, CVect(CDPoint(0, 35), CDPoint(50, 35)), 0), 1);
  EXPECT_EQ(list->GetAt(2)->GetSnap(), 1);
  store.ResetSnapAll(1);

  // Polygon (as entered, not closed).
  CLine poly(std::vector<CDPoint>{{0, 0}, {25, 0}, {25, 25}, {0, 25}});
  EXPECT_EQ(store.SetSnapPolygon(nullptr, 1, &poly, 1, 0), 2);
  EXPECT_EQ(list->GetAt(2)->GetSnap(), 0);
  store.ResetSnapAll(1);
  CLine big(std::vector<CDPoint>{{0, 0}, {35, 0}, {35, 35}, {0, 35}});
  EXPECT_EQ(store.SetSnapPolygon(nullptr, 1, &big, 1, 0), 2);
  store.ResetSnapAll(1);
  EXPECT_EQ(store.SetSnapPolygon(nullptr, 1, &big, 2, 0), 3);  // the last one crosses an edge
  store.ResetSnapAll(1);
  CLine two(std::vector<CDPoint>{{0, 0}, {5, 5}});
  EXPECT_EQ(store.SetSnapPolygon(nullptr, 1, &two, 1, 0), 0);
}

TEST_F(Selection, ByTypeAndByName) {
  store.AddTail(Seg(0, 0, 1, 1), 0);
  store.AddTail(new CArc(CDPoint(5, 5), 1.0), 0);
  store.GetStrokeList()->GetAt(1)->SetEntName("A-1");
  store.GetStrokeList()->SetSnapAll(1);
  store.SetSnapLev(1);
  EXPECT_EQ(store.ResetSnapByType(STROKE_LINE, 1, 1), 1);
  EXPECT_EQ(store.GetSnapedList(), (std::vector<CStroke*>{store.GetStrokeList()->GetAt(0)}));
  store.ResetSnapAll(1);
  EXPECT_EQ(store.SetSnapFromName({CString("A-1"), CString("none")}), 1);
  EXPECT_EQ(store.GetSnapLev(), 1);
  EXPECT_EQ(store.GetSnapedList(), (std::vector<CStroke*>{store.GetStrokeList()->GetAt(1)}));
}

using Groups = StoreTest;

TEST_F(Groups, MaxIdAndTidyKeepGroupingAlsoForErasedStrokes) {
  const int ids[] = {5, 9, 5, 0, 100};
  for (int i = 0; i < 5; ++i) {
    CStroke* s = Seg(i, 0, i, 1);
    s->SetGroupID(ids[i]);
    store.AddTail(s, 0);
  }
  store.CountOneUp();
  EXPECT_EQ(store.GetMaxGroupID(), 100);
  // Erase the stroke of group 100: undo must bring it back in its own group.
  store.GetStrokeList()->GetAt(4)->SetSnap(1);
  store.SetSnapLev(1);
  store.EraseSnapedStroke(1, 0, 0);
  store.CountOneUp();
  EXPECT_EQ(store.GetMaxGroupID(), 100);
  EXPECT_EQ(store.TidyGroupID(), 3);
  std::vector<int> got;
  for (CStroke* s : store.GetStrokeList()->Items()) got.push_back(s->GetGroupID());
  EXPECT_EQ(got, (std::vector<int>{1, 2, 1, 0}));
  store.OnUndo();
  EXPECT_EQ(store.GetStrokeList()->GetAt(4)->GetGroupID(), 3);
  EXPECT_EQ(store.GetMaxGroupID(), 3);
  CMyObList list;
  list.AddTail(Seg(0, 0, 1, 1));
  list.AddTail(Seg(0, 0, 1, 1));
  list.AddTail(Seg(0, 0, 1, 1));
  list.GetAt(0)->SetGroupID(7);
  list.GetAt(1)->SetGroupID(8);
  list.GetAt(2)->SetGroupID(7);
  EXPECT_EQ(list.SetAnotherGroupID(store.GetMaxGroupID()), 5);
  EXPECT_EQ(list.GetAt(2)->GetGroupID(), 4);
  list.DeleteAll();
}

using Snapping = StoreTest;

TEST_F(Snapping, DefiningPointsAndPointsOnFigures) {
  CLayerActivation layers;
  store.SetLayerActivation(&layers);
  store.AddTail(Seg(0, 0, 10, 0), 0);
  CStroke* circle = new CArc(CDPoint(50, 50), 5.0);
  circle->SetProperty(PROP_LAYER, 1);
  store.AddTail(circle, 0);
  CDPoint q(9, 1);
  ASSERT_EQ(store.GetOldPoint(q), 1);
  EXPECT_EQ(q, CDPoint(10, 0));
  q = CDPoint(3, 2);
  ASSERT_EQ(store.GetOnlinePoint(q, 0), 1);
  EXPECT_NEAR(q.x, 3, 1e-9);
  EXPECT_NEAR(q.y, 0, 1e-9);
  q = CDPoint(3, 2);
  ASSERT_EQ(store.GetOnlinePoint(q, 1), 1);
  EXPECT_EQ(q, CDPoint(0, 0));
  q = CDPoint(3, 2);
  ASSERT_EQ(store.GetOnlinePoint(q, 2), 1);
  EXPECT_EQ(q, CDPoint(5, 0));
  q = CDPoint(50, 56);
  ASSERT_EQ(store.GetOnlinePoint(q, 3), 1);
  EXPECT_EQ(q, CDPoint(50, 50));
  q = CDPoint(3, 2);
  EXPECT_EQ(store.GetOnlinePoint(q, 3), 0);
  // Locked layers are not snapped to.
  layers.GetLayer(0)->SetEditable(0);
  q = CDPoint(9, 1);
  EXPECT_EQ(store.GetOldPoint(q), 1);
  EXPECT_NEAR(q.x, 50, 5.0 + 1e-9);  // a point of the circle now
  CObjManage empty;
  q = CDPoint(1, 1);
  EXPECT_EQ(empty.GetOldPoint(q), 0);
  EXPECT_EQ(q, CDPoint(1, 1));
}

TEST_F(Snapping, IndexFollowsMovesOfTheWholeList) {
  store.AddTail(Seg(0, 0, 1, 0), 0);
  store.GetStrokeList()->Offset(CDPoint(-100, -100), 1);  // moves by +100
  CDPoint q(101, 101);
  ASSERT_EQ(store.GetOldPoint(q), 1);
  EXPECT_EQ(q, CDPoint(101, 100));
}

using VisibleList = StoreTest;

TEST_F(VisibleList, RectLayersOrderAndErase) {
  CLayerActivation layers;
  for (int i = 0; i < 10; ++i) store.AddTail(Seg(i * 10, 0, i * 10 + 5, 5, i % 2), 0);
  store.CountOneUp();
  ASSERT_EQ(store.SetWndRgnList(CVect(CDPoint(12, -1), CDPoint(61, 1)), &layers, nullptr), 0);
  std::vector<double> xs;
  for (CStroke* s : store.GetRgnList()->Items()) xs.push_back(s->GetDefPoint(0)->x);
  EXPECT_EQ(xs, (std::vector<double>{10, 20, 30, 40, 50, 60}));
  layers.GetLayer(1)->SetVisible(0);
  store.SetWndRgnList(nullptr, &layers, nullptr);
  EXPECT_EQ(store.GetRgnList()->GetCount(), 5);
  // Erased strokes leave the visible list at once; new ones in the area join it.
  store.GetRgnList()->GetAt(0)->SetSnap(1);
  store.SetSnapLev(1);
  store.EraseSnapedStroke(1, 0, 0);
  EXPECT_EQ(store.GetRgnList()->GetCount(), 4);
  store.AddTail(Seg(1, 1, 2, 2, 0), 0);
  EXPECT_EQ(store.GetRgnList()->GetCount(), 5);
  store.OnUndo();
  EXPECT_EQ(store.GetRgnList()->GetCount(), 5);
  std::vector<CStroke*> box = store.QueryBox(CVect(CDPoint(-1, -1), CDPoint(1000, 1000)));
  EXPECT_EQ(box.size(), size_t(store.GetCount()));
}

TEST_F(VisibleList, ARectHoldingTheWholeDrawingListsEveryVisibleStrokeInStoreOrder) {
  // A view that shows the whole drawing lists the strokes without asking
  // the index; a stroke moved out of the rectangle since is left out again.
  CLayerActivation layers;
  for (int i = 9; i >= 0; --i) store.AddTail(Seg(i * 10, 0, i * 10 + 5, 5, i % 3 == 0 ? 1 : 0), 0);
  store.CountOneUp();
  layers.GetLayer(1)->SetVisible(0);
  const CVect all(CDPoint(-10, -10), CDPoint(200, 200));
  store.SetWndRgnList(&all, &layers, nullptr);
  std::vector<double> xs;
  for (CStroke* s : store.GetRgnList()->Items()) xs.push_back(s->GetDefPoint(0)->x);
  EXPECT_EQ(xs, (std::vector<double>{80, 70, 50, 40, 20, 10}));
  CStroke* moved = store.GetStrokeList()->GetAt(1);  // x = 80
  store.BeginChange(moved);
  moved->Move(CDPoint(500, 0));
  store.EndChange(moved);
  store.SetWndRgnList(&all, &layers, nullptr);
  EXPECT_EQ(store.GetRgnList()->GetCount(), 5);
  EXPECT_EQ(store.GetRgnList()->Find(moved), -1);
}

TEST_F(VisibleList, BrokenStrokesAreTakenOutAndTheIndexFollows) {
  store.AddTail(Seg(0, 0, 1, 1), 0);
  store.AddTail(Seg(0, 0, std::nan(""), 1), 0);
  store.AddTail(new CLine(), 0);
  store.CountOneUp();
  const CVect big(CDPoint(-1e6, -1e6), CDPoint(1e6, 1e6));
  EXPECT_EQ(store.GetStrokeList()->CorrectStroke(&big), 2);
  EXPECT_EQ(store.GetCount(), 1);
  EXPECT_FALSE(store.CanUndo());  // the record could name the freed strokes
  EXPECT_EQ(store.QueryBox(big).size(), 1u);
}

// A long list is looked at in parts on several threads: exactly the broken
// strokes go, wherever they are, and the rest keep their order.
TEST_F(VisibleList, BrokenStrokesOfALongListAreTakenOutWhereverTheyAre) {
  constexpr int kCount = 120000;
  const std::vector<int> broken = {0, 1, 31999, 32768, 65536, 90001, kCount - 1};
  CMyObList list;
  for (int i = 0; i < kCount; ++i) {
    const bool bad = std::find(broken.begin(), broken.end(), i) != broken.end();
    list.CStrokeList::AddTail(Seg(i, 0, bad ? (i % 2 ? std::nan("") : 1e300) : i + 0.5, 1));
  }
  store.AddTailList(&list, 0);
  store.CountOneUp();
  const CVect big(CDPoint(-1e6, -1e6), CDPoint(1e6, 1e6));
  EXPECT_EQ(store.GetStrokeList()->CorrectStroke(&big), int(broken.size()));
  ASSERT_EQ(store.GetCount(), kCount - int(broken.size()));
  int at = 0;
  bool ordered = true;
  for (int i = 0; i < kCount; ++i) {
    if (std::find(broken.begin(), broken.end(), i) != broken.end()) continue;
    ordered = ordered && store.GetStrokeList()->GetAt(at++)->GetDefPoint(0)->x == i;
  }
  EXPECT_TRUE(ordered);
  EXPECT_EQ(store.QueryBox(big).size(), size_t(kCount) - broken.size());
}

// A drawing of n short diagonal segments on a grid of 100 columns, 1 mm
// apart, in store order; every fifth on layer 1.
void FillGrid(CObjManage& store, int n) {
  for (int i = 0; i < n; ++i) {
    const double x = (i % 100) * 1.0, y = (i / 100) * 1.0;
    store.AddTail(Seg(x, y, x + 0.5, y + 0.5, i % 5 == 0 ? 1 : 0), 0);
  }
  store.CountOneUp();
}

// The strokes of FillGrid whose box meets the rectangle, in store order,
// worked out from the grid itself.
std::vector<std::pair<double, double>> GridIn(int n, double x0, double y0, double x1, double y1, bool layer1) {
  std::vector<std::pair<double, double>> out;
  for (int i = 0; i < n; ++i) {
    const double x = (i % 100) * 1.0, y = (i / 100) * 1.0;
    if (!layer1 && i % 5 == 0) continue;
    if (x <= x1 && x + 0.5 >= x0 && y <= y1 && y + 0.5 >= y0) out.emplace_back(x, y);
  }
  return out;
}

std::vector<std::pair<double, double>> Starts(const std::vector<CStroke*>& strokes) {
  std::vector<std::pair<double, double>> out;
  for (CStroke* s : strokes) out.emplace_back(s->GetDefPoint(0)->x, s->GetDefPoint(0)->y);
  return out;
}

// A long drawing (140 000 strokes) is walked in parts on several threads:
// the answer is the same, in store order.
TEST_F(VisibleList, ViewsShowingMuchOrLittleOfTheDrawingListTheStrokesTheyMeet) {
  struct Case { double x0, y0, x1, y1; bool layer1; };
  struct Drawing { int n; std::vector<Case> cases; };
  const Drawing drawings[] = {
      {6000,  // 100 x 60 mm
       {
           {0.25, 0.25, 99.2, 59.0, true},     // all but an edge: most strokes
           {-5.0, 3.5, 80.0, 70.0, false},     // a pan off the drawing, layer 1 hidden
           {10.0, 10.0, 90.5, 50.5, true},     // two thirds
           {20.2, 30.2, 24.6, 33.1, true},     // a few strokes
           {0.5, 0.5, 0.5, 0.5, true},         // a point on stroke ends
           {200.0, 200.0, 300.0, 300.0, true}, // nothing
       }},
      {140000,  // 100 x 1400 mm
       {
           {0.25, 0.25, 99.2, 1390.0, true},   // all but an edge
           {-5.0, 3.5, 80.0, 1450.0, false},   // a pan off the drawing, layer 1 hidden
           {10.0, 100.0, 90.5, 1100.5, true},  // about two thirds
       }},
  };
  for (const Drawing& d : drawings) {
    CObjManage drawing;
    CLayerActivation layers;
    FillGrid(drawing, d.n);
    for (const Case& c : d.cases) {
      layers.GetLayer(1)->SetVisible(c.layer1 ? 1 : 0);
      const CVect rect(CDPoint(c.x1, c.y1), CDPoint(c.x0, c.y0));  // corners in any order
      drawing.SetWndRgnList(&rect, &layers, nullptr);
      EXPECT_EQ(Starts(drawing.GetRgnList()->Items()), GridIn(d.n, c.x0, c.y0, c.x1, c.y1, c.layer1))
          << d.n << ": " << c.x0 << " " << c.y0 << " " << c.x1 << " " << c.y1;
    }
  }
}

TEST_F(VisibleList, ALongListIsListedWholeInStoreOrderWithItsHiddenLayersLeftOut) {
  // Long enough to be looked at in parts on several threads; hidden runs
  // lie across the parts' edges wherever the parts fall.
  constexpr int n = 150000;  // 100 x 1500 mm
  auto layerOf = [](int i) { return i % 5 == 0 ? 1 : (i / 37) % 3 == 2 ? 2 : 0; };
  CMyObList list;
  for (int i = 0; i < n; ++i) {
    const double x = (i % 100) * 1.0, y = (i / 100) * 1.0;
    list.CStrokeList::AddTail(Seg(x, y, x + 0.5, y + 0.5, layerOf(i)));
  }
  store.AddTailList(&list, 0);
  store.CountOneUp();
  CLayerActivation layers;
  const CVect whole(CDPoint(-1, -1), CDPoint(200, 2000));
  struct Case { bool rect, layer1, layer2; };
  const Case cases[] = {{false, true, true}, {false, false, true}, {true, true, false}, {true, false, false}};
  for (const Case& c : cases) {
    layers.GetLayer(1)->SetVisible(c.layer1 ? 1 : 0);
    layers.GetLayer(2)->SetVisible(c.layer2 ? 1 : 0);
    store.SetWndRgnList(c.rect ? &whole : nullptr, &layers, nullptr);
    std::vector<std::pair<double, double>> want;
    for (int i = 0; i < n; ++i)
      if ((layerOf(i) != 1 || c.layer1) && (layerOf(i) != 2 || c.layer2)) want.emplace_back((i % 100) * 1.0, (i / 100) * 1.0);
    EXPECT_EQ(Starts(store.GetRgnList()->Items()), want) << c.rect << c.layer1 << c.layer2;
  }
}

// The visible list of a view showing most of the drawing after every kind
// of change (the list taken twice each time: the second may come from what
// the first kept), against the strokes' own end points.
TEST_F(VisibleList, EveryKindOfChangeKeepsTheListOfAViewShowingMostOfTheDrawing) {
  CLayerActivation layers;
  auto seg = [](int i, double dx = 0, double dy = 0) {
    const double x = (i % 40) * 1.0 + dx, y = (i / 40) * 1.0 + dy;
    return Seg(x, y, x + 0.5 + (i % 3) * 0.25, y + 0.5, i % 7 == 0 ? 2 : 0);
  };
  auto addList = [&](int from, int count, double dx) {
    CMyObList list;
    for (int i = from; i < from + count; ++i) list.CStrokeList::AddTail(seg(i, dx, 0.25));
    store.AddTailList(&list, 0);
    list.RemoveAll();
    store.CountOneUp();
  };
  // Selects what meets the window and moves it by (dx, dy) as the move
  // command does: copies added, the originals erased, one step.
  auto move = [&](const CVect& window, double dx, double dy) {
    store.SetSnapRect(nullptr, 1, window, 2, 0);
    CMyObList* copies = store.MakeGroupFromSnap(CDPoint(-dx, -dy), 0);
    store.EraseSnapedStroke(1, 0, 0);
    store.AddTailList(copies, 0);
    copies->RemoveAll();
    delete copies;
    store.CountOneUp();
  };
  auto erase = [&](const CVect& window) {
    store.SetSnapRect(nullptr, 1, window, 1, 0);
    store.EraseSnapedStroke(1, 0, 0);
    store.CountOneUp();
  };
  auto change = [&](int every, bool geometry) {
    std::vector<CStroke*> some;
    const auto& v = store.GetStrokeList()->Items();
    for (size_t i = 0; i < v.size(); i += size_t(every)) some.push_back(v[i]);
    store.BeginChanges(some);
    for (CStroke* s : some) {
      if (geometry) s->Offset(CDPoint(-0.75, 0.5));
      else s->SetProperty(PROP_LAYER, s->GetProperty(PROP_LAYER) == 2 ? 0 : 2);
    }
    store.EndChanges(some);
    store.CountOneUp();
  };
  const CVect everything(CDPoint(-1000, -1000), CDPoint(1000, 1000));
  struct Edit {
    const char* name;
    std::function<void()> apply;
  };
  int next = 800;
  const Edit edits[] = {
      {"a drawing", [&] { addList(0, 800, 0); }},
      {"one stroke added", [&] { store.AddTail(seg(next++, 0.5), 0); store.CountOneUp(); }},
      {"a few added", [&] { addList(next, 12, 0.125); next += 12; }},
      {"a few erased", [&] { erase(CVect(CDPoint(3.9, 2.9), CDPoint(9.6, 6.6))); }},
      {"a few moved", [&] { move(CVect(CDPoint(10.2, 10.2), CDPoint(14.4, 12.3)), 30.0, 1.5); }},
      {"undo", [&] { store.OnUndo(); }},
      {"redo", [&] { store.OnRedo(); }},
      {"one changed in place", [&] { change(1000, true); }},
      {"some changed in place", [&] { change(9, true); }},
      {"layers changed", [&] { change(4, false); }},
      {"undo", [&] { store.OnUndo(); }},
      {"undo", [&] { store.OnUndo(); }},
      {"redo", [&] { store.OnRedo(); }},
      {"everything moved", [&] { move(everything, -2.5, 3.0); }},
      {"undo", [&] { store.OnUndo(); }},
      {"redo", [&] { store.OnRedo(); }},
      {"many added", [&] { addList(next, 6000, -1.0); next += 6000; }},
      {"many erased", [&] { erase(CVect(CDPoint(-10, 20), CDPoint(100, 130))); }},
      {"undo", [&] { store.OnUndo(); }},
      {"undo", [&] { store.OnUndo(); }},
      {"the added undone again after a stroke", [&] { store.AddTail(seg(next++), 0); store.OnUndo(); store.OnUndo(); }},
      {"redo", [&] { store.OnRedo(); }},
      {"the list moved", [&] { store.GetStrokeList()->Offset(CDPoint(0.5, -0.5), 1); }},
      {"one taken out by the list", [&] { delete store.GetStrokeList()->RemoveAt(5); }},
      {"everything erased", [&] { erase(everything); }},
      {"undo", [&] { store.OnUndo(); }},
  };
  const CVect views[] = {
      CVect(CDPoint(0.3, 0.3), CDPoint(38.7, 150.2)),   // all but an edge
      CVect(CDPoint(-2.0, -2.0), CDPoint(20.25, 200.0)),  // half, off the drawing
      CVect(CDPoint(41.0, 160.0), CDPoint(5.5, 1.0)),   // corners the other way
  };
  auto box = [](const CStroke* s) {
    const std::vector<CDPoint> p = static_cast<const CLine*>(s)->Points();
    return CVect(CDPoint(std::min(p[0].x, p[1].x), std::min(p[0].y, p[1].y)),
                 CDPoint(std::max(p[0].x, p[1].x), std::max(p[0].y, p[1].y)));
  };
  for (const Edit& e : edits) {
    e.apply();
    for (bool hidden : {false, true}) {
      layers.GetLayer(2)->SetVisible(hidden ? 0 : 1);
      for (const CVect& view : views) {
        const double x0 = std::min(view.start.x, view.end.x), x1 = std::max(view.start.x, view.end.x);
        const double y0 = std::min(view.start.y, view.end.y), y1 = std::max(view.start.y, view.end.y);
        std::vector<CStroke*> want;
        for (CStroke* s : store.GetStrokeList()->Items()) {
          const CVect b = box(s);
          if (hidden && s->GetProperty(PROP_LAYER) == 2) continue;
          if (b.start.x <= x1 && b.end.x >= x0 && b.start.y <= y1 && b.end.y >= y0) want.push_back(s);
        }
        for (int twice = 0; twice < 2; ++twice) {
          store.SetWndRgnList(&view, &layers, nullptr);
          EXPECT_EQ(store.GetRgnList()->Items(), want) << e.name << " " << hidden << " " << x0 << " " << y0;
        }
      }
    }
  }
  store.SetLayerActivation(nullptr);
}

TEST_F(Undo, MovingAndErasingThousandsUndoAndRedoWithTheIndex) {
  // Enough strokes for the index to be rebuilt once per change rather than
  // changed stroke by stroke.
  constexpr int n = 6000;
  FillGrid(store, n);
  const std::vector<CStroke*> originals = store.GetStrokeList()->Items();
  CDPoint near;
  double d = 0;
  auto at = [&](double x, double y) { return store.GetSnapedStroke(CDPoint(x, y), near, d, 0, 1); };
  auto inBox = [&](double x0, double y0, double x1, double y1) {
    return Starts(store.QueryBox(CVect(CDPoint(x0, y0), CDPoint(x1, y1))));
  };
  // Six strokes meet this box (x 20..22, y 30..31); moved ones 1000 mm right.
  const auto six = GridIn(n, 20.1, 30.1, 22.4, 31.4, true);
  ASSERT_EQ(six.size(), 6u);
  auto movedSix = six;
  for (auto& p : movedSix) p.first += 1000;
  // Everything selected and moved by (+1000, 0): erased, copies added, one step.
  EXPECT_EQ(store.SetSnapRect(nullptr, 1, CVect(CDPoint(-10, -10), CDPoint(200, 200)), 2, 0), n);
  store.SetSnapLev(1);
  std::unique_ptr<CMyObList> work(store.MakeGroupFromSnap(CDPoint(), 1));
  store.EraseSnapedStroke(1, 0, 1);
  std::unique_ptr<CMyObList> moved(work->Copy(CDPoint(-1000, 0)));  // a copy taken back by (-1000, 0)
  store.AddTailList(moved.get(), 0);
  moved->RemoveAll();
  store.CountOneUp();
  work->DeleteAll();
  ASSERT_EQ(store.GetCount(), n);
  EXPECT_EQ(inBox(-10, -10, 200, 200).size(), 0u);
  EXPECT_EQ(inBox(1020.1, 30.1, 1022.4, 31.4), movedSix);
  for (int round = 0; round < 2; ++round) {
    ASSERT_EQ(store.OnUndo(), 1);
    EXPECT_EQ(store.GetStrokeList()->Items(), originals);
    EXPECT_EQ(inBox(20.1, 30.1, 22.4, 31.4), six);
    EXPECT_EQ(inBox(990, -10, 1200, 200).size(), 0u);
    EXPECT_EQ(at(57.3, 12.2), originals[1257]);
    EXPECT_NEAR(d, std::hypot(0.3 - 0.25, 0.2 - 0.25), 1e-9);
    EXPECT_EQ(inBox(-10, -10, 200, 200), GridIn(n, -10, -10, 200, 200, true));
    ASSERT_EQ(store.OnRedo(), 1);
    EXPECT_EQ(inBox(1020.1, 30.1, 1022.4, 31.4), movedSix);
    EXPECT_EQ(inBox(-10, -10, 200, 200).size(), 0u);
    EXPECT_EQ(at(1057.3, 12.2)->GetDefPoint(0)->x, 1057.0);
  }
  // Everything erased, then back.
  store.SetSnapRect(nullptr, 1, CVect(CDPoint(900, -10), CDPoint(1200, 200)), 2, 0);
  store.SetSnapLev(1);
  EXPECT_EQ(store.EraseSnapedStroke(1, 0, 0), n);
  store.CountOneUp();
  EXPECT_EQ(store.GetCount(), 0);
  EXPECT_EQ(at(1057.3, 12.2), nullptr);
  ASSERT_EQ(store.OnUndo(), 1);
  EXPECT_EQ(store.GetCount(), n);
  EXPECT_EQ(at(1057.3, 12.2)->GetDefPoint(0)->x, 1057.0);
  EXPECT_EQ(inBox(1020.1, 30.1, 1022.4, 31.4), movedSix);
}

// The second half of a move as the move command does it: the copies taken
// from the selection (their originals erased) shifted, selected and added
// back as the step's strokes.
void AddMovedBack(CObjManage& store, CMyObList& work, double dx) {
  work.Offset(CDPoint(dx, 0));
  store.SetSnapLev(1);
  work.SetSnapAll(1);
  store.AddTailList(&work, 0);
  work.RemoveAll();
  store.CountOneUp();
}

// A move of tens of thousands of strokes, as the move command makes it
// (selected by a window, erased, the copies put back moved and selected),
// its undo and redo: the store works such batches in parts on several
// threads.  Order, keys, selection, visible list and the notices' areas
// are checked against the grid itself.
TEST_F(Undo, AMoveOfTensOfThousandsKeepsOrderSelectionVisibleListAndAreas) {
  constexpr int n = 150000;  // 100 x 1500 mm
  constexpr double cut = 1100;  // the strokes below are moved
  FillGrid(store, n);
  const std::vector<CStroke*> originals = store.GetStrokeList()->Items();
  CLayerActivation layers;
  layers.GetLayer(1)->SetVisible(0);
  const CVect shown(CDPoint(10, 700), CDPoint(90.5, 1300.5));
  store.SetWndRgnList(&shown, &layers, nullptr);
  const auto visible = GridIn(n, 10, 700, 90.5, 1300.5, false);
  ASSERT_EQ(Starts(store.GetRgnList()->Items()), visible);
  auto inBox = [&](double x0, double y0, double x1, double y1) {
    return Starts(store.QueryBox(CVect(CDPoint(x0, y0), CDPoint(x1, y1))));
  };
  // Everything below the cut selected by a window but on the hidden layer 1
  // (not to be picked).
  std::vector<std::pair<double, double>> taken, stayed;
  for (int i = 0; i < n; ++i) {
    const double x = (i % 100) * 1.0, y = (i / 100) * 1.0;
    (y < cut && i % 5 != 0 ? taken : stayed).emplace_back(x, y);
  }
  ASSERT_EQ(store.SetSnapRect(nullptr, 1, CVect(CDPoint(200, cut - 0.1), CDPoint(-10, -10)), 2, 0), int(taken.size()));
  store.SetSnapLev(1);
  EXPECT_EQ(Starts(store.GetSnapedList()), taken);
  // Moved by (+1000, 0).
  std::unique_ptr<CMyObList> work(store.MakeGroupFromSnap(CDPoint(), 1));
  EXPECT_EQ(store.EraseSnapedStroke(1, 0, 1), int(taken.size()));
  changes.clear();
  AddMovedBack(store, *work, -1000);
  // The strokes that stayed, then the moved ones, each in their order.
  auto moved = taken;
  for (auto& p : moved) p.first += 1000;
  auto after = stayed;
  after.insert(after.end(), moved.begin(), moved.end());
  // Whether a notice's area holds every segment of the points, shifted by dx.
  auto covers = [](const CVect& area, const std::vector<std::pair<double, double>>& at, double dx) {
    return std::all_of(at.begin(), at.end(), [&](const auto& p) {
      return area.start.x <= p.first + dx && area.start.y <= p.second && area.end.x >= p.first + dx + 0.5 &&
             area.end.y >= p.second + 0.5;
    });
  };
  // The notice of the addition covers the moved strokes.
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0].kind, CStoreChange::ADD);
  EXPECT_TRUE(covers(changes[0].area, taken, 1000));
  auto check = [&](const char* when, bool undone) {
    SCOPED_TRACE(when);
    EXPECT_EQ(Starts(store.GetStrokeList()->Items()), undone ? GridIn(n, -10, -10, 200, 2000, true) : after);
    // The index answers in store order, over most of the drawing (a walk
    // of the list) and over a few strokes (the tree).
    EXPECT_EQ(inBox(-10, -10, 1200, 2000), Starts(store.GetStrokeList()->Items()));
    // (x 20 … 22, y 30 … 31: six strokes, the two at x 20 on layer 1)
    EXPECT_EQ(inBox(1020.1, 30.1, 1022.4, 31.4).size(), undone ? 0u : 4u);
    EXPECT_EQ(inBox(20.1, 30.1, 22.4, 31.4).size(), undone ? 6u : 2u);
    EXPECT_EQ(inBox(20.1, 1130.1, 22.4, 1131.4).size(), 6u);
    EXPECT_EQ(Starts(store.GetSnapedList()), undone ? taken : moved);
    // What stayed in the shown rectangle is still listed; the moved strokes
    // left it, those coming back join it in store order.
    EXPECT_EQ(Starts(store.GetRgnList()->Items()), undone ? visible : GridIn(n, 10, cut - 0.1, 90.5, 1300.5, false));
  };
  check("moved", false);
  for (int round = 0; round < 2; ++round) {
    changes.clear();
    ASSERT_EQ(store.OnUndo(), 1);
    check("undone", true);
    EXPECT_EQ(store.GetStrokeList()->Items(), originals);
    ASSERT_FALSE(changes.empty());
    EXPECT_TRUE(covers(changes.back().area, taken, 0) && covers(changes.back().area, taken, 1000));
    ASSERT_EQ(store.OnRedo(), 1);
    check("redone", false);
  }
  // The selection cleared at once.
  store.ResetSnapAll(1);
  EXPECT_TRUE(store.GetSnapedList().empty());
  EXPECT_TRUE(std::none_of(store.GetStrokeList()->Items().begin(), store.GetStrokeList()->Items().end(),
                           [](const CStroke* st) { return st->GetSnap() != 0; }));
}

// A move of every stroke of a drawing read whole (one packed index), as the
// move command makes it: the erase of everything keeps the index for its
// undo, which puts it back as it was (also after a redo); when a stroke's
// slot changed meanwhile (an erased stroke handed to the store again) the
// undo builds it anew.  Order, selection, visible list, the index's answers
// and the notices' areas are checked against the grid itself.
TEST_F(Undo, AMoveOfEverythingKeepsOrderSelectionVisibleListAndAreas) {
  constexpr int n = 20000;  // 100 x 200 mm
  FillGrid(store, n);
  store.RebuildIndex();
  const std::vector<CStroke*> originals = store.GetStrokeList()->Items();
  const CVect shown(CDPoint(10, 50), CDPoint(90.5, 150.5));
  store.SetWndRgnList(&shown, nullptr, nullptr);
  const auto grid = GridIn(n, -10, -10, 200, 300, true);
  const auto visible = GridIn(n, 10, 50, 90.5, 150.5, true);
  ASSERT_EQ(Starts(store.GetRgnList()->Items()), visible);
  auto inBox = [&](double x0, double y0, double x1, double y1) {
    return Starts(store.QueryBox(CVect(CDPoint(x0, y0), CDPoint(x1, y1))));
  };
  auto covers = [](const CVect& area, const std::vector<std::pair<double, double>>& at, double dx) {
    return std::all_of(at.begin(), at.end(), [&](const auto& p) {
      return area.start.x <= p.first + dx && area.start.y <= p.second && area.end.x >= p.first + dx + 0.5 &&
             area.end.y >= p.second + 0.5;
    });
  };
  auto moved = grid;
  for (auto& p : moved) p.first += 1000;
  auto check = [&](const char* when, bool undone) {
    SCOPED_TRACE(when);
    const auto& at = undone ? grid : moved;
    EXPECT_EQ(Starts(store.GetStrokeList()->Items()), at);
    if (undone) EXPECT_EQ(store.GetStrokeList()->Items(), originals);
    EXPECT_EQ(inBox(-10, -10, 1200, 300), at);
    EXPECT_EQ(inBox(1020.1, 30.1, 1022.4, 31.4).size(), undone ? 0u : 6u);
    EXPECT_EQ(inBox(20.1, 30.1, 22.4, 31.4).size(), undone ? 6u : 0u);
    EXPECT_EQ(Starts(store.GetSnapedList()), at);
    EXPECT_EQ(Starts(store.GetRgnList()->Items()), undone ? visible : decltype(visible){});
  };
  ASSERT_EQ(store.SetSnapRect(nullptr, 1, CVect(CDPoint(-10, -10), CDPoint(200, 300)), 2, 0), n);
  store.SetSnapLev(1);
  std::unique_ptr<CMyObList> work(store.MakeGroupFromSnap(CDPoint(), 1));
  changes.clear();
  EXPECT_EQ(store.EraseSnapedStroke(1, 0, 1), n);
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_TRUE(covers(changes[0].area, grid, 0));
  EXPECT_EQ(store.GetCount(), 0);
  EXPECT_TRUE(store.QueryBox(CVect(CDPoint(-10, -10), CDPoint(1200, 300))).empty());
  changes.clear();
  AddMovedBack(store, *work, -1000);
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_TRUE(covers(changes[0].area, grid, 1000));
  check("moved", false);
  for (int round = 0; round < 2; ++round) {
    changes.clear();
    ASSERT_EQ(store.OnUndo(), 1);
    check("undone", true);
    ASSERT_FALSE(changes.empty());
    EXPECT_TRUE(covers(changes.back().area, grid, 0) && covers(changes.back().area, grid, 1000));
    ASSERT_EQ(store.OnRedo(), 1);
    check("redone", false);
  }
  ASSERT_EQ(store.OnUndo(), 1);
  check("undone once more", true);
  // Everything erased again, one of the erased strokes handed back in a
  // step of its own; both steps undone.
  EXPECT_EQ(store.EraseSnapedStroke(1, 0, 0), n);
  store.CountOneUp();
  ASSERT_EQ(store.AddTail(originals[7], 0), 0);
  store.CountOneUp();
  ASSERT_EQ(store.OnUndo(), 1);
  EXPECT_EQ(store.GetCount(), 0);
  ASSERT_EQ(store.OnUndo(), 1);
  check("undone after a stroke came and went", true);
}

TEST_F(Undo, ManyStrokesChangedInPlaceUndoAndRedoAsOneStepWithTheIndex) {
  // Every stroke (the index rebuilt once) or a few (stroke by stroke); one
  // of them added in a step of its own before, so that undoing that step
  // must find the version the change's undo put back.
  struct Case {
    const char* name;
    bool all;
  };
  for (const Case& c : {Case{"every stroke", true}, Case{"a few", false}}) {
    SCOPED_TRACE(c.name);
    store.RemoveAllStrokes();
    constexpr int n = 6000;
    FillGrid(store, n);
    CStroke* added = Seg(150, 5, 150.5, 5.5);
    store.AddTail(added, 0);
    store.CountOneUp();
    std::vector<CStroke*> changed;
    for (CStroke* s : store.GetStrokeList()->Items())
      if (c.all || s == added || s->GetDefPoint(0)->y == 30.0) changed.push_back(s);
    ASSERT_GT(changed.size(), c.all ? size_t(n) : 100u);
    int notices = 0;
    store.SetOnChange([&](const CStoreChange& ch) { notices += ch.kind == CStoreChange::MODIFY; });
    // Named twice and begun twice: recorded once, as it was before the first.
    std::vector<CStroke*> twice = changed;
    twice.push_back(changed.front());
    store.BeginChanges(twice);
    for (CStroke* s : changed) s->SetProperty(PROP_LAYER, 4);
    store.BeginChanges(changed);
    for (CStroke* s : changed) {
      s->Offset(CDPoint(-1000, 0));
      s->SetProperty(PROP_LAYER, 3);
    }
    store.EndChanges(twice);
    store.CountOneUp();
    store.SetOnChange(nullptr);
    EXPECT_EQ(notices, 1) << "one notice for the whole change";
    EXPECT_EQ(store.GetSubOpCount(), 3);
    auto inBox = [&](double x0, double y0, double x1, double y1) {
      return Starts(store.QueryBox(CVect(CDPoint(x0, y0), CDPoint(x1, y1))));
    };
    // Row 30 (and with it everything, or only it) lies 1000 mm right.
    const auto row = GridIn(n, 0.1, 30.1, 99.4, 30.2, true);
    auto movedRow = row;
    for (auto& p : movedRow) p.first += 1000;
    auto check = [&](bool done) {
      EXPECT_EQ(inBox(1000.1, 30.1, 1099.4, 30.2), done ? movedRow : decltype(row){});
      EXPECT_EQ(inBox(0.1, 30.1, 99.4, 30.2), done ? decltype(row){} : row);
      EXPECT_EQ(inBox(1149, 4, 1152, 7).size(), done ? 1u : 0u);
      EXPECT_EQ(inBox(149, 4, 152, 7).size(), done ? 0u : 1u);
      int layer3 = 0, layer4 = 0;
      for (CStroke* s : store.GetStrokeList()->Items()) {
        layer3 += s->GetProperty(PROP_LAYER) == 3;
        layer4 += s->GetProperty(PROP_LAYER) == 4;
      }
      EXPECT_EQ(layer3, done ? int(changed.size()) : 0);
      EXPECT_EQ(layer4, 0);
    };
    check(true);
    for (int round = 0; round < 2; ++round) {
      SCOPED_TRACE(round);
      ASSERT_EQ(store.OnUndo(), 1);
      EXPECT_EQ(store.GetCount(), n + 1);
      check(false);
      ASSERT_EQ(store.OnUndo(), 1);  // the added stroke's step: the version now in the list goes
      EXPECT_EQ(store.GetCount(), n);
      EXPECT_EQ(inBox(149, 4, 152, 7).size(), 0u);
      ASSERT_EQ(store.OnRedo(), 1);
      ASSERT_EQ(store.OnRedo(), 1);
      EXPECT_EQ(store.GetCount(), n + 1);
      check(true);
    }
  }
}

TEST_F(Undo, ListsNamingStrokesTwiceOrOutsideTheStoreTakeEachStrokeOnce) {
  // Large lists (the index rebuilt once) and small ones (stroke by stroke).
  constexpr int n = 6000;
  FillGrid(store, n);
  const std::vector<CStroke*> originals = store.GetStrokeList()->Items();
  std::unique_ptr<CLine> stray(Seg(0, 0, 1, 1));
  for (int round = 0; round < 3; ++round) {
    std::vector<CStroke*> twice = originals;
    twice.insert(twice.end(), originals.begin(), originals.end());
    twice.push_back(stray.get());
    EXPECT_EQ(store.EraseStrokes(twice), n) << round;
    store.CountOneUp();
    EXPECT_EQ(store.GetCount(), 0);
    ASSERT_EQ(store.OnUndo(), 1);
    EXPECT_EQ(store.GetStrokeList()->Items(), originals);
  }
  EXPECT_EQ(store.EraseStrokes({originals[3], originals[7], originals[3], stray.get()}), 2);
  store.CountOneUp();
  EXPECT_EQ(store.GetCount(), n - 2);
  // A batch naming one new stroke twice adds it once.
  CMyObList batch;
  for (int i = 0; i < 5000; ++i) batch.CStrokeList::AddTail(Seg(i, -5, i + 0.5, -5));
  batch.CStrokeList::AddTail(batch.Items()[10]);
  store.AddTailList(&batch, 0);
  batch.CStrokeList::RemoveAll();
  store.CountOneUp();
  EXPECT_EQ(store.GetCount(), n - 2 + 5000);
  // Everything is selected and erased once more: no stroke kept a mark.
  EXPECT_EQ(store.SetSnapRect(nullptr, 1, CVect(CDPoint(-10, -10), CDPoint(6000, 200)), 2, 0), n - 2 + 5000);
  store.SetSnapLev(1);
  EXPECT_EQ(store.EraseSnapedStroke(1, 0, 0), n - 2 + 5000);
  store.CountOneUp();
  ASSERT_EQ(store.OnUndo(), 1);
  ASSERT_EQ(store.OnUndo(), 1);
  EXPECT_EQ(store.GetCount(), n - 2);
  ASSERT_EQ(store.OnUndo(), 1);
  EXPECT_EQ(store.GetStrokeList()->Items(), originals);
}

using Loading = StoreTest;

TEST_F(Loading, StrokesReadFromAnotherFormatAreIndexedWithoutAnUndoStep) {
  // A new drawing takes them as a load: in order, once each, no step.
  std::vector<CStroke*> read;
  for (int i = 0; i < 3000; ++i) read.push_back(Seg(i % 60 * 10.0, i / 60 * 10.0, i % 60 * 10.0 + 7, i / 60 * 10.0 + 3));
  const std::vector<CStroke*> expected = read;
  read.insert(read.begin() + 5, nullptr);
  read.push_back(read[100]);
  store.TakeLoadedStrokes(read);
  ASSERT_EQ(store.GetCount(), 3000);
  EXPECT_EQ(store.GetStrokeList()->Items(), expected);
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0].kind, CStoreChange::LOAD);
  EXPECT_TRUE(changes[0].modified);
  store.CountOneUp();
  EXPECT_FALSE(store.CanUndo());
  // The index answers what the segments' own coordinates say.
  struct Case {
    double x0, y0, x1, y1;
  } cases[] = {{0, 0, 5, 5}, {95, 95, 123, 101}, {-50, -50, -1, -1}, {250, 0, 251, 500}, {-1, -1, 1e4, 1e4}};
  for (const Case& c : cases) {
    std::vector<CStroke*> want;
    for (int i = 0; i < 3000; ++i) {
      const double x = i % 60 * 10.0, y = i / 60 * 10.0;
      if (x <= c.x1 && x + 7 >= c.x0 && y <= c.y1 && y + 3 >= c.y0) want.push_back(expected[size_t(i)]);
    }
    EXPECT_EQ(store.QueryBox(CVect(CDPoint(c.x0, c.y0), CDPoint(c.x1, c.y1))), want) << c.x0 << " " << c.y0;
  }
  // A store that holds strokes takes more as an ordinary addition, undone as one step.
  store.TakeLoadedStrokes({Seg(-100, -100, -90, -90), nullptr, Seg(-80, -80, -70, -70)});
  EXPECT_EQ(store.GetCount(), 3002);
  store.CountOneUp();
  ASSERT_EQ(store.OnUndo(), 1);
  EXPECT_EQ(store.GetStrokeList()->Items(), expected);
  store.TakeLoadedStrokes({});
  EXPECT_EQ(store.GetCount(), 3000);
}

using Notices = StoreTest;

TEST_F(Notices, EveryChangeTellsTheOwner) {
  struct Step {
    const char* what;
    std::function<void()> run;
    CStoreChange::Kind kind;
    bool modified;
  };
  CLTypeArray table;
  table.SetBuiltIn();
  CStroke* kept = nullptr;
  const std::vector<Step> steps = {
      {"add", [&] { kept = Seg(0, 0, 1, 1); store.AddTail(kept, 0); }, CStoreChange::ADD, true},
      {"add list", [&] { CMyObList l; l.AddTail(Seg(2, 2, 3, 3)); store.AddTailList(&l, 0); }, CStoreChange::ADD, true},
      {"select", [&] { store.SetSnapRect(nullptr, 1, CVect(CDPoint(1.5, 1.5), CDPoint(4, 4)), 1, 0); },
       CStoreChange::SELECTION, false},
      {"erase", [&] { store.EraseSnapedStroke(1, 0, 0); }, CStoreChange::ERASE, true},
      {"undo", [&] { store.OnUndo(); }, CStoreChange::UNDO, true},
      {"redo", [&] { store.OnRedo(); }, CStoreChange::REDO, true},
      {"change", [&] { store.BeginChange(kept); store.EndChange(kept); }, CStoreChange::MODIFY, true},
      {"move all", [&] { store.GetStrokeList()->Offset(CDPoint(1, 1), 1); }, CStoreChange::MODIFY, true},
      {"property", [&] { store.GetStrokeList()->ChangeProperty(PROP_LTYPE, 3); }, CStoreChange::MODIFY, true},
      {"groups", [&] { store.GetStrokeList()->SetGroupID(4); }, CStoreChange::MODIFY, true},
      {"tidy", [&] { store.TidyGroupID(); }, CStoreChange::MODIFY, true},
      {"clear", [&] { store.RemoveAllStrokes(); }, CStoreChange::CLEAR, true},
  };
  for (const Step& s : steps) {
    changes.clear();
    s.run();
    ASSERT_FALSE(changes.empty()) << s.what;
    EXPECT_EQ(changes.back().kind, s.kind) << s.what;
    EXPECT_EQ(changes.back().modified, s.modified) << s.what;
  }
  (void)table;
}

using Archive = StoreTest;

TEST_F(Archive, RoundTripGoldenHeadAndDamagedInput) {
  store.AddTail(Seg(1, 2, 3, 4, 5), 0);
  store.AddTail(new CArc(CDPoint(5, 6), 7.0), 0);
  store.GetStrokeList()->GetAt(1)->SetGroupID(3);
  CArchive out;
  out.SetVersion(700);
  store.Serialize(out);
  const std::string bytes = out.GetBuffer();
  // layout version 1, framework count 2, then the first class tag.
  EXPECT_EQ(bytes.substr(0, 8), std::string("\x01\0\0\0\x02\0\xFF\xFF", 8));

  CObjManage back;
  std::vector<CStoreChange> seen;
  back.SetOnChange([&seen](const CStoreChange& c) { seen.push_back(c); });
  back.AddTail(Seg(9, 9, 9, 9), 0);
  seen.clear();
  {
    CArchive in(bytes);
    in.SetVersion(700);
    back.Serialize(in);
  }
  ASSERT_EQ(back.GetCount(), 2);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].kind, CStoreChange::LOAD);
  EXPECT_FALSE(seen[0].modified);
  EXPECT_EQ(back.GetStrokeList()->GetAt(0)->GetStrokeType(), STROKE_LINE);
  EXPECT_EQ(back.GetStrokeList()->GetAt(0)->GetProperty(PROP_LAYER), 5);
  EXPECT_EQ(back.GetStrokeList()->GetAt(1)->GetGroupID(), 3);
  EXPECT_FALSE(back.CanUndo());
  CDPoint q(5, 13.5);
  ASSERT_EQ(back.GetOnlinePoint(q, 3), 1);  // the index was built after loading
  EXPECT_EQ(q, CDPoint(5, 6));
  // Storing again gives the same bytes.
  CArchive again;
  again.SetVersion(700);
  back.Serialize(again);
  EXPECT_EQ(again.GetBuffer(), bytes);

  for (size_t cut = 0; cut < bytes.size(); cut += 3) {
    CArchive in(std::string_view(bytes).substr(0, cut));
    in.SetVersion(700);
    EXPECT_THROW(back.Serialize(in), CArchiveException) << cut;
    EXPECT_EQ(back.GetCount(), 2);
  }
  std::string bad = bytes;
  bad[0] = 2;
  CArchive in(bad);
  EXPECT_THROW(back.Serialize(in), CArchiveException);
}

// A large drawing read from its archive has its strokes from blocks: undo
// keeps working on them, copies of them outlive the store, and every block
// goes once the last of its strokes is deleted, whoever held it.
TEST_F(Archive, StrokesReadInBulkOutliveTheStoreThroughCopiesAndUndo) {
  const size_t blocks = CStrokeBulkAlloc::LiveBlocks();
  constexpr int n = 40000;
  FillGrid(store, n);
  CArchive out;
  out.SetVersion(700);
  store.Serialize(out);
  const std::string bytes = out.GetBuffer();
  ASSERT_GT(bytes.size(), size_t(1) << 20) << "large enough to be read in bulk";
  store.RemoveAllStrokes();
  std::unique_ptr<CMyObList> copies;
  std::vector<CStroke*> erased;
  {
    auto back = std::make_unique<CObjManage>();
    CArchive in(bytes);
    in.SetVersion(700);
    back->Serialize(in);
    ASSERT_EQ(back->GetCount(), n);
    EXPECT_TRUE(CStrokeBulkAlloc::InBlock(back->GetStrokeList()->GetAt(0)));
    EXPECT_GT(CStrokeBulkAlloc::LiveBlocks(), blocks);
    // Half erased and undone and redone; the rest selected and copied (a
    // selection this large is copied in bulk too).
    back->SetSnapRect(nullptr, 1, CVect(CDPoint(-1, -1), CDPoint(49.9, 400)), 1, 0);
    back->SetSnapLev(1);
    erased = back->GetSnapedList();
    ASSERT_EQ(erased.size(), size_t(n / 2));
    EXPECT_EQ(back->EraseSnapedStroke(1, 0, 0), n / 2);
    back->CountOneUp();
    ASSERT_EQ(back->OnUndo(), 1);
    EXPECT_EQ(back->GetCount(), n);
    ASSERT_EQ(back->OnRedo(), 1);
    EXPECT_EQ(back->GetCount(), n / 2);
    back->SetSnapRect(nullptr, 1, CVect(CDPoint(-1, -1), CDPoint(200, 400)), 1, 0);
    back->SetSnapLev(1);
    copies.reset(back->MakeGroupFromSnap(CDPoint(-1000, 0), 1));
    ASSERT_EQ(copies->GetCount(), n / 2);
    EXPECT_TRUE(CStrokeBulkAlloc::InBlock(copies->GetAt(0)));
  }  // the store goes with its strokes and its record (the erased half)
  // The copies: each stroke of the grid's right half, 1000 mm further right.
  std::vector<std::pair<double, double>> want;
  for (auto p : GridIn(n, 50, -1, 200, 400, true)) want.emplace_back(p.first + 1000, p.second);
  EXPECT_EQ(Starts(copies->Items()), want);
  copies->DeleteAll();
  EXPECT_EQ(CStrokeBulkAlloc::LiveBlocks(), blocks);
}

TEST(StoreTables, UsedLineTypesAreMarked) {
  CObjManage store;
  CLTypeArray table;
  table.SetBuiltIn();
  table.GetLtype(8)->SetUsed(1);
  CStroke* s = Seg(0, 0, 1, 1);
  s->SetProperty(PROP_LTYPE, 4);
  store.AddTail(s, 0);
  CStroke* t = Seg(0, 0, 1, 1);
  t->SetProperty(PROP_LTYPE, 42);  // outside the table: ignored
  store.AddTail(t, 0);
  store.UsedLineType(&table);
  for (int i = 0; i < table.GetSize(); ++i) EXPECT_EQ(table.GetLtype(i)->IsUsed(), i == 4 ? 1 : 0) << i;
}

}  // namespace

namespace {

TEST(StoreDrawing, StopRequestsInterruptOnlyWhenAllowed) {
  CLTypeArray table;
  table.SetBuiltIn();
  CObjManage store;
  for (int i = 0; i < 10; ++i) store.AddTail(Seg(-20 + 4 * i, -10, -20 + 4 * i, 10), 0);
  CViewInfo view;
  view.SetLTypeArrays(&table);
  view.SetClientSize(100, 100);
  view.SetZoomFactor(2.0);
  CDC dc;
  dc.CreateImage(100, 100, RGB(255, 255, 255));
  store.SetWndRgnList(nullptr, nullptr, &view);
  const int savedCount = CMyObList::ViewRectCount;
  CMyObList::ViewRectCount = 1;
  CMyObList::StopRequested = [] { return true; };
  store.SetStop(1);
  EXPECT_EQ(store.Draw(&dc, &view), 1);
  store.SetStop(0);
  EXPECT_EQ(store.Draw(&dc, &view), 0);
  EXPECT_NE(dc.GetPixel(50 + 2 * 16, 50), RGB(255, 255, 255));  // the line at x = 16 mm
  CMyObList::StopRequested = nullptr;
  CMyObList::ViewRectCount = savedCount;
}

}  // namespace

namespace {

TEST(StoreUndoMix, ChangesOfNewStrokesUndoWithTheirAddition) {
  for (bool sameStep : {true, false}) {
    CObjManage store;
    store.AddTail(Seg(0, 0, 1, 0), 0);
    store.CountOneUp();
    auto* added = Seg(5, 0, 6, 0);
    store.AddTail(added, 0);
    if (!sameStep) store.CountOneUp();
    store.BeginChange(added);
    added->GetPt(1)->x = 9;
    store.EndChange(added);
    store.CountOneUp();
    while (store.GetCount() > 1 && store.OnUndo()) {
    }
    EXPECT_EQ(Xs(store), (std::vector<double>{0})) << sameStep;
    while (store.OnRedo()) {
    }
    ASSERT_EQ(store.GetCount(), 2) << sameStep;
    EXPECT_EQ(static_cast<CLine*>(store.GetStrokeList()->GetAt(1))->GetPt(1)->x, 9) << sameStep;
    // Dropping everything frees every version exactly once (checked by the sanitizer build).
    store.OnUndo();
    store.AddTail(Seg(7, 0, 8, 0), 0);
    store.CountOneUp();
  }
}

}  // namespace

namespace {

TEST(StrokeList, CopiesExtentsLookupsAndCounts) {
  CMyObList list;
  list.AddTail(Seg(0, 0, 10, 0, 3));
  list.AddTail(Seg(5, -5, 5, 5, 3));
  list.AddTail(new CArc(CDPoint(20, 20), 2.0));
  list.GetAt(2)->SetEntName("balloon-1");
  list.GetAt(2)->SetProperty(PROP_LAYER, 255);

  ASSERT_TRUE(list.SetMinMax());
  EXPECT_EQ(list.GetMinMax().start, CDPoint(0, -5));
  EXPECT_NEAR(list.GetMinMax().end.x, 22.0, 1e-9);
  const CVect area = list.GetInvalidateArea(1, 0);
  EXPECT_EQ(area.start, CDPoint(-1, -6));

  // Copies land moved by minus the point; the original stays.
  std::unique_ptr<CMyObList> copy(list.Copy(CDPoint(-100, 0)));
  ASSERT_EQ(copy->GetCount(), 3);
  EXPECT_EQ(copy->GetAt(0)->GetDefPoint(0)->x, 100);
  EXPECT_EQ(list.GetAt(0)->GetDefPoint(0)->x, 0);
  std::unique_ptr<CMyObList> big(list.CopyMagnify(CDPoint(2, 2), CDPoint(0, 0), 1));
  EXPECT_EQ(big->GetAt(0)->GetDefPoint(1)->x, 20);
  copy->DeleteAll();
  big->DeleteAll();

  // Crossings of the list with a stroke: the two segments cross at (5, 0).
  std::unique_ptr<CDPArray> cross(list.MakeCrossPointArray(list.GetAt(1)));
  ASSERT_EQ(cross->GetSize(), 1);
  EXPECT_NEAR(cross->GetAt(0)->x, 5, 1e-9);

  CMyObList found;
  EXPECT_EQ(list.MakeListFromEntName("balloon-1", &found), 1);
  EXPECT_EQ(found.GetAt(0), list.GetAt(2));
  found.RemoveAll();
  EXPECT_EQ(list.MakeListFromEntName("none", &found), 0);

  const std::vector<int> perLayer = list.CountStrokeEachLayer();
  EXPECT_EQ(perLayer[3], 2);
  EXPECT_EQ(perLayer[255], 1);
  const auto perType = list.CountStrokeEachLayerType();
  EXPECT_EQ(perType[3][STROKE_LINE], 2);
  EXPECT_EQ(perType[255][STROKE_ARC], 1);

  auto* t1 = new CText("a", CDPoint(), 3, 3, 0, 0);
  t1->SetFontName("ＭＳ 明朝");
  auto* t2 = new CText("b", CDPoint(), 3, 3, 0, 0);
  t2->SetFontName("ＭＳ 明朝");
  list.AddTail(t1);
  list.AddTail(t2);
  std::vector<CString> fonts{CString("ＭＳ ゴシック")};
  list.ListupUsedFontName(fonts);
  EXPECT_EQ(fonts, (std::vector<CString>{CString("ＭＳ ゴシック"), CString("ＭＳ 明朝")}));

  list.ChangeProperty(PROP_SCALE, 0);  // below 1 is kept as 1
  EXPECT_EQ(list.GetAt(1)->GetScale(), 1);
  list.DeleteAll();
  EXPECT_FALSE(list.SetMinMax());
}

}  // namespace

namespace {

std::vector<CDPoint> Pts(const CStroke* s) { return static_cast<const CLine*>(s)->Points(); }

TEST(StrokeListConversions, SeparateConnectAndClip) {
  CMyObList list;
  list.AddTail(new CLine(std::vector<CDPoint>{{0, 0}, {1, 0}, {1, 1}, {0, 1}}));
  std::unique_ptr<CMyObList> parts(list.MakeSeparateLines());
  ASSERT_EQ(parts->GetCount(), 3);
  EXPECT_EQ(Pts(parts->GetAt(2)), (std::vector<CDPoint>{{1, 1}, {0, 1}}));

  // The three parts plus the closing side and a reversed piece join into one
  // closed polyline; a loose segment stays alone; a text is copied.
  parts->AddTail(Seg(0, 0, 0, 1));
  parts->AddTail(Seg(5, 5, 6, 6, 2));
  parts->AddTail(new CText("x", CDPoint(9, 9), 3, 3, 0, 0));
  std::unique_ptr<CMyObList> joined(parts->MakeConnectList(nullptr, 0, 100, 0.0));
  ASSERT_EQ(joined->GetCount(), 3);
  EXPECT_EQ(joined->GetAt(0)->GetStrokeType(), STROKE_TEXT);
  const std::vector<CDPoint> ring = Pts(joined->GetAt(1));
  ASSERT_EQ(ring.size(), 5u);
  EXPECT_EQ(ring.front(), ring.back());
  EXPECT_TRUE(static_cast<CLine*>(joined->GetAt(1))->IsClosed());
  EXPECT_EQ(joined->GetAt(2)->GetProperty(PROP_LAYER), 2);
  joined->DeleteAll();

  // Ends a little apart meet only within the tolerance.
  CMyObList gap;
  gap.AddTail(Seg(0, 0, 1, 0));
  gap.AddTail(Seg(1.001, 0, 2, 0));
  std::unique_ptr<CMyObList> exact(gap.MakeConnectList(nullptr, 0, 100, 0.0));
  EXPECT_EQ(exact->GetCount(), 2);
  std::unique_ptr<CMyObList> loose(gap.MakeConnectList(nullptr, 0, 100, 0.01));
  ASSERT_EQ(loose->GetCount(), 1);
  EXPECT_EQ(Pts(loose->GetAt(0)).size(), 3u);
  exact->DeleteAll();
  loose->DeleteAll();
  gap.DeleteAll();
  CMyObList none;
  EXPECT_EQ(none.MakeConnectList(), nullptr);

  // Clipping to a square: a crossing line is cut at both sides; a polyline
  // that leaves and comes back gives two pieces.
  CMyObList clip;
  clip.AddTail(Seg(-5, 5, 15, 5));
  clip.AddTail(new CLine(std::vector<CDPoint>{{2, 2}, {20, 2}, {20, 8}, {2, 8}}));
  clip.AddTail(Seg(30, 30, 40, 40));
  CLine square(std::vector<CDPoint>{{0, 0}, {10, 0}, {10, 10}, {0, 10}});
  std::unique_ptr<CMyObList> in(clip.MakeClipList(&square, nullptr, 0, 100));
  ASSERT_EQ(in->GetCount(), 3);
  EXPECT_EQ(Pts(in->GetAt(0)), (std::vector<CDPoint>{{0, 5}, {10, 5}}));
  EXPECT_EQ(Pts(in->GetAt(1)), (std::vector<CDPoint>{{2, 2}, {10, 2}}));
  EXPECT_EQ(Pts(in->GetAt(2)), (std::vector<CDPoint>{{10, 8}, {2, 8}}));
  in->DeleteAll();
  CLine two(std::vector<CDPoint>{{0, 0}, {1, 1}});
  EXPECT_EQ(clip.MakeClipList(&two), nullptr);
  clip.DeleteAll();
  // Repeated shapes, also reversed, go; the first of each stays.
  parts->AddTail(Seg(0, 1, 1, 1));
  parts->AddTail(Seg(1, 1, 0, 1));
  const int before = parts->GetCount();
  EXPECT_EQ(parts->RemoveSameShape(1), 2);
  EXPECT_EQ(parts->GetCount(), before - 2);
  parts->DeleteAll();
  list.DeleteAll();
}

}  // namespace

namespace {

TEST(StoreUndoMix, AStrokeErasedAddedAndErasedAgainIsFreedOnce) {
  const int saved = CObjManage::nMaxUndoTimes;
  CObjManage::nMaxUndoTimes = 2;
  {
    CObjManage store;
    CStroke* s = Seg(0, 0, 1, 1);
    store.AddTail(s, 0);
    store.CountOneUp();
    store.EraseStrokes({s});
    store.CountOneUp();
    store.AddTail(s, 0);  // the same object again
    store.CountOneUp();
    store.EraseStrokes({s});
    store.CountOneUp();
    // Trimming to two steps drops the first erase; the object lives on in the
    // last one (the sanitizer build checks the frees).
    EXPECT_EQ(store.OnUndo(), 1);
    EXPECT_EQ(store.GetCount(), 1);
    EXPECT_EQ(store.GetStrokeList()->GetAt(0), s);
  }
  CObjManage::nMaxUndoTimes = saved;
}

}  // namespace
