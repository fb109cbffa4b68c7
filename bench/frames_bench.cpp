// Slope frames from centre lines (command 101) on the centre lines of a
// 300 m x 80 m slope at 1:200 with 1.5 m pitches (255 lines, about 11 000
// crossings), every part of the frame on: the whole construction after the
// dialog, and the union of the beams alone.  Targets at full size: under
// 2 s and under 0.5 s.  Run at 10 %, 50 % and 100 % of the slope's length,
// so that growth faster than the size shows.  Frames in an outline
// (command 102) and independent plates (command 107) further down.
//
// Also frame-length balloons (command 103) and end points to one place (command
// 104), driven as a user drives them through the command holder of the
// fake view (800 x 600 pixels, 1:100):
//  - BM_BalloonsFollowTheMouse: 1 000 selected centre lines in the per-line
//    mode; one mouse move (the balloons erased, rebuilt, labelled in order
//    and drawn again in XOR).  Target: 20 moves a second or more (50 ms).
//  - BM_BalloonHandOver: the click that puts the 1 000 balloons into the
//    drawing.  Target: under 0.2 s.
//  - BM_EndPointsToOnePlace: Enter after a window round 10 000 end points:
//    the points moved, the strokes replaced, one undo step.  Target: under 0.2 s.
//
// Rockfall-net parts in a row (command 131) through the same fake view at
// 1:200: BM_NetPartRowFollowsTheMouse, the row of about 10 000 parts (its
// first point fixed) following the cursor, erased and drawn again in XOR at
// each move.  First argument: 0 the dialog's first rope, 1 its first
// accessory; second: 0 the row on the screen (0.01 m apart, 20 parts to a
// pixel), 1 a row of 10 km on paper running off the screen (0.2 m apart,
// 1 mm on paper).  Target: 20 moves a second or more (50 ms).
//
// The quantity table (command 106) in a drawing of 1 000 000 strokes: one
// frame of the table following the mouse (its old place erased, the new one
// drawn, in XOR; the drawing is never repainted; target: 30 per second or
// more), and the opening of its input dialog (target: under 0.2 s).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <random>

#include "framework/viewdefaults.h"
#include "interfaces/vuxsub2/base/drawhelpers.h"
#include "interfaces/vuxsub2/base/viewinfo.h"
#include "framework/viewlink.h"
#include "interfaces/vuxsub2/store/myoblist.h"
#include "interfaces/vuxsub2/store/objmanage.h"
#include "interfaces/vuxsub2/strokes/arc.h"
#include "interfaces/vuxsub2/strokes/line.h"
#include "interfaces/vuxsub2/widgets/progressdlg.h"
#include "interfaces/win/app_init.h"
#include "interfaces/win/dc.h"
#include "interfaces/win/post_queue.h"
#include "interfaces/win/prompter.h"
#include "slope/frames/com101.h"
#include "slope/frames/com102.h"
#include "slope/frames/com103.h"
#include "interfaces/vuxsub2/strokes/pullout.h"
#include "slope/frames/com105.h"
#include "slope/frames/com105collect.h"
#include "slope/frames/com105data.h"
#include "slope/frames/com105dlg.h"
#include "slope/frames/com106.h"
#include "slope/frames/com106dlg.h"
#include "slope/frames/com107.h"
#include "slope/area/com131.h"
#include "slope/area/com131dlg.h"
#include "slope/library/vuxsub5.h"
#include "slope/state/runstate.h"
#include "tests/support/fake_view.h"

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

