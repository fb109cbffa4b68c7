// Stroke store with a million mixed strokes: building, saving and loading,
// picking, window selection, the visible list of a zoomed-in view and
// repainting at fit-to-sheet and at ten times that zoom.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <random>
#include <string>

#include "interfaces/vuxsub2/base/layer.h"
#include "interfaces/vuxsub2/base/linetype.h"
#include "interfaces/vuxsub2/base/paper.h"
#include "interfaces/vuxsub2/base/viewinfo.h"
#include "interfaces/vuxsub2/store/objmanage.h"
#include "interfaces/vuxsub2/strokes/arc.h"
#include "interfaces/vuxsub2/strokes/line.h"
#include "interfaces/win/archive.h"
#include "interfaces/win/dc.h"

namespace {

// Each benchmark here runs on this many strokes. Spread over kW x kH that is about two per square
// millimetre.
constexpr int kStrokes = 1000000;
constexpr double kW = 841.0, kH = 594.0;

// Short segments, three-point polylines, circles and arcs spread over an A1 sheet.
CMyObList* MakeStrokes(int n) {
  // A fixed seed repeats the same draws on each run, so timings of one build can be compared.
  std::mt19937 rng(12345);
  std::uniform_real_distribution<double> ux(0.0, kW), uy(0.0, kH), ud(-3.0, 3.0), ur(0.3, 3.0), ua(0.0, 6.28);
  auto* list = new CMyObList;
  for (int i = 0; i < n; ++i) {
    const double x = ux(rng), y = uy(rng);
    CStroke* s = nullptr;
    // The remainder deals the four kinds out evenly, 250 000 of each when n is a million.
    switch (i % 4) {
      case 0: s = new CLine(CDPoint(x, y), CDPoint(x + ud(rng), y + ud(rng))); break;
      case 1: s = new CLine(std::vector<CDPoint>{{x, y}, {x + ud(rng), y + ud(rng)}, {x + ud(rng), y + ud(rng)}}); break;
      case 2: s = new CArc(CDPoint(x, y), ur(rng)); break;
      default: {
        const double a = ua(rng);
        // The end angle is left unreduced: a start of 6.0 gives an end of 7.5, past a full turn.
        s = new CArc(CDPoint(x, y), ur(rng), CArc::ARC, a, a + 1.5);
        break;
      }
    }
    // Eight is a multiple of the four kinds, so a layer holds one kind only: layers 0 and 4 get
    // the two-point lines, 3 and 7 the arcs. Nine line types share no factor with four, so each
    // kind meets them all.
    s->SetProperty(PROP_LAYER, i % 8);
    s->SetProperty(PROP_LTYPE, i % 9);
    list->CStrokeList::AddTail(s);
  }
  return list;
}

CLTypeArray& Table() {
  static CLTypeArray t;
  // Filled once; later calls find it non-empty and return the same table, whose address the views
  // are given.
  if (t.GetSize() == 0) {
    t.SetBuiltIn();
  }
  return t;
}

// One shared store for the query benchmarks.
CObjManage& Shared() {
  // Built by whichever benchmark asks first. Callers fetch it ahead of their timed loop, so the
  // cost of building stays out of their figures. They all work on this one object, so a benchmark
  // that changes it must put it back.
  static std::unique_ptr<CObjManage> store;
  if (!store) {
    Table();
    store = std::make_unique<CObjManage>();
    std::unique_ptr<CMyObList> list(MakeStrokes(kStrokes));
    store->AddTailList(list.get(), 0);
    // Later benchmarks then start without undo steps left by the bulk add.
    store->ClearUndoList();
  }
  return *store;
}

void BM_BuildStore(benchmark::State& state) {
  for (auto _ : state) {
    // Making the strokes and the empty store is set-up; the clock covers the adding, CountOneUp
    // and one query.
    state.PauseTiming();
    std::unique_ptr<CMyObList> list(MakeStrokes(kStrokes));
    auto store = std::make_unique<CObjManage>();
    state.ResumeTiming();
    store->AddTailList(list.get(), 0);
    store->CountOneUp();
    // First query builds nothing more: the index is kept on every change.
    CDPoint near;
    double d = 0;
    benchmark::DoNotOptimize(store->GetSnapedStroke(CDPoint(400, 300), near, d));
    // Destroying the store is kept out of the time.
    state.PauseTiming();
    store.reset();
    state.ResumeTiming();
  }
  state.counters["strokes"] = kStrokes;
}
// Fixed at one round, since each needs a million new strokes.
BENCHMARK(BM_BuildStore)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_SaveStore(benchmark::State& state) {
  CObjManage& store = Shared();
  size_t bytes = 0;
  for (auto _ : state) {
    CArchive ar;
    // The version is set before Serialize, and BM_LoadStore sets the same number on both its
    // writing and its reading archive; change them together.
    ar.SetVersion(700);
    store.Serialize(ar);
    bytes = ar.GetBuffer().size();
  }
  state.counters["MB"] = double(bytes) / 1e6;
}
BENCHMARK(BM_SaveStore)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_LoadStore(benchmark::State& state) {
  CObjManage& store = Shared();
  CArchive out;
  out.SetVersion(700);
  store.Serialize(out);
  // Saving happens once before the loop, so the rounds time only the reading of these bytes.
  const std::string bytes = out.TakeBuffer();
  for (auto _ : state) {
    // A new store each round, so loading starts from an empty one.
    CObjManage back;
    CArchive in(bytes);
    in.SetVersion(700);
    back.Serialize(in);
    benchmark::DoNotOptimize(back.GetCount());
    state.PauseTiming();
    {
      CObjManage drop;  // freeing the loaded strokes is not timed
      (void)drop;
    }
    state.ResumeTiming();
  }
}
BENCHMARK(BM_LoadStore)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_PickNearest(benchmark::State& state) {
  CObjManage& store = Shared();
  // The seed fixes the sequence of query points; drawing them is timed too, but costs little
  // beside a query.
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> ux(0.0, kW), uy(0.0, kH);
  for (auto _ : state) {
    CDPoint near;
    double d = 0;
    benchmark::DoNotOptimize(store.GetSnapedStroke(CDPoint(ux(rng), uy(rng)), near, d, 1, 1));
  }
}
BENCHMARK(BM_PickNearest)->Unit(benchmark::kMicrosecond);

void BM_NearestDefiningPoint(benchmark::State& state) {
  CObjManage& store = Shared();
  std::mt19937 rng(8);
  std::uniform_real_distribution<double> ux(0.0, kW), uy(0.0, kH);
  for (auto _ : state) {
    CDPoint q(ux(rng), uy(rng));
    benchmark::DoNotOptimize(store.GetOldPoint(q));
  }
}
BENCHMARK(BM_NearestDefiningPoint)->Unit(benchmark::kMicrosecond);

void BM_SelectWindow(benchmark::State& state) {
  CObjManage& store = Shared();
  int taken = 0;
  for (auto _ : state) {
    // A 40 x 30 mm window: about 2 400 strokes inside or crossing.
    taken = store.SetSnapRect(nullptr, 1, CVect(CDPoint(400, 300), CDPoint(440, 330)), 2, 0);
    // Undoes the selection so that the next round, and later benchmarks on the shared store, start
    // alike. Its time is part of the figure.
    store.ResetSnapAll(0);
  }
  state.counters["selected"] = taken;
}
BENCHMARK(BM_SelectWindow)->Unit(benchmark::kMillisecond);

void BM_VisibleListZoomedIn(benchmark::State& state) {
  CObjManage& store = Shared();
  CLayerActivation layers;
  CPaperSpec sheet;
  CViewInfo view;
  view.SetLTypeArrays(&Table());
  view.SetPaper(&sheet);
  view.InitZoom(CSize(1600, 1200));
  view.Zoom(10.0);
  // The view does not change between rounds, so the area is worked out once, outside the timing.
  const CVect area = view.GetVisibleVect();
  for (auto _ : state) benchmark::DoNotOptimize(store.SetWndRgnList(&area, &layers, &view));
  // Reads the list that the last round left in the store.
  state.counters["visible"] = store.GetRgnList()->GetCount();
}
BENCHMARK(BM_VisibleListZoomedIn)->Unit(benchmark::kMillisecond);

void Repaint(benchmark::State& state, double zoom) {
  CObjManage& store = Shared();
  CLayerActivation layers;
  CPaperSpec sheet;
  CViewInfo view;
  view.SetLTypeArrays(&Table());
  view.SetPaper(&sheet);
  view.InitZoom(CSize(1600, 1200));
  view.Zoom(zoom);
  CDC dc;
  // The image, the InitZoom size and the white fill all use 1600 x 1200 and must change together.
  dc.CreateImage(1600, 1200);
  store.SetStop(0);
  for (auto _ : state) {
    dc.FillSolidRect(0, 0, 1600, 1200, RGB(255, 255, 255));
    const CVect area = view.GetVisibleVect();
    // The list is rebuilt each round before Draw, so a repaint's time includes finding the visible
    // strokes.
    store.SetWndRgnList(&area, &layers, &view);
    benchmark::DoNotOptimize(store.Draw(&dc, &view, CDPoint()));
  }
  state.counters["drawn"] = store.GetRgnList()->GetCount();
}

void BM_RepaintFitToSheet(benchmark::State& state) { Repaint(state, 1.0); }
BENCHMARK(BM_RepaintFitToSheet)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_RepaintZoom10(benchmark::State& state) { Repaint(state, 10.0); }
BENCHMARK(BM_RepaintZoom10)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
