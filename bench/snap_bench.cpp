// Snapping and selecting at a million strokes: each snapping strategy that
// looks at the drawing and a single pick answer one mouse move or click;
// a window selection takes about 100 000 strokes.  Figures are per call.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "framework/pointsnap.h"
#include "framework/snapstroke.h"
#include "framework/viewdefaults.h"
#include "interfaces/vuxsub2/base/viewinfo.h"
#include "interfaces/vuxsub2/store/objmanage.h"
#include "interfaces/vuxsub2/strokes/arc.h"
#include "interfaces/vuxsub2/strokes/line.h"

namespace {

constexpr int kStrokes = 1000000;
constexpr double kW = 841.0, kH = 594.0;

// A view showing the whole A1 sheet at 1 pixel per mm (a fit-to-sheet view).
class BenchView : public VuxViewDefaults {
 public:
  BenchView() {
    info.SetClientSize(841, 594);
    info.SetZoomFactor(1.0);
    info.SetCenter(CDPoint(kW / 2, kH / 2));
    std::mt19937 rng(4321);
    std::uniform_real_distribution<double> ux(0.0, kW), uy(0.0, kH), ud(-3.0, 3.0), ur(0.3, 3.0);
    CMyObList list;
    for (int i = 0; i < kStrokes; ++i) {
      const double x = ux(rng), y = uy(rng);
      if (i % 3 == 2) list.CStrokeList::AddTail(new CArc(CDPoint(x, y), ur(rng)));
      else list.CStrokeList::AddTail(new CLine(CDPoint(x, y), CDPoint(x + ud(rng), y + ud(rng))));
    }
    store.AddTailList(&list, 0);
    store.ClearUndoList();
    store.SetWndRgnList(CVect(0, 0, kW, kH), nullptr, &info);
  }
  CObjManage* GetObjManage() override { return &store; }
  CViewInfo* GetViewInfo() override { return &info; }
  CObjManage store;
  CViewInfo info;
};

class BenchFrame : public MainFrameDefaults {
 public:
  int GetPointComboInfo() override { return kind; }
  int kind = 0;
};

BenchView& View() {
  static std::unique_ptr<BenchView> view;
  static BenchFrame frame;
  if (!view) {
    view = std::make_unique<BenchView>();
    ViewLinks links;
    links.activeView = [] { return static_cast<IVuxView*>(view.get()); };
    links.mainFrame = [] { return static_cast<IMainFrame*>(&frame); };
    SetViewLinks(std::move(links));
  }
  return *view;
}

BenchFrame& Frame() {
  View();
  return *static_cast<BenchFrame*>(FindMainFrame());
}

// Cursor positions of a mouse crossing the sheet.
std::vector<CDPoint> Cursor() {
  std::mt19937 rng(99);
  std::uniform_real_distribution<double> ux(0.0, kW), uy(0.0, kH);
  std::vector<CDPoint> pts(4096);
  for (CDPoint& p : pts) p = CDPoint(ux(rng), uy(rng));
  return pts;
}

template <class Strategy>
void RunStrategy(benchmark::State& state, Strategy& s, int click = 0) {
  View();
  const auto pts = Cursor();
  CDPoint last(400, 300);
  size_t i = 0;
  for (auto _ : state) {
    CDPoint p = pts[i++ % pts.size()];
    benchmark::DoNotOptimize(s.Snap(&p, click, &last));
  }
  state.counters["strokes"] = kStrokes;
}

void BM_SnapExistingPoint(benchmark::State& state) {
  CPointOffsetOldpoint s;
  RunStrategy(state, s);
}
BENCHMARK(BM_SnapExistingPoint)->Unit(benchmark::kMicrosecond);

void BM_SnapOnLine(benchmark::State& state) {
  Frame().kind = int(state.range(0));
  CPointOffsetOnline s;
  RunStrategy(state, s);
}
// 0 nearest point on a figure, 4 perpendicular foot, 5 nearest intersection,
// 6 existing point or intersection.
BENCHMARK(BM_SnapOnLine)->Arg(0)->Arg(4)->Arg(5)->Arg(6)->Unit(benchmark::kMicrosecond);

void BM_SnapNearestIntersection(benchmark::State& state) {
  CPointOffsetCross2 s;
  RunStrategy(state, s);
}
BENCHMARK(BM_SnapNearestIntersection)->Unit(benchmark::kMicrosecond);

void BM_SnapTwoClickIntersectionMove(benchmark::State& state) {
  View();
  CPointOffsetCross s;
  // Armed on a figure near the middle, then the moves.
  CDPoint first(420, 297);
  for (int k = 0; k < 100 && !s.m_bArmed; ++k) {
    CDPoint p(first.x + k * 0.5, first.y);
    s.Snap(&p, 1, &first);
  }
  RunStrategy(state, s);
}
BENCHMARK(BM_SnapTwoClickIntersectionMove)->Unit(benchmark::kMicrosecond);

void BM_SinglePick(benchmark::State& state) {
  BenchView& v = View();
  const auto pts = Cursor();
  CSnapStrokeOne picker;
  size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(picker.OnLButtonDown(nullptr, pts[i++ % pts.size()]));
  v.store.ResetSnapAll(0);
  state.counters["strokes"] = kStrokes;
}
BENCHMARK(BM_SinglePick)->Unit(benchmark::kMicrosecond);

// A window over a tenth of the sheet: about 100 000 strokes inside.
void BM_WindowSelection100k(benchmark::State& state) {
  BenchView& v = View();
  const double fx = 0.3162 * kW, fy = 0.3162 * kH;
  const CVect window(CDPoint(100, 100), CDPoint(100 + fx, 100 + fy));
  int taken = 0;
  for (auto _ : state) {
    taken = v.store.SetSnapRect(nullptr, 1, window, 1, 0);
    state.PauseTiming();
    v.store.ResetSnapAll(0);
    state.ResumeTiming();
  }
  state.counters["selected"] = taken;
  state.counters["strokes"] = kStrokes;
}
BENCHMARK(BM_WindowSelection100k)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