// A view over a drawing of `n` short lines on an A1 sheet, its picture in
// memory; installed as the active view for the life of the object.
class BigDrawingView : public VuxViewDefaults {
 public:
  explicit BigDrawingView(int n) : m_pen(PS_SOLID, 1, RGB(255, 255, 255)) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> ux(0.0, 841.0), uy(0.0, 594.0), ud(-5.0, 5.0);
    for (int i = 0; i < n; ++i) {
      const double x = ux(rng), y = uy(rng);
      m_store.AddTail(new CLine(CDPoint(x, y), CDPoint(x + ud(rng), y + ud(rng))), 0);
    }
    m_info.SetClientSize(1200, 900);
    m_info.SetZoomFactor(1.0);
    m_info.SetCenter(CDPoint(420, 297));
    m_dc.CreateImage(1200, 900, RGB(0, 0, 0));
    ViewLinks links;
    links.activeView = [this]() -> IVuxView* { return this; };
    links.post = [](std::function<void()>) {};
    SetViewLinks(links);
  }
  ~BigDrawingView() override { SetViewLinks({}); }
  CViewInfo* GetViewInfo() override { return &m_info; }
  CObjManage* GetObjManage() override { return &m_store; }
  CPen* GetPenObject(PenKind, int) override { return &m_pen; }
  CDC* GetClientDC() override { return &m_dc; }
  CDC& Screen() { return m_dc; }

 private:
  CObjManage m_store;
  CViewInfo m_info;
  CDC m_dc;
  CPen m_pen;
};

// A complete input: every quantity group on, the table of fifteen items.
DialogScript FullInput() {
  using D = CCom106_Dlg3;
  DialogScript s("CCom106_Dlg3");
  s.SetText(D::IDC_LA, "60.5").SetText(D::IDC_LB, "40.25").SetText(D::IDC_N, "12").SetText(D::IDC_B, "300");
  s.SetText(D::IDC_H, "150").SetCheck(D::IDC_GROUP_MORTAR).Select(D::IDC_REBAR, 1).SetText(D::IDC_NM, "2");
  s.SetCheck(D::IDC_GROUP_ANCHOR).Select(D::IDC_MAIN_DIA, 3).SetText(D::IDC_MAIN_LEN, "800").SetText(D::IDC_NA, "40");
  s.Select(D::IDC_SUB_DIA, 1).SetText(D::IDC_SUB_LEN, "500").SetText(D::IDC_NB, "30");
  s.SetCheck(D::IDC_GROUP_AREA).SetText(D::IDC_AO, "250").SetCheck(D::IDC_GROUP_MIZUKIRI);
  s.SetText(D::IDC_SLOPE_N, "1.5").SetText(D::IDC_LF, "10").Press(IDOK);
  return s;
}

