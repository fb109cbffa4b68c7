// Slope-area output: a site of 200 blocks of 200 figures laid out, drawn and
// tabulated; the 200 blocks joined into one table of 40 000 rows (2 000
// pages); a preview of 200 figures painted.  Targets: under 1 s, under 1 s,
// under 20 ms.  Outline triangulation of 100 and 400 vertices (targets
// 50 ms and 1 s) and a point-cloud polyline file of 50 faces of 200 points
// imported (target 2 s).  Rockfall nets composed from the shipped parts:
// the default net (target 50 ms), 100 x 100 main ropes (1 s), 1000 x 1000
// (refused at once by the stroke budget; else within 10 s and 2 GB), and a
// net just under the budget (its time and peak memory set the budget).  The quantity
// table of the default net and of 100 x 100 ropes, composed and tallied as
// command 130 makes it (targets 50 ms and 1 s), and the tally alone.
// In the input grids of a 200-figure block: one cell
// edit with its store, layout, grid refresh and preview (target 30 ms), and
// 200 rows pasted (target 100 ms).  In the input dialog, switching between
// two blocks of 200 figures (grid filled, block laid out, preview painted;
// target 50 ms).  The contour map: a 200 x 200-node grid estimated
// from 5 000 points by the real tool, read, traced and cut into bands
// (target 3 s); tracing and bands alone for about 500 levels (target 1 s);
// an interval beyond the level cap refused (at once).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>

#include "interfaces/vuxsub2/store/myoblist.h"
#include "interfaces/vuxsub2/strokes/line.h"
#include "interfaces/win/app_init.h"
#include "interfaces/win/dc.h"
#include "interfaces/win/prompter.h"
#include "interfaces/win/textclipboard.h"
#include "slope/area/com100.h"
#include "slope/area/com130setting.h"
#include "slope/area/com132dlg.h"
#include "slope/area/netsuuryou.h"
#include "slope/area/com100dlg.h"
#include "slope/area/com100grids.h"
#include "slope/area/com121.h"
#include "slope/area/triblock.h"
#include "slope/state/runstate.h"

