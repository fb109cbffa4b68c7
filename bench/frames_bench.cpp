// The slope frame commands.  Frames from centre lines (command 101) on the
// centre lines of a 300 m x 80 m slope at 1:200 with 1.5 m pitches (255
// lines, about 11 000 crossings), every part of the frame on: the whole
// construction after the dialog, and the union of the beams alone.  Targets
// at full size: under 2 s and under 0.5 s.  Run at 10 %, 50 % and 100 % of
// the slope's length, so that growth faster than the size shows.  Frames in
// an outline (command 102) and independent plates (command 107) below.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <random>

#include "interfaces/vuxsub2/store/myoblist.h"
#include "interfaces/vuxsub2/strokes/line.h"
#include "interfaces/vuxsub2/widgets/progressdlg.h"
#include "slope/frames/com101.h"
#include "slope/frames/com102.h"
#include "slope/frames/com107.h"
#include "framework/viewdefaults.h"
#include "framework/viewlink.h"
#include "interfaces/vuxsub2/store/objmanage.h"
#include "interfaces/vuxsub2/strokes/arc.h"

namespace {

constexpr double kScale = 200.0;
constexpr double kPitch = 1500.0 / kScale;  // paper mm
constexpr double kHeight = 80000.0 / kScale;

// The centre lines of a slope `percent` % of 300 m long, each half a metre
// past the outermost lines.
CMyObList* CentreLines(int percent) {
  const double length = 300000.0 / kScale * percent / 100.0;
  const double over = 500.0 / kScale;
  auto* list = new CMyObList;
  const int across = int(std::floor(kHeight / kPitch)) + 1;
  const int up = int(std::floor(length / kPitch)) + 1;
  const double right = (up - 1) * kPitch, top = (across - 1) * kPitch;
  for (int i = 0; i < across; ++i)
    list->AddTail(new CLine(CDPoint(-over, i * kPitch), CDPoint(right + over, i * kPitch)));
  for (int j = 0; j < up; ++j) list->AddTail(new CLine(CDPoint(j * kPitch, -over), CDPoint(j * kPitch, top + over)));
  return list;
}

class Builder : public CCom101 {
 public:
  CMyObList* Build(CMyObList* lines) {
    m_pCenterLines = lines;
    return BuildFrames(kScale, 0);
  }
};

void BM_Command101(benchmark::State& state) {
  CCom101Settings& s = CCom101::Settings();
  s.anchorOn = s.haunchOn = s.skelMarkOn = s.mizukiriOn = s.subAnchorOn = 1;
  size_t strokes = 0, lines = 0;
  for (auto _ : state) {
    state.PauseTiming();
    CMyObList* centre = CentreLines(int(state.range(0)));
    lines = size_t(centre->GetCount());
    Builder command;
    state.ResumeTiming();
    std::unique_ptr<CMyObList> frames(command.Build(centre));
    state.PauseTiming();
    strokes = frames ? size_t(frames->GetCount()) : 0;
    if (frames) frames->DeleteAll();
    state.ResumeTiming();
  }
  state.counters["lines"] = double(lines);
  state.counters["strokes"] = double(strokes);
}
BENCHMARK(BM_Command101)->Arg(10)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond);

void BM_BeamUnion(benchmark::State& state) {
  std::unique_ptr<CMyObList> centre(CentreLines(int(state.range(0))));
  Builder command;
  std::unique_ptr<CMyObList> beams(command.MakePolyList(centre.get(), 300.0 / kScale));
  size_t outlines = 0;
  for (auto _ : state) {
    std::unique_ptr<CMyObList> frame(beams->MakeBoolList(1));
    outlines = size_t(frame->GetCount());
    frame->DeleteAll();
  }
  state.counters["outlines"] = double(outlines);
  beams->DeleteAll();
  centre->DeleteAll();
}
BENCHMARK(BM_BeamUnion)->Arg(10)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond);

// ---------------------------------------------------------------- command 102

// Frames in an outline over the same slope (the outline 1 m outside the
// slope), every option on, anchors staggered with two auxiliary anchors
// per span: the build after Enter (target under 3 s at full size, the
// longest gap between two looks at the progress window under 0.1 s) and
// one preview of the drag (target under 50 ms: 20 frames a second).
class OutlineBuilder : public CCom102 {
 public:
  explicit OutlineBuilder(int percent) {
    const double length = 300000.0 / kScale * percent / 100.0;
    const double m = 1000.0 / kScale;
    m_pOutline = new CLine({CDPoint(-m, -m), CDPoint(length + m, -m), CDPoint(length + m, kHeight + m),
                            CDPoint(-m, kHeight + m), CDPoint(-m, -m)});
    m_pSelectList = new CMyObList;
    m_dWidth = 300.0 / kScale;
    m_dPitchV = m_dPitchH = kPitch;
    m_bAnchor = m_bHaunch = m_bMizukiri = m_bCenterLine = m_bSubAnc = 1;
    m_nAncPlace = m_bStagger = 1;
    m_nSubAncPerSpan = 2;
    m_dAncDiameter = 200.0 / kScale;
    m_dHaunch = 141.0 / kScale;
    m_dMizuHeight = 200.0 / kScale;
    m_nAncLType = 1;
    m_nCenterLType = 6;
    m_nCenterLayer = 15;
    m_Origin = CDPoint(-m, -m);
    m_pInner = SpecialParaLine(m_pOutline, 2, 0);
  }
};