void BM_QuantityTableFollowsTheMouse(benchmark::State& state) {
  BigDrawingView view(int(state.range(0)));
  ScriptedPrompter prompts;
  ScopedPrompter scope(prompts);
  prompts.ExpectDialog(FullInput());
  CCom106 command;
  command.OnCommandChoice();
  CDC& dc = view.Screen();
  XORmode(&dc);
  double x = 0.0;
  for (auto _ : state) {
    x = std::fmod(x + 3.0, 300.0);
    command.OnMouseMove(&dc, CDPoint(200.0 + x, 400.0));
  }
  PSETmode(&dc);
  state.counters["strokes"] = double(view.GetObjManage()->GetCount());
  state.counters["frames/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_QuantityTableFollowsTheMouse)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_QuantityDialogOpens(benchmark::State& state) {
  BigDrawingView view(int(state.range(0)));
  WAKU_INPUTDATA input;
  CWakuSuuryouHyouData table;
  for (auto _ : state) {
    CCom106_Dlg3 dlg;
    dlg.SetSuuryouHyouData(&table);
    dlg.SetInputData(&input);
    dlg.Create();
    benchmark::DoNotOptimize(dlg.IsCreated());
  }
}
BENCHMARK(BM_QuantityDialogOpens)->Arg(1000000)->Unit(benchmark::kMillisecond);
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
  const ViewLinks before = GetViewLinks();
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
  SetViewLinks(before);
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

namespace {

using testsupport::CommandBench;

// A slope command run against the fake view with scripted prompts; the
// program-wide state is set up before any of the members is made.
struct SlopeBenchSetup {
  explicit SlopeBenchSetup(bool painted) {
    if (painted) EnsureGuiApplication();  // texts and previews are painted too
    InstallSlopeRunState();
    AttachVuxsub5();
  }
};
struct SlopeCommandBench : SlopeBenchSetup {
  explicit SlopeCommandBench(bool painted = true) : SlopeBenchSetup(painted) {}
  ScriptedPrompter prompts;
  ScopedPrompter scope{prompts};
  CommandBench bench;
};

// 1 000 centre lines of a frame, 40 by 25, their ends in a band near the top.
void FrameCentreLines(CommandBench& bench) {
  bench.view.SetScale(100);
  CObjManage& store = bench.view.Store();
  for (int i = 0; i < 1000; ++i) {
    const double x = 20.0 + (i % 40) * 9.0, y = 40.0 + (i / 40) * 12.0;
    auto* l = new CLine(CDPoint(x, y), CDPoint(x + 4.0, y + 8.0));
    l->SetProperties(0, 0, 100);
    store.AddTail(l, 0);
  }
  store.CountOneUp();
}

// Command 103 with its dialog answered OK, every line taken by a window.
void StartPlacing(CommandBench& bench, ScriptedPrompter& prompts) {
  prompts.AnswerDialog(IDOK);
  bench.Choose(103);
  bench.frame.selectMode = SELECT_RECT;
  bench.view.Click(5, 5);
  bench.view.Click(395, 395);
  bench.view.Enter();
}

void BM_BalloonsFollowTheMouse(benchmark::State& state) {
  SlopeCommandBench run;
  CommandBench& bench = run.bench;
  ScriptedPrompter& prompts = run.prompts;
  FrameCentreLines(bench);
  StartPlacing(bench, prompts);
  int k = 0;
  for (auto _ : state) {
    ++k;
    bench.view.Move(420.0 + (k % 7), 300.0 + (k % 5));
  }
  state.counters["balloons"] = double(CCom103::BalloonLabelCount());
  state.counters["moves/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  bench.view.Escape();
  bench.Pump();
}
BENCHMARK(BM_BalloonsFollowTheMouse)->Unit(benchmark::kMillisecond);

void BM_BalloonHandOver(benchmark::State& state) {
  SlopeCommandBench run;
  CommandBench& bench = run.bench;
  ScriptedPrompter& prompts = run.prompts;
  FrameCentreLines(bench);
  size_t added = 0;
  for (auto _ : state) {
    state.PauseTiming();
    StartPlacing(bench, prompts);
    bench.view.Move(420, 300);
    const int before = bench.view.StrokeCount();
    state.ResumeTiming();
    bench.view.Click(420, 300);
    state.PauseTiming();
    added = size_t(bench.view.StrokeCount() - before);
    bench.view.Escape();
    bench.Pump();
    bench.view.Store().OnUndo();
    state.ResumeTiming();
  }
  state.counters["balloons"] = double(added);
}
BENCHMARK(BM_BalloonHandOver)->Unit(benchmark::kMillisecond);

void BM_EndPointsToOnePlace(benchmark::State& state) {
  SlopeCommandBench run(false);
  CommandBench& bench = run.bench;
  CObjManage& store = bench.view.Store();
  // 10 000 lines from a ring to within 5 mm of (200, 200).
  for (int i = 0; i < 10000; ++i) {
    const double a = i * 2.0 * M_PI / 10000.0, r = 1.0 + (i % 4);
    store.AddTail(new CLine(CDPoint(200 + 150 * std::cos(a), 200 + 150 * std::sin(a)),
                            CDPoint(200 + r * std::cos(a), 200 + r * std::sin(a))),
                  0);
  }
  store.CountOneUp();
  bench.view.Paint();
  int steps = 0, moved = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (!bench.view.Holder().GetCurrent()) bench.Choose(104);
    bench.view.Click(194, 194);
    bench.view.Move(200, 200);
    bench.view.Click(206, 206);
    const int undo = store.GetSubOpCount();
    state.ResumeTiming();
    bench.view.Enter();
    state.PauseTiming();
    steps = store.GetSubOpCount() - undo;
    const CDPoint end = bench.view.LineAt(store.GetCount() - 1)->Points().back();
    moved = std::hypot(end.x - 200.0, end.y - 200.0) < 1e-6 ? 1 : 0;
    store.OnUndo();
    state.ResumeTiming();
  }
  state.counters["undo steps"] = double(steps);
  state.counters["at the mean"] = double(moved);
  bench.view.Escape();
  bench.Pump();
}
BENCHMARK(BM_EndPointsToOnePlace)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

// ---------------------------------------------------------------- command 105
//
// Frame quantities with 5 000 balloon leaders (labels 1 … 5 000 in a
// shuffled order):
//  - BM_FrameCollection: the collection from the picked copies and the label
//    order.  Target: under 0.5 s.
//  - BM_FrameQuantityDialogFills: the quantity dialog opening after the pick
//    (the set's 5 000 rows made and written to the grid).  Target: under 0.5 s.
//  - BM_FrameTablePlacing: in a drawing of 100 000 strokes, the click that
//    places the 5 000-row table (250 pages) and replaces the 5 000 leaders by
//    re-texted copies.  Target: under 1 s.
//  - BM_FrameTableFollowsTheMouse: one mouse move of that pending table.
//    Target: 20 moves a second or more.
namespace {

constexpr int kFrameLeaders = 5000;

CPulloutBalloon* FrameLeader(double x, double y, int label) {
  CLine leader;
  leader.AddPt(CDPoint(x, y));
  leader.AddPt(CDPoint(x + 6, y));
  auto* b = new CPulloutBalloon(&leader, 0, CString(), CString());
  b->SetPulloutStr(CString(std::to_string(1 + label % 9) + ".25"), CString(std::to_string(label)), 1);
  b->SetEntName(CString(std::to_string(label)));
  return b;
}

std::vector<int> ShuffledLabels() {
  std::vector<int> labels(kFrameLeaders);
  for (int i = 0; i < kFrameLeaders; ++i) labels[size_t(i)] = i + 1;
  std::shuffle(labels.begin(), labels.end(), std::mt19937(11));
  return labels;
}

void BM_FrameCollection(benchmark::State& state) {
  CMyObList list;
  const std::vector<int> labels = ShuffledLabels();
  for (int i = 0; i < kFrameLeaders; ++i) list.AddTail(FrameLeader(10 + i % 80 * 10, 10 + i / 80 * 8, labels[size_t(i)]));
  for (auto _ : state) {
    frameqty::CFrameCollection c = frameqty::CollectFrames(list, 100, 200.0);
    benchmark::DoNotOptimize(c.aLeader.data());
  }
  list.DeleteAll();
}
BENCHMARK(BM_FrameCollection)->Unit(benchmark::kMillisecond);

void BM_FrameQuantityDialogFills(benchmark::State& state) {
  InstallSlopeRunState();
  CMyObList list;
  const std::vector<int> labels = ShuffledLabels();
  for (int i = 0; i < kFrameLeaders; ++i) list.AddTail(FrameLeader(10 + i % 80 * 10, 10 + i / 80 * 8, labels[size_t(i)]));
  for (auto _ : state) {
    CCom105_Dlg2 dlg;
    Com105Mode() = COM105_PICK;
    dlg.TakeSelection(&list);
    dlg.Create();
    benchmark::DoNotOptimize(dlg.LengthGrid().GetMaxRows());
    dlg.ReleaseTake();
  }
  list.DeleteAll();
}
BENCHMARK(BM_FrameQuantityDialogFills)->Unit(benchmark::kMillisecond);

// A drawing of 95 000 lines and the 5 000 leaders, and a data set naming them.
void FrameQuantityDrawing(CommandBench& bench, CCom105table& table) {
  bench.view.SetScale(100);
  bench.view.quantityTable = &table;
  CObjManage& store = bench.view.Store();
  std::mt19937 rng(5);
  std::uniform_real_distribution<double> ux(0.0, 800.0), uy(0.0, 600.0);
  for (int i = 0; i < 100000 - kFrameLeaders; ++i) {
    const double x = ux(rng), y = uy(rng);
    store.AddTail(new CLine(CDPoint(x, y), CDPoint(x + 2, y + 1)), 0);
  }
  CCom105data* set = table.GetCurDataPtr();
  set->nKind = 0;
  for (int i = 0; i < kFrameLeaders; ++i) {
    store.AddTail(FrameLeader(10 + i % 80 * 10, 10 + i / 80 * 8, i + 1), 0);
    Com105length row;
    row.cLabel = CString(std::to_string(i + 1));
    row.cLength = "2.50";
    row.cEntName = row.cLabel;
    set->aLength.push_back(row);
  }
  store.CountOneUp();
}

void BM_FrameTablePlacing(benchmark::State& state) {
  SlopeCommandBench run;
  CommandBench& bench = run.bench;
  ScriptedPrompter& prompts = run.prompts;
  CCom105table table;
  FrameQuantityDrawing(bench, table);
  size_t added = 0;
  for (auto _ : state) {
    state.PauseTiming();
    prompts.AnswerDialog(IDOK);
    bench.Choose(105);
    bench.view.Move(400, 300);
    const int before = bench.view.StrokeCount();
    state.ResumeTiming();
    bench.view.Click(400, 300);
    state.PauseTiming();
    added = size_t(bench.view.StrokeCount() - before);
    bench.Pump();
    bench.view.Store().OnUndo();
    state.ResumeTiming();
  }
  state.counters["strokes added"] = double(added);
  bench.view.quantityTable = nullptr;
}
BENCHMARK(BM_FrameTablePlacing)->Unit(benchmark::kMillisecond);

void BM_FrameTableFollowsTheMouse(benchmark::State& state) {
  SlopeCommandBench run;
  CommandBench& bench = run.bench;
  ScriptedPrompter& prompts = run.prompts;
  CCom105table table;
  FrameQuantityDrawing(bench, table);
  prompts.AnswerDialog(IDOK);
  bench.Choose(105);
  int k = 0;
  for (auto _ : state) {
    ++k;
    bench.view.Move(300.0 + (k % 7), 300.0 + (k % 5));
  }
  state.counters["moves/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  bench.view.Escape();
  bench.Pump();
  bench.view.quantityTable = nullptr;
}
BENCHMARK(BM_FrameTableFollowsTheMouse)->Unit(benchmark::kMillisecond);

void BM_NetPartRowFollowsTheMouse(benchmark::State& state) {
  SlopeCommandBench run;
  CommandBench& bench = run.bench;
  bench.view.SetScale(200);
  bench.Choose(131);
  bench.Pump();
  auto* com = dynamic_cast<CCom131*>(bench.view.Holder().GetCurrent());
  CCom131Dlg1* dlg = com ? com->GetDialog() : nullptr;
  if (!dlg || (state.range(0) == 1 && !dlg->UserShowPage(1))) {
    state.SkipWithError("no part dialog");
    return;
  }
  // 0.01 m at 1:200 is 0.05 mm on paper: 9 981 parts over 499 mm; 0.2 m
  // is 1 mm: 9 991 parts over 9 990 mm.
  const bool onScreen = state.range(1) == 0;
  const double pitch = onScreen ? 0.05 : 1.0, length = onScreen ? 499.0 : 9990.0;
  dlg->UserPress(CCom131Dlg1::IDC_MULTI);
  dlg->UserSetText(CCom131Dlg1::IDC_INTERVAL, onScreen ? "0.01" : "0.2");
  if (!dlg->GetPart()) {
    state.SkipWithError("no part");
    return;
  }
  bench.view.Click(100, 300);
  int k = 0;
  for (auto _ : state) {
    ++k;
    bench.view.Move(100.0 + length - (k % 2), 300.0);
  }
  state.counters["parts"] = std::floor(length / pitch) + 1;
  state.counters["moves/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  bench.view.Escape();
  bench.Pump();
  PumpPosted();
}
BENCHMARK(BM_NetPartRowFollowsTheMouse)->Args({0, 0})->Args({1, 0})->Args({0, 1})->Args({1, 1})->Unit(benchmark::kMillisecond);

}  // namespace