namespace {

constexpr int kBlocks = 200;
constexpr int kFigures = 200;

// A strip of equilateral triangles, each on the far side of the one before.
CTriangleBlock* MakeBlock(int i) {
  auto* b = new CTriangleBlock(CString::Formatted("B%d", i + 1));
  for (int k = 0; k < kFigures; ++k) {
    auto* t = new CTriangle(4.0, 4.0, 4.0);
    t->LR = k % 2;
    t->UDN = 2;
    t->KakkoA = t->KakkoB = t->KakkoC = k % 3 == 0 ? 4.5 : -1.0;
    b->AddTriangle(t);
  }
  return b;
}

std::unique_ptr<CBlockArray> MakeSite() {
  auto site = std::make_unique<CBlockArray>();
  site->ApplyDefaultSettings(CCom100::Settings());
  for (int i = 0; i < kBlocks; ++i) site->AddBlock(MakeBlock(i));
  site->RenumberBlocks();
  return site;
}

void Free(CMyObList* list) {
  if (!list) return;
  list->DeleteAll();
  delete list;
}

void BM_EveryBlockLaidOutDrawnAndTabulated(benchmark::State& state) {
  std::unique_ptr<CBlockArray> site = MakeSite();
  size_t strokes = 0;
  for (auto _ : state) {
    for (int i = 0; i < site->GetSize(); ++i) {
      site->m_CurBlock = i;
      if (site->GetBlock(i)->LayOutFromSides() != -1) state.SkipWithError("layout stopped");
      CMyObList* drawing = site->MakeDevelopmentDrawing();
      CMyObList* table = site->MakeAreaTables();
      strokes = size_t(drawing->GetCount() + table->GetCount());
      Free(drawing);
      Free(table);
    }
  }
  state.counters["strokes_per_block"] = double(strokes);
}
BENCHMARK(BM_EveryBlockLaidOutDrawnAndTabulated)->Unit(benchmark::kMillisecond);

void BM_OneJoinedTableOf40000Rows(benchmark::State& state) {
  std::unique_ptr<CBlockArray> site = MakeSite();
  for (int i = 0; i < site->GetSize(); ++i) site->GetBlock(i)->m_Group = 0;
  site->m_CurBlock = 0;
  site->m_MaxRow = 20;
  int strokes = 0;
  for (auto _ : state) {
    CMyObList* table = site->MakeAreaTables();
    strokes = table->GetCount();
    Free(table);
  }
  state.counters["strokes"] = strokes;
}
BENCHMARK(BM_OneJoinedTableOf40000Rows)->Unit(benchmark::kMillisecond);

void BM_PreviewOf200Figures(benchmark::State& state) {
  std::unique_ptr<CTriangleBlock> block(MakeBlock(0));
  block->LayOutFromSides();
  block->m_Angle = 0.3;
  block->m_CurTriangle = 100;
  CDC dc;
  dc.CreateImage(400, 300);
  for (auto _ : state) block->DrawPreview(dc, CRect(0, 0, 400, 300), -1);
}
BENCHMARK(BM_PreviewOf200Figures)->Unit(benchmark::kMillisecond);

// The input dialog on a site of two blocks of 200 figures: one switch in the
// block combo (the grid stored into the block left, filled from the block
// shown, the block laid out) and the preview painted as the window does.
void BM_SwitchingBlocks(benchmark::State& state) {
  CBlockArray site;
  site.ApplyDefaultSettings(CCom100::Settings());
  site.AddBlock(MakeBlock(0));
  site.AddBlock(MakeBlock(1));
  site.RenumberBlocks();
  CCom100_Dlg dlg;
  dlg.SetBlockArray(&site);
  dlg.Create();
  CDC dc;
  dc.CreateImage(700, 420);
  int next = 1;
  for (auto _ : state) {
    dlg.UserSelect(CCom100_Dlg::IDC_BLOCKNAME, next);
    dlg.PaintPreview(dc, CRect(0, 0, 700, 420));
    next = 1 - next;
  }
  if (dlg.GetTriangleCount() != kFigures) state.SkipWithError("the block lost figures");
}
BENCHMARK(BM_SwitchingBlocks)->Unit(benchmark::kMillisecond);

// The input dialog's side of the grids: the preview painted, the
// information line made.
struct GridsHost : ICom100GridsHost {
  CCom100Grids* grids = nullptr;
  CBlockArray* site = nullptr;
  CDC dc;
  CString info;
  GridsHost() { dc.CreateImage(400, 300); }
  void DrawPrev() override { site->GetCurBlock()->DrawPreview(dc, CRect(0, 0, 400, 300), grids->m_StopIndex); }
  void DispInfo() override { info = grids->m_StopIndex == -1 ? site->GetGroupAreaText(0) : CString("エラー"); }
  void UpdateUIAddbutton() override {}
  void SetSlopeDirty(int) override {}
};

struct GridsOn200Figures {
  std::unique_ptr<CBlockArray> site = std::make_unique<CBlockArray>();
  GridsHost host;
  CCom100Grids grids{&host};
  GridsOn200Figures() {
    site->ApplyDefaultSettings(CCom100::Settings());
    site->AddBlock(MakeBlock(0));
    host.grids = &grids;
    host.site = site.get();
    grids.m_pArray = site.get();
    grids.SetSpreadStyle();
    grids.SetSpreadStyle2();
  }
};

void BM_GridCellEditOn200Figures(benchmark::State& state) {
  GridsOn200Figures f;
  int k = 0;
  for (auto _ : state) {
    if (!f.grids.SideGrid().UserEditCell(2, 100, (++k % 2) ? "4.001" : "4")) state.SkipWithError("edit refused");
  }
  if (f.grids.m_StopIndex != -1) state.SkipWithError("layout stopped");
}
BENCHMARK(BM_GridCellEditOn200Figures)->Unit(benchmark::kMillisecond);

void BM_GridPaste200Rows(benchmark::State& state) {
  GridsOn200Figures f;
  std::string rows[2];
  for (int v = 0; v < 2; ++v)
    for (int r = 0; r < kFigures; ++r)
      rows[v] += std::string(v ? "4\t4.002\t4" : "4\t4\t4") + "\t\t\t\t" + std::to_string(r % 2) + "\t2\t0\r\n";
  int k = 0;
  for (auto _ : state) {
    state.PauseTiming();
    SetClipboardText(CString(rows[++k % 2]));
    f.grids.SideGrid().SetActiveCell(1, 1);
    state.ResumeTiming();
    f.grids.OnSub5Clipbordpaste();
  }
  if (f.site->GetCurBlock()->GetSize() != kFigures) state.SkipWithError("paste lost rows");
  if (f.grids.m_StopIndex != -1) state.SkipWithError("layout stopped");
}
BENCHMARK(BM_GridPaste200Rows)->Unit(benchmark::kMillisecond);

// A wavy strip outline of n vertices (n/2 along each long side).
CLine WavyStrip(int n) {
  CLine l;
  const int half = n / 2;
  for (int i = 0; i < half; ++i) l.AddPt(10.0 * i, 3.0 * std::sin(i * 0.7));
  for (int i = half - 1; i >= 0; --i) l.AddPt(10.0 * i, 40.0 + 3.0 * std::cos(i * 0.5));
  l.Close();
  return l;
}

void BM_TriangulateOutline(benchmark::State& state) {
  const CLine outline = WavyStrip(int(state.range(0)));
  CBlockArray site;
  for (auto _ : state) {
    std::unique_ptr<CMyObList> tris(site.TriangulateOutline(&outline, nullptr, 0));
    benchmark::DoNotOptimize(tris->GetCount());
    tris->DeleteAll();
  }
}
BENCHMARK(BM_TriangulateOutline)->Arg(100)->Arg(400)->Unit(benchmark::kMillisecond);

// 50 faces: an outline of 50 columns cut by 49 vertical lines, each face
// with 100 points on each long side (200 points).
std::string FiftyFaces() {
  const int faces = 50, perSide = 100;
  const double w = 10.0;
  auto pt = [](double x, double y) {
    return "[" + std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(0.1 * x + 0.2 * y) + "]";
  };
  std::string outer = "[";
  const int along = faces * (perSide - 1);
  for (int i = 0; i <= along; ++i) outer += pt(w * faces * i / along, 0) + ",";
  for (int i = along; i >= 0; --i) outer += pt(w * faces * i / along, 300 + 2 * std::sin(i * 0.3)) + ",";
  outer += pt(0, 0) + "]";
  std::string json = R"({"APPLICATION":{"name":"b","version":"1"},"FEATURE":{"POLYLINES":[)" + outer;
  for (int k = 1; k < faces; ++k) json += ",[" + pt(w * k + 0.001, -5) + "," + pt(w * k + 0.001, 310) + "]";
  return json + "]}}";
}

void BM_ImportFiftyFaces(benchmark::State& state) {
  const std::string json = FiftyFaces();
  for (auto _ : state) {
    CBlockArray site;
    benchmark::DoNotOptimize(site.ImportPolylinesText(json));
  }
}
BENCHMARK(BM_ImportFiftyFaces)->Unit(benchmark::kMillisecond)->Iterations(1);

// Main ropes nV x nH; the estimate, strokes made and peak memory as counters.
void BM_RocknetComposed(benchmark::State& state) {
  const int nV = int(state.range(0)), nH = int(state.range(1));
  std::size_t strokes = 0, estimate = 0;
  bool refused = false;
  for (auto _ : state) {
    CCom130Setting s;
    s.m_nVCount = nV;
    s.m_nHCount = nH;
    CMyObList* list = s.MakeBlockData();
    estimate = s.EstimateStrokeCount();
    refused = list == nullptr;
    strokes = list ? size_t(list->GetCount()) : 0;
    benchmark::DoNotOptimize(list);
  }
  rusage ru{};
  getrusage(RUSAGE_SELF, &ru);
  state.counters["strokes"] = double(strokes);
  state.counters["estimate"] = double(estimate);
  state.counters["refused"] = refused ? 1 : 0;
  state.counters["peakMB"] = double(ru.ru_maxrss) / 1024.0;
}
// 6 x 4 is the default net; 440 x 440 lies just under the stroke budget.
BENCHMARK(BM_RocknetComposed)
    ->Args({6, 4})
    ->Args({100, 100})
    ->Args({440, 440})
    ->Args({1000, 1000})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// The quantity table as command 130 makes it: the net composed, then
// counted into the table (composition and tally timed together).
void BM_RocknetTable(benchmark::State& state) {
  const int nV = int(state.range(0)), nH = int(state.range(1));
  for (auto _ : state) {
    CCom130Setting s;
    s.m_nVCount = nV;
    s.m_nHCount = nH;
    if (!s.MakeBlockData()) {
      state.SkipWithError("the net was not composed");
      break;
    }
    std::unique_ptr<CMyObList> table(s.MakeHyouData());
    benchmark::DoNotOptimize(table.get());
    if (table) table->DeleteAll();
  }
}
BENCHMARK(BM_RocknetTable)->Args({6, 4})->Args({100, 100})->Unit(benchmark::kMillisecond);

// The tally alone over a composed net (rows, lengths, mesh cells, table).
void BM_RocknetTally(benchmark::State& state) {
  CCom130Setting s;
  s.m_nVCount = int(state.range(0));
  s.m_nHCount = int(state.range(1));
  if (!s.MakeBlockData()) {
    state.SkipWithError("the net was not composed");
    return;
  }
  std::unique_ptr<CMyObList> net = s.TakeBlockData();
  for (auto _ : state) {
    CNetSuuryouHyou t;
    t.Tally(net.get(), 1);
    std::unique_ptr<CMyObList> table(t.MakeHyouList());
    benchmark::DoNotOptimize(table->GetCount());
    table->DeleteAll();
  }
  net->DeleteAll();
}
BENCHMARK(BM_RocknetTally)->Args({6, 4})->Args({100, 100})->Unit(benchmark::kMillisecond);
// The contour command over a 199 x 199 outline (a step of 1: 200 x 200
// nodes) with a ring of 1 000 points, so that the whole outline reaches the
// splitter.
double Wave(double x, double y) { return 250 + 240 * std::sin(x / 30) * std::cos(y / 40); }

// The wave on 200 x 200 nodes a unit apart.
contour::Grid WaveGrid() {
  contour::Grid g;
  g.nx = g.ny = 200;
  g.xstep = g.ystep = 1;
  g.rows.assign(200, std::vector<double>(200));
  for (int i = 0; i < 200; ++i)
    for (int j = 0; j < 200; ++j) g.rows[i][j] = Wave(j, i);
  return g;
}

std::unique_ptr<CCom121> ContourCommand() {
  auto c = std::make_unique<CCom121>();
  c->m_pOutline = new CLine;
  for (int k = 0; k < 1000; ++k) {
    const double t = 2 * M_PI * k / 1000;
    c->m_pOutline->AddPt(99.5 + 99.5 * std::cos(t), 99.5 + 99.5 * std::sin(t));
  }
  c->m_pOutline->AddPt(*c->m_pOutline->GetPt(0));
  return c;
}

void BM_ContourFromFiveThousandPoints(benchmark::State& state) {
  InstallSlopeRunState();
  CCom121::m_contur_pitch() = 10;
  std::unique_ptr<CCom121> c = ContourCommand();
  for (int k = 0; k < 5000; ++k) {
    const double x = 199.0 * ((k * 7919) % 5000) / 5000, y = 199.0 * ((k * 104729) % 4999) / 4999;
    c->m_dataSet[CString::Formatted("P%05d", k)] = {{x, y}, {Wave(x, y)}};
  }
  ScriptedPrompter prompts;
  ScopedPrompter scope(prompts);
  for (auto _ : state) {
    prompts.AnswerDialog(IDOK, {}, "CProcessWaitDialog");  // waits for the tool
    if (!c->ExecQuorvinProc(0) || !c->MakeContour()) state.SkipWithError("no map (is bin/Quorvin/TessmarWrapper built?)");
    benchmark::DoNotOptimize(c->m_pResult);
  }
}
BENCHMARK(BM_ContourFromFiveThousandPoints)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ContourTraceAndBands500Levels(benchmark::State& state) {
  InstallSlopeRunState();
  CCom121::m_contur_pitch() = 1;
  std::unique_ptr<CCom121> c = ContourCommand();
  c->m_grid = WaveGrid();
  for (auto _ : state) {
    benchmark::DoNotOptimize(c->MakeContour());
    state.counters["bands"] = c->m_pResult ? c->m_pResult->GetCount() : 0;
  }
}
BENCHMARK(BM_ContourTraceAndBands500Levels)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ContourIntervalBeyondTheCap(benchmark::State& state) {
  InstallSlopeRunState();
  CCom121::m_contur_pitch() = 1e-4;
  std::unique_ptr<CCom121> c = ContourCommand();
  c->m_grid = WaveGrid();
  ScriptedPrompter prompts;
  ScopedPrompter scope(prompts);
  for (auto _ : state) {
    prompts.AnswerMessageBox(IDOK, "上限");
    benchmark::DoNotOptimize(c->MakeContour());
  }
}
BENCHMARK(BM_ContourIntervalBeyondTheCap)->Unit(benchmark::kMicrosecond);

// Command 132's sheet over a composed net: the dialog opened with the net's
// strokes (copy kept for recalculation, tally, sheet filled) and one
// "再計算" (sheet read, tally again, sheet filled), each timed on its own.
void BM_NetQuantitySheet(benchmark::State& state) {
  CCom130Setting s;
  s.m_nVCount = int(state.range(0));
  s.m_nHCount = int(state.range(1));
  if (!s.MakeBlockData()) {
    state.SkipWithError("the net was not composed");
    return;
  }
  std::unique_ptr<CMyObList> net = s.TakeBlockData();
  using Clock = std::chrono::steady_clock;
  double openMs = 0.0, recalcMs = 0.0;
  for (auto _ : state) {
    theNetSuuryouHyou().Clear();
    ScriptedPrompter prompts;
    ScopedPrompter scope(prompts);
    Clock::time_point t0, t1, t2;
    prompts.ExpectDialog(DialogScript("CCom132Dlg")
                             .Do([&](CDialog&) { t1 = Clock::now(); })
                             .Press(CCom132Dlg::IDC_RECALC)
                             .Do([&](CDialog&) { t2 = Clock::now(); })
                             .Press(IDCANCEL));
    CCom132Dlg dlg;
    dlg.SetSelection(net.get());
    t0 = Clock::now();
    dlg.DoModal();
    openMs = std::chrono::duration<double, std::milli>(t1 - t0).count();
    recalcMs = std::chrono::duration<double, std::milli>(t2 - t1).count();
  }
  state.counters["strokes"] = double(net->GetCount());
  state.counters["openMs"] = openMs;
  state.counters["recalcMs"] = recalcMs;
  ReplaceNetSuuryouList(nullptr);
  net->DeleteAll();
}
BENCHMARK(BM_NetQuantitySheet)->Args({6, 4})->Args({100, 100})->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  EnsureGuiApplication();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