void BM_Command102(benchmark::State& state) {
  size_t strokes = 0;
  double longestGap = 0.0;
  for (auto _ : state) {
    state.PauseTiming();
    OutlineBuilder command(int(state.range(0)));
    auto last = std::chrono::steady_clock::now();
    command.Progress()->pump = [&](CProgressDlg&) {
      const auto now = std::chrono::steady_clock::now();
      longestGap = std::max(longestGap, std::chrono::duration<double>(now - last).count());
      last = now;
    };
    state.ResumeTiming();
    last = std::chrono::steady_clock::now();
    std::unique_ptr<CMyObList> frames(command.BuildGridFrames(0));
    state.PauseTiming();
    strokes = frames ? size_t(frames->GetCount()) : 0;
    if (frames) frames->DeleteAll();
    if (command.Progress()->IsCreated()) command.Progress()->DestroyWindow();
    state.ResumeTiming();
  }
  state.counters["strokes"] = double(strokes);
  state.counters["longest_gap_ms"] = longestGap * 1000.0;
}
BENCHMARK(BM_Command102)->Arg(10)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond);

void BM_Command102Preview(benchmark::State& state) {
  OutlineBuilder command(int(state.range(0)));
  double a = 0.0;
  for (auto _ : state) {
    a += 0.001;
    command.SetTempData(a, CDPoint(1.0, 1.0));
  }
  state.counters["strokes"] = double(command.m_pTempList->GetCount());
}
BENCHMARK(BM_Command102Preview)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

// MakeSkelton over a drawing of 100 000 strokes, half of them grid-point
// marks where the new ones fall (the de-duplication goes through the
// store's index; target under 0.2 s at full size).
class StoreView : public VuxViewDefaults {
 public:
  explicit StoreView(int percent) {
    const double length = 300000.0 / kScale * percent / 100.0;
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> ux(0.0, length), uy(0.0, kHeight);
    CMyObList list;
    for (int i = 0; i < 100000; ++i) {
      const double x = ux(rng), y = uy(rng);
      if (i % 2 == 0) {
        auto* mark = new CArc(CDPoint(x, y), 2.0);
        mark->SetProperty(PROP_LTYPE, 6);
        list.CStrokeList::AddTail(mark);
      } else {
        list.CStrokeList::AddTail(new CLine(CDPoint(x, y), CDPoint(x + 1, y + 1)));
      }
    }
    store.AddTailList(&list, 0);
    store.ClearUndoList();
  }
  CObjManage* GetObjManage() override { return &store; }
  CObjManage store;
};

void BM_Command102Skelton(benchmark::State& state) {
  auto view = std::make_unique<StoreView>(int(state.range(0)));
  ViewLinks links;
  links.activeView = [&] { return static_cast<IVuxView*>(view.get()); };
  SetViewLinks(std::move(links));
  OutlineBuilder command(int(state.range(0)));
  size_t strokes = 0;
  for (auto _ : state) {
    std::unique_ptr<CMyObList> lines(command.MakeSkelton(0, 40));
    strokes = size_t(lines->GetCount());
    lines->DeleteAll();
  }
  state.counters["strokes"] = double(strokes);
  SetViewLinks({});
}
BENCHMARK(BM_Command102Skelton)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

// Independent plates: 2 700 plates (60 by 45) of 50 strokes each placed
// (target under 1 s).
void BM_Command107Plates(benchmark::State& state) {
  CCom107 command;
  command.m_pOutline = new CLine({CDPoint(0, 0), CDPoint(1500, 0), CDPoint(1500, 400), CDPoint(0, 400), CDPoint(0, 0)});
  command.m_pPartList = new CMyObList;
  for (int i = 0; i < 50; ++i) command.m_pPartList->AddTail(new CLine(CDPoint(-1, i * 0.1), CDPoint(1, i * 0.1)));
  command.m_pEdgeList = CCom107::CreatePartsEdge(command.m_pPartList);
  command.m_dPitchV = 1500.0 / 60.0;
  command.m_dPitchH = 400.0 / 45.0;
  command.m_Origin = CDPoint(1, 1);
  size_t strokes = 0;
  for (auto _ : state) {
    command.MakeBlock(0.1, CDPoint(), 0, 1);
    strokes = size_t(command.m_pTempList->GetCount());
  }
  state.counters["strokes"] = double(strokes);
}
BENCHMARK(BM_Command107Plates)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
