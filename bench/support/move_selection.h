#pragma once
// The move command's hand-over of the selected strokes, as the benchmarks
// time it: copies made (taken back by (10, 10)), the selection erased, the
// copies moved by (50, 60) in place and added selected, one undo step.
#include <memory>

#include "interfaces/vuxsub2/store/objmanage.h"

inline void MoveSelection(CObjManage& store) {
  std::unique_ptr<CMyObList> work(store.MakeGroupFromSnap(CDPoint(10, 10), 1));
  store.EraseSnapedStroke(1, 0, 1);
  work->Offset(CDPoint(-50, -60));
  store.SetSnapLev(1);
  work->SetSnapAll(1);
  store.AddTailList(work.get(), 0);
  store.CountOneUp();
  work->RemoveAll();  // the store's now
}
