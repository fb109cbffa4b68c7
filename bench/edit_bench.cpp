// Editing at scale.  Figures per iteration:
//   RubberBandFrame/50000   one frame of the move/copy band (erase the old
//                           figure, draw the new one; target: 20 per second)
//   MoveHandOver/50000      a confirmed move of 50 000 selected strokes:
//                           erase, copies at the target, into the store, one
//                           undo step (target: under 0.5 s)
//   JoinSegments/20000      20 000 segments joined into chains (the end
//                           points hashed; target: under 0.5 s)
//   ClipToOutline/100000    100 000 strokes clipped to a 1 000-vertex outline
//                           (target: under 2 s)
//   CutBySpline/2000        2 000 strokes cut at their crossings with one
//                           curve (target: under 0.5 s)
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "bench/support/move_selection.h"
#include "interfaces/vuxsub2/base/drawhelpers.h"
#include "interfaces/vuxsub2/base/viewinfo.h"
#include "interfaces/vuxsub2/store/objmanage.h"
#include "interfaces/vuxsub2/strokes/arc.h"
#include "interfaces/vuxsub2/strokes/line.h"
#include "interfaces/vuxsub2/strokes/spline.h"
#include "interfaces/win/dc.h"

namespace {

constexpr double kW = 841.0, kH = 594.0;

// Short lines and small circles spread over an A1 sheet.
CMyObList* Strokes(int n, unsigned seed = 99) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> ux(0.0, kW), uy(0.0, kH), ud(-5.0, 5.0), ur(0.5, 4.0);
  auto* list = new CMyObList;
  for (int i = 0; i < n; ++i) {
    const double x = ux(rng), y = uy(rng);
    if (i % 4 == 3) list->CStrokeList::AddTail(new CArc(CDPoint(x, y), ur(rng)));
    else list->CStrokeList::AddTail(new CLine(CDPoint(x, y), CDPoint(x + ud(rng), y + ud(rng))));
  }
  return list;
}

void Free(CMyObList* l) {
  l->DeleteAll();
  delete l;
}

void RubberBandFrame(benchmark::State& state) {
  CViewInfo info;
  info.SetClientSize(1200, 900);
  info.SetZoomFactor(1.0);
  info.SetCenter(CDPoint(kW / 2, kH / 2));
  CDC dc;
  dc.CreateImage(1200, 900, RGB(0, 0, 0));
  CPen pen(PS_SOLID, 1, RGB(255, 255, 255));
  dc.SelectObject(&pen);
  XORmode(&dc);
  std::unique_ptr<CMyObList, void (*)(CMyObList*)> list(Strokes(int(state.range(0))), Free);
  list->Offset(CDPoint(kW / 2, kH / 2), 1);  // relative to a base point in the middle
  double x = 0;
  CDPoint last(400, 300);
  list->Draw(&dc, &info, last, DRAW_TEMP, 0);
  for (auto _ : state) {
    list->Draw(&dc, &info, last, DRAW_TEMP, 0);  // erase
    last = CDPoint(400 + std::fmod(x += 3.0, 40.0), 300);
    list->Draw(&dc, &info, last, DRAW_TEMP, 0);  // draw
  }
  state.counters["frames_per_s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(RubberBandFrame)->Arg(50000)->Unit(benchmark::kMillisecond);

void MoveHandOver(benchmark::State& state) {
  const int n = int(state.range(0));
  std::unique_ptr<CObjManage> store;
  for (auto _ : state) {
    state.PauseTiming();
    store = std::make_unique<CObjManage>();
    CMyObList* list = Strokes(n);
    for (CStroke* s : list->Items()) s->SetSnap(1);
    store->AddTailList(list, 0);
    delete list;
    store->SetSnapLev(1);
    store->ClearUndoList();
    state.ResumeTiming();
    MoveSelection(*store);
    benchmark::DoNotOptimize(store->GetCount());
  }
}
BENCHMARK(MoveHandOver)->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(3);

void JoinSegments(benchmark::State& state) {
  const int n = int(state.range(0));
  // Chains of 20 segments in shuffled order and direction.
  std::mt19937 rng(7);
  std::vector<CStroke*> segs;
  for (int c = 0; c < n / 20; ++c) {
    const double y = c * 0.5;
    for (int k = 0; k < 20; ++k) {
      CDPoint a(k, y), b(k + 1, y + 0.1 * (k % 3));
      if (k > 0) a = CDPoint(k, y + 0.1 * ((k - 1) % 3));
      segs.push_back(rng() % 2 ? new CLine(a, b) : new CLine(b, a));
    }
  }
  std::shuffle(segs.begin(), segs.end(), rng);
  CMyObList list;
  for (CStroke* s : segs) list.CStrokeList::AddTail(s);
  for (auto _ : state) {
    CMyObList* joined = list.MakeConnectList(nullptr, 0, 100, 0.0);
    state.counters["chains"] = joined->GetCount();
    Free(joined);
  }
  list.DeleteAll();
}
BENCHMARK(JoinSegments)->Arg(20000)->Unit(benchmark::kMillisecond);

void ClipToOutline(benchmark::State& state) {
  std::unique_ptr<CMyObList, void (*)(CMyObList*)> list(Strokes(int(state.range(0))), Free);
  std::vector<CDPoint> ring;
  for (int i = 0; i < 1000; ++i) {
    const double a = i * 2 * 3.14159265358979 / 1000;
    const double r = 250 + 40 * std::sin(7 * a);
    ring.push_back(CDPoint(kW / 2 + r * std::cos(a), kH / 2 + r * std::sin(a)));
  }
  CLine outline(ring);
  for (auto _ : state) {
    CMyObList* inside = list->MakeClipList(&outline);
    state.counters["kept"] = inside->GetCount();
    Free(inside);
  }
}
BENCHMARK(ClipToOutline)->Arg(100000)->Unit(benchmark::kMillisecond);

void CutBySpline(benchmark::State& state) {
  std::unique_ptr<CMyObList, void (*)(CMyObList*)> list(Strokes(int(state.range(0))), Free);
  std::vector<CDPoint> pts;
  for (int i = 0; i <= 20; ++i) pts.push_back(CDPoint(i * kW / 20, kH / 2 + 200 * std::sin(i * 0.9)));
  CSpline cutter(pts);
  for (auto _ : state) {
    int pieces = 0;
    for (const CStroke* s : list->Items()) {
      std::unique_ptr<CDPArray> cross(s->MakeCrossPointArray(&cutter));
      if (!cross || cross->GetSize() == 0) continue;
      std::unique_ptr<CStrokeList> cut(s->Cut(*cross));
      if (cut) {
        pieces += cut->GetCount();
        cut->DeleteAll();
      }
    }
    state.counters["pieces"] = pieces;
  }
}
BENCHMARK(CutBySpline)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
