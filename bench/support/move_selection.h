#pragma once
// The move command's hand-over of the selected strokes, as the benchmarks
// time it: copies made (taken back by (10, 10)), the selection erased, the
// copies taken by (-50, -60) added selected, one undo step.
#include <memory>

#include "interfaces/vuxsub2/store/objmanage.h"

inline void MoveSelection(CObjManage& store) {
  std::unique_ptr<CMyObList> work(store.MakeGroupFromSnap(CDPoint(10, 10), 1));
  store.EraseSnapedStroke(1, 0, 1);
  std::unique_ptr<CMyObList> result(work->Copy(CDPoint(-50, -60)));
  store.SetSnapLev(1);
  result->SetSnapAll(1);
  store.AddTailList(result.get(), 0);
  store.CountOneUp();
  result->RemoveAll();  // the store's now
  work->DeleteAll();    // the group's own copies
}
